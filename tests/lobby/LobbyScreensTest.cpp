// The lobby's screens driven by taps on the node tree against the development server (a scripted one, for the
// balances and the failure answers): contest pages, the colour choice, the confirmation's balance check, the
// match-finding sheet (found, not found and try again, refused, found in the countdown's last second), the game
// history lists, the profile editor's save, and signing out and deleting the account.
#include <algorithm>

#include "LobbyScreensHarness.h"
#include "core/DataContexts.h"
#include "core/DeviceHooks.h"
#include "core/MoneyFormat.h"
#include "lobby/ContestListPopover.h"
#include "lobby/GameHistoryPopoverView.h"
#include "lobby/LudoContestButton.h"
#include "lobby/LudoMatchFindingPopoverView.h"
#include "lobby/SettingsPopoverView.h"
#include "net/MultiplayerManager.h"
#include "platform/art/Theme.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/InputField.h"
#include "platform/engine/ScrollRect.h"
#include "platform/json/IsoDateTime.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/TabButton.h"
#include "ui/nav/TabGroup.h"

namespace zt::test {
namespace {

// Plays whole visits to the lobby: OpenLobby logs in a new player, nodes are tapped by name, and
// results are read from the views, the stored preferences and the shared data contexts. Two clocks
// matter. Advance moves game time, which slides and the countdown follow, while PumpFrozen lets
// only real time pass, so network events can be placed at an exact point of the countdown. Match
// tests wait until the client is connected before they start a second player for the same contest.
// Script changes the server's balances and answers during a test.
TEST_F(LobbyScreens, ContestPagesListTheModesContestsCheapestFirstWithTheFreeOneInTheFirstCell) {
    OpenLobby();
    TapAndSettle("LudoTile");
    ASSERT_TRUE(Visible("LudoModesPopover"));
    TapAndSettle(In("LudoModesPopover", "ModeTurbo"));
    ASSERT_TRUE(Visible("LudoContestPopover"));
    // The pointer is kept for the whole test: the same view is read again after the popover has
    // been closed and shown with another mode.
    auto* view = Find("LudoContestPopover")->GetComponent<ContestListPopover>();
    EXPECT_EQ(view->ModelTitle->text, "Turbo");
    const auto cells = ShownCells("LudoContestPopover", 0);
    ASSERT_EQ(cells.size(), 5u);
    // ShownCells leaves out hidden cells, so its first entry could come from any place in the
    // pool. Comparing it with the pool's own first cell shows that the place kept for a free
    // contest is really filled.
    EXPECT_EQ(view->cellPools[0][0], cells[0]) << "the free contest takes the first cell";
    EXPECT_EQ(cells[0]->data.bet, 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(*cells[i]->data.gameMode, "Turbo");
        EXPECT_EQ(*cells[i]->data.gameType, "2 Player");
        if (i > 0) {
            // totalBet is the sort key, so the comparison uses it and not the entry fee.
            EXPECT_LE(cells[i - 1]->data.totalBet, cells[i]->data.totalBet);
        }
    }
    EXPECT_EQ(cells[1]->entryLabel->text, "₹10");
    EXPECT_EQ(cells[1]->totalPlayersLabel->text, "2 Players");
    EXPECT_NE(cells[1]->onlinePlayerLabel->text.find(" Online"), std::string::npos);
    // The four-player page.
    TapAndSettle(In("LudoContestPopover", "Players1"));
    // Page 0 holds the two-player contests and page 1 the four-player ones; only the chosen page
    // stays active.
    EXPECT_TRUE(view->pages[1]->ActiveSelf());
    EXPECT_FALSE(view->pages[0]->ActiveSelf());
    for (auto* cell : ShownCells("LudoContestPopover", 1)) EXPECT_EQ(*cell->data.gameType, "4 Player");
    Back();

    // A mode text no page knows lists the Classic contests under the first mode's header.
    Back();
    Advance(0.6);
    // The popover is shown directly because the mode buttons pass only texts it knows.
    popovers->Show(popovers->ludoContestPopover(), {{Constants::KModeSelect, std::string("Bogus")}});
    Advance(0.6);
    EXPECT_EQ(view->ModelTitle->text, "Classic");
    for (auto* cell : ShownCells("LudoContestPopover", 0)) EXPECT_EQ(*cell->data.gameMode, "Classic");
}

TEST_F(LobbyScreens, RummyPagesShowTheirModeOnlyAndNoInactiveSixSeatContest) {
    OpenLobby();
    TapAndSettle("RummyTile");
    ASSERT_TRUE(Visible("RummyModesPopover")) << "the home page's Rummy control opens the Rummy modes";
    TapAndSettle(In("RummyModesPopover", "Mode101"));
    const auto two = ShownCells("RummyContestPopover", 0);
    // Stops the test here on an empty page, where the loop below would pass without checking
    // anything and back() would have no element.
    ASSERT_FALSE(two.empty());
    for (auto* cell : two) EXPECT_EQ(*cell->data.gameMode, "101 Pool");
    // The cell shows the short "101" although the contest's mode is "101 Pool".
    EXPECT_EQ(two.back()->dealTableLabel->text, "101");
    EXPECT_TRUE(ShownCells("RummyContestPopover", 1).empty()) << "the six-seat contests are inactive";
    auto* view = Find("RummyContestPopover")->GetComponent<ContestListPopover>();
    // Each page has its own empty notice, so the six-seat page can show one while the two-seat
    // page lists contests.
    EXPECT_TRUE(view->nothingToShow[1]->ActiveSelf());
    Back();
    Advance(0.6);
    TapAndSettle(In("RummyModesPopover", "ModePoints"));
    const auto points = ShownCells("RummyContestPopover", 0);
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points[1]->entrytitleLabel->text, "Point Value");
    // Points cells show the value of one point here under their own title, formatted by the same
    // helper the view's text must agree with.
    EXPECT_EQ(points[1]->winLabel->text, "₹" + Extentions::ToTwoDecimalString(points[1]->data.pointValue, false));
}

TEST_F(LobbyScreens, TheChosenColourIsStoredAndTheConfirmationChecksEachBalanceAlone) {
    OpenLobby();
    // OpenLobby has already filled the wallet cache, so the new balances reach the confirmation
    // only through another read.
    SetBalances(5, 8);
    TapAndSettle("LudoTile");
    TapAndSettle(In("LudoModesPopover", "ModeClassic"));
    TapAndSettle(In("LudoContestPopover", "Green"));
    LudoContestButton* ten = nullptr;
    // The cell is found by its fee, because its place depends on whether a free contest takes the
    // first one.
    for (auto* cell : ShownCells("LudoContestPopover", 0))
        if (cell->data.bet == 10) ten = cell;
    ASSERT_NE(ten, nullptr);
    TapCell(ten);
    EXPECT_EQ(Preferences::Plain().GetString(Constants::KPlayerColorSelect, ""), "Green");
    ASSERT_TRUE(Visible("LudoConfirmationPopover"));
    EXPECT_EQ(In("LudoConfirmationPopover", "Entry")->GetComponent<Label>()->text, "₹10");
    EXPECT_EQ(In("LudoConfirmationPopover", "Mode")->GetComponent<Label>()->text, "Classic");

    // 5 + 8 covers 10, but neither balance alone does; the wallet is read afresh for the decision.
    TapAndSettle(In("LudoConfirmationPopover", "ConfirmButton"));
    ASSERT_TRUE(WaitForAlert("Insufficient Balance"));
    EXPECT_EQ(TopAlert()->primaryButtonLabel->text, "Add Funds");
    EXPECT_FALSE(Visible("LudoMatchFindingPopover"));
    // Add Funds has to do two things: select the shop tab and close every popover above it, which
    // leaves the stack empty.
    TapAndSettle(TopAlert()->primaryButton->node());
    auto* tabs = app.Scenes().Root()->GetComponentInChildren<TabGroup>();
    EXPECT_EQ(tabs->selectedTab->node()->Name(), "Shop");
    EXPECT_EQ(popovers->ViewStackCount(), 0);

    // No wallet can be read: the player is told the balance could not be checked.
    SetBalances(50, 0);
    // A deposit of 50 would cover the fee of 10, so the failed wallet request is the only thing
    // that can stop this entry.
    ASSERT_TRUE(Script(server, R"({"fail":{"method":"GET","path":"/wallet/userWallet","status":500}})"));
    TapAndSettle("Home");
    ConfirmLudoContest(10);
    ASSERT_TRUE(WaitForAlert("Could not check your balance"));
    // The scripted failure is removed before the Rummy part, which needs a readable wallet to
    // reach its own verdict.
    ASSERT_TRUE(Script(server, R"({"clear":true})"));
    TapAndSettle(TopAlert()->primaryButton->node());

    // Rummy Points at 0.5 a point needs 40 from one balance.
    SetBalances(30, 30);
    popovers->GoBackTo(100, false);
    Advance(0.6);
    popovers->Show(popovers->rummyContestPopover(), {{Constants::KModeSelect, std::string("Points")}});
    Advance(0.6);
    // 0.5 has an exact binary form, so comparing doubles with == is reliable here.
    for (auto* cell : ShownCells("RummyContestPopover", 0))
        if (cell->data.pointValue == 0.5) TapCell(cell);
    // The confirmation popover with the Ludo name serves Rummy contests too. The two balances of
    // 30 add up to 60, more than the 40 needed, so the refusal again shows that they are not added
    // together.
    TapAndSettle(In("LudoConfirmationPopover", "ConfirmButton"));
    ASSERT_TRUE(WaitForAlert("You need atleast 40 ₹ to join this content."));
}

// The matchmaking server's refusal ends the wait with its own sentence; "OK" goes back to the contests.
TEST_F(LobbyScreens, ARefusedMatchRequestEndsTheWaitWithTheServersMessage) {
    OpenLobby();
    SetBalances(50, 0);
    ConfirmLudoContest(10);
    ASSERT_TRUE(Visible("LudoMatchFindingPopover"));
    SetBalances(0, 0);  // spent elsewhere while the sheet opened: the server says no
    Advance(3.5);
    ASSERT_TRUE(WaitForAlert("Insufficient Balance"));
    EXPECT_EQ(TopAlert()->label->text, "Insufficient Balance");
    EXPECT_FALSE(Finder()->MatchFound());
    TapAndSettle(TopAlert()->primaryButton->node());
    EXPECT_FALSE(Visible("LudoMatchFindingPopover"));
}

TEST_F(LobbyScreens, MatchFoundStoresTheMatchHoldsTheSheetAndLoadsTheTable) {
    OpenLobby();
    // The id comes from the cached contest list and names the contest tapped next. The second
    // player must queue with this same id, or the two would never be paired.
    const std::string contest = ContestId("Ludo", "Classic", 10);
    ConfirmLudoContest(10);
    ASSERT_TRUE(Visible("LudoMatchFindingPopover"));
    // The full minute is still shown after the 0.6 s that the tap helper lets pass.
    EXPECT_EQ(Finder()->timerLabel->text, "01:00");
    Advance(3.5);  // the connection opens 3 s after the sheet
    ASSERT_TRUE(Pump([&] { return Finder()->Manager() && Finder()->Manager()->IsConnected(); }));
    std::string error;
    // The other player starts only once this client is connected, so this player is already
    // waiting when the second one arrives.
    auto other = ServerProcess::Start("tests/lobby/second_player.js", {server, contest, FreshPhone()}, &error);
    ASSERT_TRUE(other) << error;
    ASSERT_TRUE(Pump([&] { return Finder()->MatchFound(); }));
    const std::string matchId = Preferences::Encrypted().GetString(Constants::KMatchId, "");
    EXPECT_FALSE(matchId.empty());
    EXPECT_FALSE(In("LudoMatchFindingPopover", "CloseButton")->ActiveSelf()) << "no backing out of a paid match";
    Back();  // the back key leaves the sheet alone
    EXPECT_TRUE(Visible("LudoMatchFindingPopover"));
    // Finding the match does not load the table at once: the sheet first announces the start, and
    // the scene change follows.
    ASSERT_TRUE(Pump([&] { return Finder()->statusLabel->text == "Starting Game in"; }));
    ASSERT_TRUE(Pump([&] { return ActiveScene() == "GameScene"; }));
}

TEST_F(LobbyScreens, NoMatchInAMinuteSaysSoAfterLeavingTheQueueAndTryAgainWaitsAfresh) {
    OpenLobby();
    ConfirmLudoContest(25);
    Advance(3.5);
    ASSERT_TRUE(Pump([&] { return Finder()->Manager() && Finder()->Manager()->IsConnected(); }));
    // CountDownTo moves in steps of 0.01 s for up to 70 s, enough for the whole minute. No second
    // player is started in this test, so the countdown can only run out.
    ASSERT_TRUE(CountDownTo("00:05"));
    EXPECT_EQ(TopAlert(), nullptr);
    // Six seconds from 00:05 carry the clock past zero, whatever part of that second was left.
    Advance(6);
    ASSERT_TRUE(WaitForAlert("Match Not Found."));
    EXPECT_EQ(Finder()->Manager(), nullptr) << "the queue is left before the alert shows";
    EXPECT_EQ(TopAlert()->label->text, LudoMatchFindingPopoverView::kNotFound);
    // Try Again must build a new connection, as the old manager is gone; the waits below follow
    // the same 3 s delay as the first time.
    TapAndSettle(TopAlert()->primaryButton->node());  // Try Again
    Advance(3.5);
    ASSERT_TRUE(Pump([&] { return Finder()->Manager() && Finder()->Manager()->IsConnected(); }));
    EXPECT_TRUE(Visible("LudoMatchFindingPopover"));
    // The sheet's close mark closes it and the confirmation under it.
    TapAndSettle(In("LudoMatchFindingPopover", "CloseButton"));
    EXPECT_FALSE(Visible("LudoMatchFindingPopover"));
    EXPECT_FALSE(Visible("LudoConfirmationPopover"));
    EXPECT_TRUE(Visible("LudoContestPopover"));
}

TEST_F(LobbyScreens, AMatchFoundInTheCountdownsLastSecondIsHonoured) {
    OpenLobby();
    const std::string contest = ContestId("Ludo", "Classic", 50);
    ConfirmLudoContest(50);
    Advance(3.5);
    ASSERT_TRUE(Pump([&] { return Finder()->Manager() && Finder()->Manager()->IsConnected(); }));
    ASSERT_TRUE(CountDownTo("00:01"));  // the countdown's last second
    // CountDownTo stops at the first step that shows 00:01, so another half second lands inside
    // the last second with time still left.
    Advance(0.5);
    // The game clock stands still while the other player comes, so the match arrives within that second.
    std::string error;
    auto other = ServerProcess::Start("tests/lobby/second_player.js", {server, contest, FreshPhone()}, &error);
    ASSERT_TRUE(other) << error;
    ASSERT_TRUE(PumpFrozen([&] { return Finder()->MatchFound(); }));
    // Now the clock runs past the point where the countdown would have ended, which is when a late
    // alert would appear.
    Advance(2);
    ASSERT_TRUE(Pump([&] { return ActiveScene() == "GameScene"; }));
    EXPECT_EQ(TopAlert(), nullptr) << "\"Match Not Found.\" never shows once the match came";
}

TEST_F(LobbyScreens, ALineLostDuringTheCountdownReconnectsAndRejoinsTheQueue) {
    OpenLobby();
    const std::string contest = ContestId("Ludo", "Turbo", 10);
    // The steps are written out because ConfirmLudoContest goes only to the Classic page.
    TapAndSettle("LudoTile");
    TapAndSettle(In("LudoModesPopover", "ModeTurbo"));
    for (auto* cell : ShownCells("LudoContestPopover", 0))
        if (cell->data.bet == 10) TapCell(cell);
    TapAndSettle(In("LudoConfirmationPopover", "ConfirmButton"));
    Advance(3.5);
    ASSERT_TRUE(Pump([&] { return Finder()->Manager() && Finder()->Manager()->IsConnected(); }));
    MultiplayerManager* manager = Finder()->Manager();
    ASSERT_TRUE(Script(server, R"({"dropMatchmaking":true})"));
    // The game clock stands still while the line is down: the client's own reconnection (a second or so of real
    // time) puts the player back in the contest's queue well inside the minute.
    ASSERT_TRUE(PumpFrozen([&] { return !manager->IsConnected(); }));
    // The drop had to be seen first, because a line that was still up would satisfy this wait at
    // once. An alert ends the wait too, so giving up is reported by the next check instead of by
    // the 20 s limit.
    ASSERT_TRUE(PumpFrozen([&] { return manager->IsConnected() || TopAlert(); }));
    // The message reads the alert only when the check fails, and then there is an alert to read.
    ASSERT_EQ(TopAlert(), nullptr) << TopAlert()->label->text;
    ASSERT_EQ(Finder()->Manager(), manager) << "the same wait goes on";
    std::string error;
    auto other = ServerProcess::Start("tests/lobby/second_player.js", {server, contest, FreshPhone()}, &error);
    ASSERT_TRUE(other) << error;
    // A restored connection alone would not be enough: the match can come only if the player is
    // back in this contest's queue.
    ASSERT_TRUE(Pump([&] { return Finder()->MatchFound(); }));
}

TEST_F(LobbyScreens, AMatchFoundWhileTheSheetIsClosingStillLoadsTheTable) {
    OpenLobby();
    const std::string contest = ContestId("Ludo", "Classic", 100);
    ConfirmLudoContest(100);
    Advance(3.5);
    ASSERT_TRUE(Pump([&] { return Finder()->Manager() && Finder()->Manager()->IsConnected(); }));
    // A plain Tap starts the closing slide without moving time on, whereas TapAndSettle would let
    // it finish before the other player arrives.
    ASSERT_TRUE(Tap(In("LudoMatchFindingPopover", "CloseButton")));
    // The sheet is on its way out (the game clock stands still) when the other player comes: the fee is taken.
    std::string error;
    auto other = ServerProcess::Start("tests/lobby/second_player.js", {server, contest, FreshPhone()}, &error);
    ASSERT_TRUE(other) << error;
    ASSERT_TRUE(PumpFrozen([&] { return Finder()->MatchFound(); }));
    // Two seconds are more than the slide needs, so the closing gets its chance to finish and must
    // not cancel the loading of the table.
    Advance(2);
    ASSERT_TRUE(Pump([&] { return ActiveScene() == "GameScene"; }));
    EXPECT_EQ(TopAlert(), nullptr);
}

TEST_F(LobbyScreens, ARefusalEndsTheWaitAtOnceWithTheServersReason) {
    OpenLobby();
    // The sheet is opened directly with an id that belongs to no contest, since the contest pages
    // offer only ids from the server's list.
    popovers->Show(popovers->ludoMatchFindingPopover(), {{Constants::KContestId, std::string("nope")}});
    Advance(3.5);
    ASSERT_TRUE(WaitForAlert("Contest not found"));
    // A refusal drops the connection just as a finished countdown does, so nothing stays in the
    // queue behind the alert.
    EXPECT_EQ(Finder()->Manager(), nullptr);
}

TEST_F(LobbyScreens, HistoryListsFollowTheirDataAndTheEditorSavesPictureAndBackdrop) {
    // A catalogue of six pictures and four colours for the editor's choices.
    auto& photos = ProfilePhotoHelper::Instance();
    // The new places are copies of the first entry, so the catalogue must already hold at least
    // one. It is enlarged before the lobby opens, so that Profile3 and Backdrop1 exist when the
    // editor is used.
    photos.sprites.resize(6, photos.sprites.front());
    photos.colors.resize(4, photos.colors.front());
    OpenLobby();
    std::vector<PlayerWin> wins(3);
    for (int i = 0; i < 3; ++i) {
        wins[i].bet = 10 * (i + 1);
        wins[i].wonCoin = 18.5;
        wins[i].gameWonDate = ParseIsoDateTime("2024-01-31T18:05:00Z");
    }
    auto* history = Find("GameHistoryPopover")->GetComponent<GameHistoryPopoverView>();
    // The views share no types for these values: each is looked up by its key. The player counts
    // match the games by position, so the second game, with a bet of 20, gets 4 seats.
    popovers->Show(history, {{"KData", wins},
                             {"KTitle", std::string("Ludo Games")},
                             {"KGame", std::string("ludo")},
                             {"KPlayerCounts", std::vector<int>{2, 4, 4}}});
    Advance(0.6);
    EXPECT_EQ(history->title->text, "Ludo Games");
    EXPECT_TRUE(history->ludoHeader->ActiveSelf());
    EXPECT_EQ(history->ludoTotalGames->text, "3");
    ASSERT_EQ(history->ludoCells.size(), 3u);
    EXPECT_EQ(history->ludoCells[1]->playersLabel->text, "<b>4</b> Players") << "each game's real seat count";
    EXPECT_EQ(history->ludoCells[1]->entryFeeLabel->text, "₹20");
    // 18:05 UTC reads as 06:05 PM only where local time equals UTC, so the test depends on the
    // zone it runs in.
    EXPECT_EQ(history->ludoCells[0]->playedOnLabel->text, "Played on 31/01/24 06:05 PM");
    popovers->GoBack(false);
    Advance(0.6);
    // Shown again with fewer games: the surplus rows go; without data it says there is nothing.
    popovers->Show(history, {{"KData", std::vector<PlayerWin>(1)}, {"KTitle", std::string("2 Players Wins")}});
    Advance(0.6);
    // No KGame is passed this time and the row still lands in the Ludo list, so that is the
    // default. Two of the three earlier rows must be gone.
    EXPECT_EQ(history->ludoCells.size(), 1u);
    popovers->GoBack(false);
    Advance(0.6);
    popovers->Show(history, {{"KTitle", std::string("Rummy Games")}, {"KGame", std::string("rummy")}});
    Advance(0.6);
    // The notice with the Ludo name also serves the Rummy list; only the header changes with the
    // game.
    EXPECT_TRUE(history->ludoNoContent->ActiveSelf());
    EXPECT_TRUE(history->rummyHeader->ActiveSelf());
    popovers->GoBack(false);
    Advance(0.6);

    // The editor: picture 3 and backdrop 1, then the name.
    TapAndSettle("Profile");
    TapAndSettle("EditProfile");
    ASSERT_TRUE(Visible("EditProfilePopover"));
    // The numbers in the node names are positions counted from zero, and the same 3 and 1 are
    // expected in the saved profile.
    TapAndSettle(In("EditProfilePopover", "Profile3"));
    TapAndSettle(In("EditProfilePopover", "ColourTab"));
    TapAndSettle(In("EditProfilePopover", "Backdrop1"));
    TapAndSettle(In("EditProfilePopover", "NextButton"));
    TapAndSettle(In("EditProfilePopover", "SaveButton"));
    // Saving waits for the server, so the closing of the editor is awaited and not checked
    // straight after the tap.
    ASSERT_TRUE(Pump([&] { return !Visible("EditProfilePopover"); }));
    EXPECT_EQ(UserDataContext::Instance().UserData->profilePhotoIndex, 3);
    EXPECT_EQ(UserDataContext::Instance().UserData->backdropIndex, 1);
    // Nothing was typed in the name step, so the name given by OpenLobby must be sent back
    // unchanged.
    EXPECT_EQ(*UserDataContext::Instance().UserData->username, "Asha");
}

// A desktop player edits the profile with the keyboard once the picture is chosen: Enter on the picture page turns to
// the name page, Tab finds the name field, and Enter there saves the picture with the new name.
TEST_F(LobbyScreens, TheProfileEditorTurnsItsPageAndSavesWithTheEnterKey) {
    auto& photos = ProfilePhotoHelper::Instance();
    photos.sprites.resize(6, photos.sprites.front());
    OpenLobby();
    TapAndSettle("Profile");
    TapAndSettle("EditProfile");
    ASSERT_TRUE(Visible("EditProfilePopover"));
    TapAndSettle(In("EditProfilePopover", "Profile2"));
    PressKey(Key::Enter);
    Advance(0.6);
    EXPECT_TRUE(Visible("NamePanel")) << "Enter pressed Next";
    EXPECT_FALSE(Visible("AvatarPanel"));
    PressKey(Key::Tab);
    InputField* field = In("NamePanel", "NameInput")->GetComponentInChildren<InputField>(true);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->IsFocused());
    PressKey(Key::SelectAll);
    app.Events().TextInput("Meera");
    Frame();
    EXPECT_EQ(field->Text(), "Meera");
    PressKey(Key::Enter);
    ASSERT_TRUE(Pump([&] { return !Visible("EditProfilePopover"); })) << "Enter pressed Save";
    EXPECT_EQ(UserDataContext::Instance().UserData->profilePhotoIndex, 2);
    EXPECT_EQ(UserDataContext::Instance().UserData->username.value_or(""), "Meera");
}

TEST_F(LobbyScreens, LogoutAndDeletionClearTheTokenTheCachesAndTheListeners) {
    OpenLobby();
    int heard = 0;
    // Release lets go of the returned handle, so the listener stays connected after this statement
    // and only signing out can silence it.
    UserDataContext::Instance().ProfileDataChanged.Connect([&](const ProfileData&) { ++heard; }).Release();
    TapAndSettle("Profile");
    TapAndSettle(In("ProfilePage", "Settings"));
    TapAndSettle(In("SettingsPopover", "LogoutButton"));
    ASSERT_TRUE(WaitForAlert("Logout"));
    TapAndSettle(TopAlert()->primaryButton->node());
    // Start-up may already have moved on to the login screen when the scene is looked at, so
    // either one is accepted.
    ASSERT_TRUE(WaitForScene("Initialization") || ActiveScene() == "Login");
    EXPECT_EQ(StoredToken(), "");
    EXPECT_FALSE(UserDataContext::Instance().UserData);
    EXPECT_FALSE(DataContext::Instance().contestsData);
    EXPECT_FALSE(WalletDataContext::Instance().WalletData);
    // This call must cope with having no user data. The event is then raised by hand, so a
    // listener that survived the sign-out would be counted.
    UserDataContext::Instance().UpdateProfileData();
    UserDataContext::Instance().ProfileDataChanged.Emit(ProfileData{});
    EXPECT_EQ(heard, 0) << "the last user's listeners are gone";

    // Deletion: only the server's confirmation signs the player out; then the number cannot log in.
    OpenLobby();
    TapAndSettle("Profile");
    TapAndSettle(In("ProfilePage", "Settings"));
    // The failure is set before the request is made, so the first confirmed deletion cannot reach
    // the account.
    ASSERT_TRUE(Script(server, R"({"fail":{"method":"POST","path":"/user/deleteAccount","status":500}})"));
    TapAndSettle(In("SettingsPopover", "DeleteButton"));
    ASSERT_TRUE(WaitForAlert("Delete your Account"));
    TapAndSettle(TopAlert()->primaryButton->node());
    ASSERT_TRUE(WaitForAlert("could not be sent"));
    EXPECT_NE(StoredToken(), "") << "a failed request signs nobody out";
    ASSERT_TRUE(Script(server, R"({"clear":true})"));
    // The first tap closes the failure alert, the next opens the confirmation again, and the third
    // accepts it, this time with the server answering normally.
    TapAndSettle(TopAlert()->primaryButton->node());
    TapAndSettle(In("SettingsPopover", "DeleteButton"));
    TapAndSettle(TopAlert()->primaryButton->node());
    ASSERT_TRUE(WaitForAlert("will be deleted in 15 days"));
    TapAndSettle(TopAlert()->primaryButton->node());
    ASSERT_TRUE(Pump([&] { return StoredToken().empty(); }));
    EXPECT_FALSE(UserDataContext::Instance().UserData);
    // LogIn returns the token, or an empty text when it is refused. The number is the one from the
    // second OpenLobby, which takes a fresh phone each time.
    EXPECT_EQ(LogIn(server, phone), "") << "a number whose account is being deleted cannot log in";
}

// The balances shown are the server's: after a game (back from a table) the header and the leaderboard's figure
// follow the wallet the server holds, in the one money format.
TEST_F(LobbyScreens, BackFromATableEveryBalanceShowsTheServersWallet) {
    OpenLobby();
    SetBalances(600, 0);
    RunTask(WalletDataContext::Instance().RefreshData());
    auto header = [&] { return In("Header", "Amount")->GetComponent<Label>()->text; };
    auto leaderboard = [&] { return In("LeaderboardPage", "Amount")->GetComponent<Label>()->text; };
    ASSERT_TRUE(Pump([&] { return header() == "₹600.00"; }));
    for (double after : {550.0, 640.5}) {  // a game lost, a game won
        ASSERT_TRUE(app.Scenes().LoadSceneImmediately(static_cast<int>(Scenes::GameScene)));
        SetBalances(after, 0);
        ASSERT_TRUE(app.Scenes().LoadSceneImmediately(static_cast<int>(Scenes::MainMenu)));
        const std::string shown = FormatRupees(after);
        ASSERT_TRUE(Pump([&] { return header() == shown; })) << header();
        TapAndSettle("Leaderboard");
        EXPECT_EQ(leaderboard(), shown);
    }
    // The podium's names are written light on its navy, never dark.
    EXPECT_EQ(In("LeaderboardPage", "NameTag")->GetComponent<Label>()->color, Theme::Colors::TextOnDark);
    // Money won is written as a balance is.
    TapAndSettle("Profile");
    ASSERT_TRUE(Pump([&] { return In("ProfilePage", "TotalEarning")->GetComponent<Label>()->text != "..."; }));
    EXPECT_EQ(In("ProfilePage", "TotalEarning")->GetComponent<Label>()->text, FormatRupees(0));
}

// "Help and support" opens the mail program on the support address, or shows the address when none starts.
TEST_F(LobbyScreens, HelpOpensTheMailProgramOrShowsTheAddress) {
    OpenLobby();
    auto* device = app.PersistentRoot().CreateChild("Device")->AddComponent<Device>();
    std::vector<std::string> mailed;
    bool starts = true;
    device->openMail = [&](const std::string& url) {
        mailed.push_back(url);
        return starts;
    };
    TapAndSettle("Profile");
    TapAndSettle(In("ProfilePage", "Settings"));
    TapAndSettle(In("SettingsPopover", "Help"));
    EXPECT_EQ(mailed, std::vector<std::string>{"mailto:support@zentaro.in"});
    EXPECT_EQ(TopAlert(), nullptr);
    starts = false;
    TapAndSettle(In("SettingsPopover", "Help"));
    ASSERT_TRUE(WaitForAlert("support@zentaro.in"));
    EXPECT_EQ(TopAlert()->label->text, SettingsPopoverView::HelpAddressText());
}

// Signing out tells the server (best effort) and signs out here at once, whether the server answers or not.
TEST_F(LobbyScreens, SignOutTellsTheServerAndSignsOutWithOrWithoutAnAnswer) {
    auto signOut = [&] {
        TapAndSettle("Profile");
        TapAndSettle(In("ProfilePage", "Settings"));
        TapAndSettle(In("SettingsPopover", "LogoutButton"));
        ASSERT_TRUE(WaitForAlert("Logout"));
        TapAndSettle(TopAlert()->primaryButton->node());
    };
    OpenLobby();
    signOut();
    ASSERT_TRUE(WaitForScene("Login"));
    EXPECT_EQ(StoredToken(), "");
    EXPECT_TRUE(Script(server, R"({"seen":"POST /user/logout","count":1})"));

    OpenLobby();
    ASSERT_TRUE(Script(server, R"({"hang":{"method":"POST","path":"/user/logout"}})"));
    signOut();
    EXPECT_EQ(StoredToken(), "") << "no answer is needed to sign out";
    ASSERT_TRUE(WaitForScene("Login"));
    EXPECT_TRUE(Script(server, R"({"seen":"POST /user/logout","count":2})"));
}

// Met later, the server's refusal of the login leaves the lobby: an ended session for the login screen without an
// error, a suspended account through the banned-account alert.
TEST_F(LobbyScreens, AnEndedSessionOrASuspendedAccountMetLaterLeavesTheLobby) {
    OpenLobby();
    ASSERT_TRUE(Script(server,
                       R"({"fail":{"method":"GET","path":"/wallet/userWallet","status":401,)"
                       R"("code":"session_expired","message":"Your session has ended. Please log in again."}})"));
    RunTask(WalletDataContext::Instance().Initialize());
    ASSERT_TRUE(WaitForScene("Login"));
    EXPECT_EQ(TopAlert(), nullptr);
    EXPECT_EQ(StoredToken(), "");
    EXPECT_FALSE(UserDataContext::Instance().UserData);

    ASSERT_TRUE(Script(server, R"({"clear":true})"));
    OpenLobby();
    ASSERT_TRUE(Script(server, R"({"fail":{"method":"PUT","path":"/user/editProfile","status":403,)"
                               R"("code":"account_suspended","message":"Your account is suspended."}})"));
    // Two refused requests at once still show one alert.
    for (int i = 0; i < 2; ++i)
        RunTask(
            APIServices::Instance().PutAsync<SimpleBaseModel>(APIEndpoints::editProfile, "{\"username\":\"B\"}", true));
    ASSERT_TRUE(WaitForAlert("Your Account is Banned.\nPlease Contect support@zentaro.in"));
    Advance(0.5);
    AlertSlider* banned = TopAlert();
    ASSERT_TRUE(Tap(banned->primaryButton->node()));
    Advance(0.5);
    EXPECT_EQ(TopAlert(), nullptr) << "shown once";
    EXPECT_EQ(StoredToken(), "");
    ASSERT_TRUE(WaitForScene("Login"));
}

}  // namespace
}  // namespace zt::test
