/*
 * Shows the player's identity and game statistics and keeps the past-game lists that the history
 * buttons open. BuildProfilePage creates the controls, hands their pointers to the controller and
 * wires the taps, so it has to finish before OnShown first runs. OnShown then subscribes to
 * profile changes once and starts FetchData, which fills the labels and four sorted lists from one
 * answer. The click handlers send no request: they copy those lists into the arguments of the
 * shared history popover.
 */
#include "lobby/ProfileController.h"

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/DataContexts.h"
#include "core/Debug.h"
#include "core/DeviceHooks.h"
#include "core/Extentions.h"
#include "core/MoneyFormat.h"
#include "core/models/UserProfile.h"
#include "lobby/EditProfilePopoverView.h"
#include "lobby/GameHistoryPopoverView.h"
#include "lobby/LobbyRules.h"
#include "lobby/LobbyScene.h"
#include "lobby/SettingsPopoverView.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "ui/ProfilePhoto.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"

namespace zt {
namespace {
using C = Theme::Colors;
using namespace ui;
constexpr float kWidth = 1080 - 2 * Theme::Sizes::PageMargin;

// A list absent from the answer becomes an empty one, so the click handlers never have to tell the
// two apart. Sorting works on a copy and leaves the answer as received.
std::vector<PlayerWin> Sorted(const std::optional<std::vector<PlayerWin>>& list) {
    std::vector<PlayerWin> out = list.value_or(std::vector<PlayerWin>{});
    lobby::SortNewestFirst(out);
    return out;
}
}  // namespace

// The first showing subscribes and puts dots in the statistics; the isLoaded flag keeps later
// showings from doing either again. On a return to the page the previous figures therefore stay
// readable until the new answer replaces them.
void ProfileController::OnShown() {
    if (!isLoaded) {
        isLoaded = true;
        auto& user = UserDataContext::Instance();
        profile_ = user.ProfileDataChanged.Connect([this](const ProfileData& data) { ShowProfile(data); });
        // User data that arrived before this page was opened is shown at once instead of at the
        // next change.
        if (user.UserData) ShowProfile(user.profileData);
        for (Label* label : {totalEarning, gameWon, winRate, totalGamesPlayed, ludo2PGamesPlayed, ludo4PGamesPlayed})
            if (label) label->text = "...";
    }
    node()->StartRoutine(FetchData());
}

// Runs both from OnShown and from the change signal. An empty name falls back to "Player", and the
// phone number is masked before it reaches the label.
void ProfileController::ShowProfile(const ProfileData& data) {
    if (profilePhoto) profilePhoto->UpdateData(data);
    if (nameLabel) nameLabel->text = data.fullName.empty() ? "Player" : data.fullName;
    if (number) number->text = Extentions::MaskMobile(data.phNo);
}

// Fetches and shows the statistics. A failed request returns before anything is written, so labels
// and lists keep what the last good answer gave them, or the dots and empty lists if there was
// none. The statistic labels must already be set when the answer arrives.
Task<void> ProfileController::FetchData() {
    auto answer = co_await APIServices::Instance().GetAsync<UserProfile>(APIEndpoints::playerProfile, {}, true);
    if (!Succeeded(answer)) {
        Debug::LogError("Unable to Update Profile Data");
        DeviceHooks::ShowToast("Something went Wrong.");
        co_return;
    }
    const UserProfileData& data = *answer->data;
    totalEarning->text = FormatRupees(data.totalEarnings);  // money won, written as every balance is
    gameWon->text = std::to_string(data.gamesWon);
    winRate->text = lobby::WinRateText(data.winRate);
    totalGamesPlayed->text = std::to_string(data.totalGamesPlayed);
    // An absent list counts as zero games.
    auto count = [](const auto& list) { return list ? list->size() : size_t{0}; };
    // The label holds the total over both Ludo lists, whatever their seats: 12 two-player and 5
    // four-player entries show "17". The next line does the same for the two Rummy lists.
    ludo2PGamesPlayed->text = std::to_string(count(data.player2Wins) + count(data.player4Wins));
    ludo4PGamesPlayed->text = std::to_string(count(data.player2Rummy) + count(data.player6Rummy));
    // Kept for the click handlers, which open empty lists until a first answer has come.
    Player2WinData = Sorted(data.player2Wins);
    Player4WinData = Sorted(data.player4Wins);
    player2RummyData = Sorted(data.player2Rummy);
    player6RummyData = Sorted(data.player6Rummy);
}

// Opens the history popover for one list with a single seat count. The list is taken by value and
// moved into the arguments, so the controller's own copy remains for the next tap. An empty game
// or a player count of zero leaves that argument out altogether.
void ProfileController::OpenHistory(std::vector<PlayerWin> data, const std::string& title, const std::string& game,
                                    int players) {
    auto* popovers = PopoverViewController::Instance();
    if (!popovers || !popovers->gameHistoryPopover()) return;
    ArgumentList args{{"KData", std::move(data)}, {"KTitle", title}};  // "KTitle" is read as a std::string
    if (!game.empty()) args.emplace_back("KGame", game);
    if (players > 0) args.emplace_back("KPlayers", players);
    popovers->Show(popovers->gameHistoryPopover(), args);
}

void ProfileController::on2PlayerWinsClicked() {
    OpenHistory(Player2WinData, "2 Players Wins", "", 2);
}

void ProfileController::on4PlayerWinsClicked() {
    OpenHistory(Player4WinData, "4 Players Wins", "", 4);
}

// Joins both Ludo lists, two-player games first. Entry i of seats belongs to entry i of the joined
// list, so both must be appended in the same order: three two-player and two four-player games
// give 2, 2, 2, 4, 4.
void ProfileController::onLudoGamesClicked() {
    std::vector<PlayerWin> all = Player2WinData;
    all.insert(all.end(), Player4WinData.begin(), Player4WinData.end());
    // The two lists' games have two and four seats; the page shows each one's own count.
    std::vector<int> seats(Player2WinData.size(), 2);
    seats.insert(seats.end(), Player4WinData.size(), 4);
    auto* popovers = PopoverViewController::Instance();
    if (!popovers || !popovers->gameHistoryPopover()) return;
    // The texts are wrapped in std::string because the argument's reader expects that type, not a
    // character pointer.
    popovers->Show(popovers->gameHistoryPopover(), {{"KData", std::move(all)},
                                                    {"KTitle", std::string("Ludo Games")},
                                                    {"KGame", std::string("ludo")},
                                                    {"KPlayerCounts", std::move(seats)}});
}

// Works as the Ludo handler does, with two and six seats.
void ProfileController::onRummyGamesClicked() {
    std::vector<PlayerWin> all = player2RummyData;
    all.insert(all.end(), player6RummyData.begin(), player6RummyData.end());
    std::vector<int> seats(player2RummyData.size(), 2);
    seats.insert(seats.end(), player6RummyData.size(), 6);
    auto* popovers = PopoverViewController::Instance();
    if (!popovers || !popovers->gameHistoryPopover()) return;
    popovers->Show(popovers->gameHistoryPopover(), {{"KData", std::move(all)},
                                                    {"KTitle", std::string("Rummy Games")},
                                                    {"KGame", std::string("rummy")},
                                                    {"KPlayerCounts", std::move(seats)}});
}

namespace lobby {
namespace {

// Places a fixed caption below a bold value and returns only the value label, which FetchData
// fills later. Both shrink to fit, so a long amount stays within its half of the card.
Label* MakeStat(Node* card, const std::string& name, const std::string& caption, Vec2 at) {
    MakeLabel(card, name + "Caption", caption, Theme::Fonts::Caption, C::TextSecondary, at + Vec2{0, -40},
              {kWidth / 2 - 40, 44}, {.shrinkToFit = true});
    return MakeLabel(card, name, "...", Theme::Fonts::Heading, C::TextPrimary, at + Vec2{0, 20}, {kWidth / 2 - 40, 64},
                     {.weight = Weight::Bold, .shrinkToFit = true});
}

// The count parameter is optional: with null the button has only its caption, otherwise a
// right-hand number label is made and its pointer stored through it.
Button* MakeRowButton(Node* page, const std::string& name, const std::string& caption, Label** count, Vec2 at,
                      float width) {
    Button* button = MakeButton(page, name, caption, at, {width, 110}, ButtonKind::Secondary);
    if (count) {
        // Moves the caption 60 to the left to make room for the number. The lookup depends on the
        // button's caption node being called "Label".
        button->node()->Find("Label")->anchoredPosition = {-60, 0};
        *count = MakeLabel(button->node(), "Count", "...", Theme::Fonts::Body, C::Primary, {width / 2 - 80, 0},
                           {120, 60}, {.weight = Weight::Bold, .align = TextAlign::Right});
    }
    return button;
}

}  // namespace

void BuildProfilePage(Node* page, float pageTop) {
    auto* controller = page->AddComponent<ProfileController>();
    // Positions are centres, so each offset is the distance to the top edge plus half the height:
    // here 40 and 190 for a card 380 high.
    Image* card = MakePanel(page, "PlayerCard", C::Surface, {0, pageTop - 40 - 190}, {kWidth, 380},
                            Theme::Radius::Large, Hits::PassThrough);
    Node* slot = MakeNode(card->node(), "Avatar", {-kWidth / 2 + 150, 20}, {200, 200});
    controller->profilePhoto = ProfilePhoto::Create(slot, 200, ProfilePhoto::NameTag::None);
    controller->nameLabel =
        MakeLabel(card->node(), "Name", "", Theme::Fonts::Heading, C::TextPrimary, {120, 60}, {560, 70},
                  {.weight = Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true});
    controller->number = MakeLabel(card->node(), "Number", "", Theme::Fonts::Body, C::TextSecondary, {120, -10},
                                   {560, 60}, {.align = TextAlign::Left});
    Button* edit = MakeButton(card->node(), "EditProfile", "Edit Profile", {0, -120}, {300, 90}, ButtonKind::Primary);
    // Replaces the position passed to MakeButton. With Settings at 270, the buttons span -190 to
    // 110 and 140 to 400, which leaves a gap of 30.
    edit->node()->anchoredPosition = {-40, -115};
    edit->onClick
        .Connect([] {
            // The popover controller is looked up at the tap, so it need not exist while the page
            // is being built.
            auto* popovers = PopoverViewController::Instance();
            if (popovers && popovers->EditProfilePopover()) popovers->Show(popovers->EditProfilePopover());
        })
        .Release();
    Button* settings = MakeButton(card->node(), "Settings", "Settings", {0, 0}, {260, 90}, ButtonKind::Secondary);
    settings->node()->anchoredPosition = {270, -115};
    settings->onClick
        .Connect([] {
            auto* popovers = PopoverViewController::Instance();
            if (popovers && popovers->SettingsPopover()) popovers->Show(popovers->SettingsPopover());
        })
        .Release();

    // The 460 is the first card's offset and height plus a gap: 40 + 380 + 40.
    Image* stats = MakePanel(page, "Statistics", C::Surface, {0, pageTop - 460 - 170}, {kWidth, 340},
                             Theme::Radius::Large, Hits::PassThrough);
    controller->totalEarning = MakeStat(stats->node(), "TotalEarning", "Total Earnings", {-kWidth / 4, 80});
    controller->gameWon = MakeStat(stats->node(), "GamesWon", "Games Won", {kWidth / 4, 80});
    controller->winRate = MakeStat(stats->node(), "WinRate", "Win Rate", {-kWidth / 4, -80});
    controller->totalGamesPlayed = MakeStat(stats->node(), "GamesPlayed", "Games Played", {kWidth / 4, -80});

    // Two buttons and a gap of 24 fill the full width. If kWidth were 1000, half would be 488 and
    // the centres -256 and 256, so the left button would span -500 to -12.
    const float half = (kWidth - 24) / 2;
    float y = pageTop - 840 - 55;
    MakeRowButton(page, "TwoPlayerWins", "2 Players Wins", nullptr, {-(half + 24) / 2, y}, half)
        ->onClick.Connect([controller] { controller->on2PlayerWinsClicked(); })
        .Release();
    MakeRowButton(page, "FourPlayerWins", "4 Players Wins", nullptr, {(half + 24) / 2, y}, half)
        ->onClick.Connect([controller] { controller->on4PlayerWinsClicked(); })
        .Release();
    // One button height of 110 plus the gap of 24.
    y -= 134;
    MakeRowButton(page, "LudoGames", "Ludo Games", &controller->ludo2PGamesPlayed, {-(half + 24) / 2, y}, half)
        ->onClick.Connect([controller] { controller->onLudoGamesClicked(); })
        .Release();
    MakeRowButton(page, "RummyGames", "Rummy Games", &controller->ludo4PGamesPlayed, {(half + 24) / 2, y}, half)
        ->onClick.Connect([controller] { controller->onRummyGamesClicked(); })
        .Release();
    y -= 134;
    MakeRowButton(page, "AllGames", "All Games", nullptr, {0, y}, kWidth)
        ->onClick
        .Connect([] {
            auto* popovers = PopoverViewController::Instance();
            if (popovers && popovers->allGameHistoryPopover()) popovers->Show(popovers->allGameHistoryPopover());
        })
        .Release();
}

}  // namespace lobby
}  // namespace zt
