/*
 * Builds the ranking page once and refills it on each showing. BuildLeaderboardPage creates the
 * controller, the wallet figure, three boards and the tabs that switch between them, and hands the
 * controller its pointers. OnShown then starts the UpdateData coroutine, which fetches the list,
 * passes it through lobby::LeaderboardRows and gives the result to the daily board. That board
 * throws away its old rows and builds new ones, so no row outlives a load. The wallet figure runs
 * on its own path, from the wallet signal to coinLabel.
 */
#include "lobby/LeaderboardController.h"

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/DataContexts.h"
#include "core/Extentions.h"
#include "core/MoneyFormat.h"
#include "core/ProfilePhotoHelper.h"
#include "core/models/LeaderboardData.h"
#include "lobby/ContestsTabGroup.h"
#include "lobby/LobbyRules.h"
#include "lobby/LobbyScene.h"
#include "platform/art/Theme.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/ScrollRect.h"
#include "ui/AlertSlider.h"
#include "ui/ProfilePhoto.h"
#include "ui/Widgets.h"

namespace zt {
namespace {
using C = Theme::Colors;
using namespace ui;
constexpr float kRowHeight = 120;
constexpr float kRowGap = 12;
// The content width left between the two page margins; rows, podium and list share it, so their
// edges line up.
constexpr float kWidth = 1080 - 2 * Theme::Sizes::PageMargin;
// MakeBoard builds its three podium places with its own literal 3, so a change here needs one
// there too.
constexpr size_t kPodium = 3;
// Players after the tenth are dropped without a sign that there are more.
constexpr size_t kRows = 10;
}  // namespace

void LeaderboardCell::UpdateData(const LeaderboardItem& data, int index) {
    nameLabel->text = data.username.value_or("Player");
    numLabel->text = "#" + std::to_string(index);
    winLabel->text = std::to_string(data.wins);
}

// Switches visibility only and leaves the label's text alone, so a new board goes on showing the
// text it was created with. Both pointers must be set before the call.
void LeaderboardDetailView::Reset() {
    nothingToShowLabel->node()->SetActive(true);
    scrollRect->node()->SetActive(false);
}

// Expects the items already ranked: the position in the vector decides both the podium place and
// the rank number, and nothing is sorted here.
void LeaderboardDetailView::UpdateData(const std::vector<LeaderboardItem>& leaderboardItems) {
    nothingToShowLabel->text = kLoading;
    nothingToShowLabel->node()->SetActive(true);
    scrollRect->node()->SetActive(false);
    // The cells are components of the row nodes, so the pointers are dangling once the nodes are
    // destroyed; the vector is cleared before anything can read them.
    for (auto* cell : cells) cell->node()->DestroyImmediate();
    cells.clear();
    if (leaderboardItems.empty()) {
        // Returning here leaves the label on and the list off, as set above.
        nothingToShowLabel->text = kNothing;
        return;
    }
    auto& helper = ProfilePhotoHelper::Instance();
    // Three limits apply: the podium size, the number of players and the photos the board really
    // has. With two players only places 0 and 1 are written.
    for (size_t i = 0; i < std::min(kPodium, leaderboardItems.size()) && i < top3Photos.size(); ++i) {
        const auto& item = leaderboardItems[i];
        top3Photos[i]->UpdateData({helper.GetProfileSprite(item.profilePhotoIndex),
                                   helper.GetBackdropColor(item.backdropIndex), item.username.value_or("Player"), ""});
    }
    const int count = static_cast<int>(std::min(kRows, leaderboardItems.size()));
    // Rows start again from the first player, so the top three appear both on the podium and in
    // the list. With 25 items count is 10; with 4 it is 4.
    for (int i = 0; i < count; ++i) {
        Image* rowImage = MakePanel(scrollRect->content, "Row" + std::to_string(i), C::Surface, {0, 0},
                                    {kWidth, kRowHeight}, Theme::Radius::Medium, Hits::PassThrough);
        Node* row = rowImage->node();
        PlaceRow(scrollRect, row, i, count, kRowHeight, kRowGap);
        auto* cell = row->AddComponent<LeaderboardCell>();
        // The labels are made empty and filled by the cell's UpdateData below, which dereferences
        // the three of them, so they must be assigned first.
        cell->numLabel = MakeLabel(row, "Rank", "", Theme::Fonts::Body, C::Primary, {-kWidth / 2 + 80, 0}, {120, 60},
                                   {.weight = Weight::Bold});
        cell->nameLabel = MakeLabel(row, "Name", "", Theme::Fonts::Body, C::TextPrimary, {-40, 0}, {560, 60},
                                    {.align = TextAlign::Left, .shrinkToFit = true});
        cell->winLabel = MakeLabel(row, "Wins", "", Theme::Fonts::Body, C::AccentDark, {kWidth / 2 - 110, 0}, {180, 60},
                                   {.weight = Weight::Bold, .align = TextAlign::Right});
        cell->UpdateData(leaderboardItems[static_cast<size_t>(i)], i + 1);
        cells.push_back(cell);
    }
    scrollRect->SetVerticalNormalizedPosition(1);
    // The label gives way to the list only after the rows are complete.
    nothingToShowLabel->node()->SetActive(false);
    scrollRect->node()->SetActive(true);
}

// The wallet subscription is made on the first showing only, since a second one would be
// redundant, while the leaderboard is fetched on each showing.
void LeaderboardController::OnShown() {
    if (!isLoaded) {
        isLoaded = true;
        auto& wallet = WalletDataContext::Instance();
        wallet_ = wallet.WalletDataChanged.Connect([this](const WalletData& data) { OnWalletDataChanged(data); });
        // A balance already in the cache is shown at once instead of waiting for the next change
        // signal.
        if (wallet.WalletData) OnWalletDataChanged(*wallet.WalletData);
    }
    node()->StartRoutine(UpdateData());
}

void LeaderboardController::OnWalletDataChanged(const WalletData& data) {
    if (coinLabel) coinLabel->text = FormatRupees(data.totalBalance);
}

Task<void> LeaderboardController::UpdateData() {
    auto answer = co_await APIServices::Instance().GetAsync<LeaderboardData>(APIEndpoints::leaderboard, {}, true);
    std::vector<LeaderboardItem> items;
    // A refused or failed answer leaves items empty, so the board still leaves its loading state
    // and shows kNothing behind the alert. An accepted answer without data ends the same way, but
    // with no alert.
    if (!Accepted(answer))
        AlertSlider::Instance()->Show(kLoadFailed, "OK", "");
    else if (answer->data)
        items = *answer->data;
    // The rows are filtered and ranked before the view sees them, which is the order the view
    // depends on.
    if (dailyView) dailyView->UpdateData(lobby::LeaderboardRows(std::move(items)));
}

namespace lobby {

namespace {

// One board whose top edge is at `top`: the podium of three, then the ranked rows, to the page's bottom.
LeaderboardDetailView* MakeBoard(Node* page, const std::string& name, float top) {
    Node* board = MakeNode(page, name, {0, 0}, {kWidth, 0});
    // Anchored to the page's bottom and top edges, so the board takes its height from the page and
    // shares its centre; the y values below are therefore page coordinates.
    board->SetAnchors({0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f});
    auto* view = board->AddComponent<LeaderboardDetailView>();
    // The centre lies half the height of 340 below `top`, which puts the panel's upper edge
    // exactly at `top`.
    Image* podium = MakePanel(board, "Podium", C::BackgroundTop, {0, top - 170}, {kWidth, 340}, Theme::Radius::Large,
                              Hits::PassThrough);
    // The order is by rank: first in the middle and 40 higher, second to the left, third to the
    // right. top3Photos is filled in this order and read by the same index.
    const Vec2 places[3] = {{0, 30}, {-300, -10}, {300, -10}};
    for (int i = 0; i < 3; ++i) {
        Node* slot = MakeNode(podium->node(), "Place" + std::to_string(i + 1), places[i], {180, 180});
        ProfilePhoto* photo = ProfilePhoto::Create(slot, i == 0 ? 170 : 140, ProfilePhoto::NameTag::OnDark);
        // An empty place until a player takes it.
        photo->UpdatePhoto(IconArt::Get(Icon::Profile, 256));
        photo->UpdateBackdrop(C::SurfaceDark);
        photo->UpdateNameTag("");
        view->top3Photos.push_back(photo);
        MakeLabel(podium->node(), "Rank" + std::to_string(i + 1), "#" + std::to_string(i + 1), Theme::Fonts::Body,
                  C::Accent, places[i] + Vec2{0, 115}, {120, 50}, {.weight = Weight::Bold});
    }
    const float listTop = top - 370;
    // The 250 is the sum of the offsets 180 and 70 that BuildLeaderboardPage takes from pageTop,
    // so the three numbers must change together. With pageTop 800, top is 550, the page bottom
    // -800, listTop 180 and the list 980 high, centred at -310.
    const float pageBottom = -(top + 250);  // the page is symmetric around its centre
    const float listHeight = listTop - pageBottom;
    view->scrollRect = MakeScrollList(board, "List", {0, listTop - listHeight / 2}, {kWidth, listHeight});
    view->nothingToShowLabel = MakeLabel(board, "NothingToShow", LeaderboardDetailView::kLoading, Theme::Fonts::Body,
                                         C::TextSecondary, {0, listTop - 120}, {kWidth, 80});
    // Called last because it uses the label and the list just created.
    view->Reset();
    return view;
}

}  // namespace

void BuildLeaderboardPage(Node* page, float pageTop) {
    auto* controller = page->AddComponent<LeaderboardController>();
    MakeLabel(page, "PageTitle", "Leaderboard", Theme::Fonts::Title, C::TextPrimary, {-120, pageTop - 80},
              {kWidth - 240, 90}, {.weight = Weight::Bold, .align = TextAlign::Left});
    // Half the pill's width is taken off the x, so its right edge meets the content's right edge.
    Image* coins =
        MakePanel(page, "Coins", C::SurfaceDark, {kWidth / 2 - 130, pageTop - 80}, {260, 90}, 45, Hits::PassThrough);
    MakeIcon(coins->node(), "Coin", Icon::Coin, {-85, 0}, 56, C::Accent);
    controller->coinLabel = MakeLabel(coins->node(), "Amount", FormatRupees(0), Theme::Fonts::Body, C::TextOnDark,
                                      {30, 0}, {160, 70}, {.weight = Weight::Bold, .shrinkToFit = true});

    // The boards below the tabs; only the daily one is filled, the others say there is nothing yet.
    const float tabsY = pageTop - 180;
    std::vector<Node*> pages;
    const char* names[3] = {"Daily", "Weekly", "Monthly"};
    LeaderboardDetailView* views[3] = {};
    for (int b = 0; b < 3; ++b) {
        views[b] = MakeBoard(page, std::string(names[b]) + "Board", tabsY - 70);
        pages.push_back(views[b]->node());
    }
    controller->dailyView = views[0];
    controller->weeklyView = views[1];
    controller->monthlyView = views[2];
    // MakeBoard leaves the loading text on each board. The loop starts at 1 so that the daily
    // board keeps it until its first answer arrives.
    for (int b = 1; b < 3; ++b) views[b]->nothingToShowLabel->text = LeaderboardDetailView::kNothing;
    controller->SceneTabGroup =
        ContestsTabGroup::Create(page, {"Daily", "Weekly", "Monthly"}, pages, {0, tabsY}, kWidth);
}

}  // namespace lobby
}  // namespace zt
