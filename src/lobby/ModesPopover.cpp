/*
 * Builds the sheets that list a game's modes and keeps their online counts up to date. The three
 * sheets share the rows, counts and navigation of ModesPopover and differ in their mode list,
 * style and the target and count fields. A mode's id ties it together: it is stored with the row's
 * count label, selects the filter for that count, and goes to the contest page when the row is
 * tapped.
 */
#include "lobby/ModesPopover.h"

#include "core/Constants.h"
#include "core/DataContexts.h"
#include "lobby/ContestListPopover.h"
#include "lobby/LobbyRules.h"
#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/ScrollRect.h"
#include "ui/PopoverFrame.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"

namespace zt {
namespace {

using C = Theme::Colors;
using namespace ui;

constexpr float kRowHeight = 170;
constexpr float kRowGap = 20;
constexpr float kRowWidth = 1080 - 2 * Theme::Sizes::PageMargin;

// View has to derive from ModesPopover, as its label is filled here and Build takes it as one. The
// sheet grows with its list: three modes give 330 + 3 * 190 = 900, four give 1090.
template <class View>
View* CreateSheet(Node* canvas, const std::string& name, const std::string& title,
                  const std::vector<ModesPopover::Mode>& modes) {
    const float height = 330 + (kRowHeight + kRowGap) * static_cast<float>(modes.size());
    PopoverFrame frame = MakeSheetFrame(canvas, name, title, height);
    auto* view = frame.root->AddComponent<View>();
    // A tap on the dimmed part closes the sheet, as on a phone.
    Present(view, frame, nullptr, BackdropTap::Closes);
    view->OnlinePlayersLabel = MakeLabel(frame.body, "Online", "", Theme::Fonts::Caption, C::Success, {0, 0},
                                         {kRowWidth, 50}, {.shrinkToFit = true});
    // Hung from the top centre of the body, so it keeps its place above the list whatever the
    // sheet's height.
    view->OnlinePlayersLabel->node()->SetAnchors({0.5f, 1}, {0.5f, 1}, {0.5f, 1});
    ModesPopover::Build(view, title, modes);
    (void)frame;
    return view;
}

}  // namespace

void ModesPopover::Build(ModesPopover* view, const std::string& title, const std::vector<Mode>& modes) {
    (void)title;
    // Looks for the body under the view's panel, so the frame must be built and presented before
    // Build is called.
    Node* body = view->panel->Find("Body");
    const float listHeight = (kRowHeight + kRowGap) * static_cast<float>(modes.size());
    view->scrollView = MakeScrollList(body, "Modes", {0, 0}, {1080, listHeight});
    view->scrollView->node()->SetAnchors({0.5f, 1}, {0.5f, 1}, {0.5f, 1});
    // The online line takes the top 50 units of the body, which leaves a gap of 20 above the list.
    view->scrollView->node()->anchoredPosition = {0, -70};
    int index = 0;
    for (const auto& mode : modes) {
        Image* row = MakePanel(view->scrollView->content, "Mode" + mode.id, C::SurfaceAlt, {0, 0},
                               {kRowWidth, kRowHeight}, Theme::Radius::Medium);
        PlaceRow(view->scrollView, row->node(), index++, static_cast<int>(modes.size()), kRowHeight, kRowGap);
        MakeLabel(row->node(), "Title", mode.title, Theme::Fonts::Heading, C::TextPrimary, {-150, 28}, {640, 64},
                  {.weight = Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true});
        MakeLabel(row->node(), "Caption", mode.caption, Theme::Fonts::Caption, C::TextSecondary, {-150, -34}, {640, 50},
                  {.align = TextAlign::Left, .shrinkToFit = true});
        Label* online = MakeLabel(row->node(), "Online", "", Theme::Fonts::Caption, C::Success, {330, 0}, {260, 50},
                                  {.align = TextAlign::Right, .shrinkToFit = true});
        view->modeCounts.emplace_back(mode.id, online);
        // The id is copied because mode refers to an element of a list that may be a temporary of
        // the Create call. No member holds the connection, so Release lets it live on after this
        // statement.
        MakeTappable(row->node())->onClick.Connect([view, id = mode.id] { view->OnButtonClicked(id); }).Release();
    }
}

// Subscribes on the first showing only, otherwise each reopening would add another handler. The
// counts are also filled at once, without waiting for the next update.
void ModesPopover::Show() {
    if (!isLoaded) {
        isLoaded = true;
        online_ = OnlinePlayersContext::Instance().OnDataUpdated.Connect([this] { ShowCounts(); });
    }
    ShowCounts();
    SlideIn();
    // Fresh contests and profile for the pages that follow; the routines end with the scene.
    node()->StartRoutine([]() -> Task<void> { co_await DataContext::Instance().RefreshData(); }());
    // A routine of its own, so neither refresh waits for the other and the sheet slides in without
    // waiting for either.
    node()->StartRoutine([]() -> Task<void> { co_await UserDataContext::Instance().RefreshData(); }());
}

// Without an online-players context the labels keep the text they have.
void ModesPopover::ShowCounts() {
    const auto* online = OnlinePlayersContext::Existing();
    if (!online) return;
    if (OnlinePlayersLabel) {
        const int players =
            count == Count::Ludo ? online->GetOnlinePlayersCountForLudo() : online->GetOnlinePlayersCountForRummy();
        OnlinePlayersLabel->text = lobby::OnlineText(players) + " in " + (count == Count::Ludo ? "Ludo" : "Rummy");
    }
    for (auto& [mode, label] : modeCounts) {
        // Ids are turned into filters by separate functions for each game, so target has to match
        // the sheet's mode list.
        const std::string filter =
            target == Target::LudoContests ? lobby::LudoModeFilter(mode) : lobby::RummyModeFilter(mode);
        label->text = lobby::OnlineText(online->GetOnlinePlayersCountForMode(filter));
    }
}

// With no controller or no contest page the tap does nothing.
void ModesPopover::OnButtonClicked(const std::string& mode) {
    PopoverViewController* popovers = PopoverViewController::Instance();
    if (!popovers) return;
    PopoverView* page = target == Target::LudoContests ? static_cast<PopoverView*>(popovers->ludoContestPopover())
                                                       : static_cast<PopoverView*>(popovers->rummyContestPopover());
    if (!page) return;
    popovers->Show(page, {{Constants::KModeSelect, mode}});
}

// The list goes back to its top only after the slide, so the player does not see it jump.
void ModesPopover::Hide() {
    SlideOut([this] {
        if (scrollView) scrollView->SetVerticalNormalizedPosition(1);
    });
}

namespace {
const std::vector<ModesPopover::Mode> kLudoModes = {{"Classic", "Classic", "Every token home to win"},
                                                    {"Timer", "Timer", "Most points when the clock runs out"},
                                                    {"Turbo", "Turbo", "A quick game against the clock"}};
}  // namespace

LudoModesPopoverView* LudoModesPopoverView::Create(Node* canvas) {
    return CreateSheet<LudoModesPopoverView>(canvas, "LudoModesPopover", "Ludo", kLudoModes);
}

RummyModesPopoverView* RummyModesPopoverView::Create(Node* canvas) {
    auto* view = CreateSheet<RummyModesPopoverView>(canvas, "RummyModesPopover", "Rummy",
                                                    {{"Points", "Points Rummy", "One deal, settled on points"},
                                                     {"101", "101 Pool", "Stay under 101 points"},
                                                     {"201", "201 Pool", "Stay under 201 points"},
                                                     {"Deals", "Deals Rummy", "Best of two deals"}});
    view->style = PopoverStyle::LeftInBottomOut;
    // Both fields default to Ludo. Left unset, this sheet would open the Ludo page and pass ids
    // such as "Points" through the Ludo filter.
    view->target = ModesPopover::Target::RummyContests;
    view->count = ModesPopover::Count::Rummy;
    return view;
}

}  // namespace zt

namespace Rummy {

RummyModesPopoverView* RummyModesPopoverView::Create(zt::Node* canvas) {
    // Rises from the bottom, counts the Ludo players and opens the Ludo contest page.
    auto* view = zt::CreateSheet<RummyModesPopoverView>(canvas, "LudoQuickModesPopover", "More Ludo", zt::kLudoModes);
    // These are also the defaults; they are set together because the page, the filters and the
    // total must belong to the same game.
    view->target = zt::ModesPopover::Target::LudoContests;
    view->count = zt::ModesPopover::Count::Ludo;
    return view;
}

}  // namespace Rummy
