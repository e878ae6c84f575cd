// Every lobby screen and popover drawn at 540 x 960 and checked to show something; with ZT_TOUR_DIR set the
// pictures are kept there for a person to look at.
#include <filesystem>
#include <unordered_map>

#include "FrameShots.h"
#include "LobbyScreensHarness.h"
#include "platform/art/AvatarArt.h"
#include "platform/render/SdlPlatform.h"

namespace zt::test {
namespace {

namespace fs = std::filesystem;

// Walks the whole lobby in one session and takes a numbered picture at each stop, adding a picture
// recorder to the lobby harness. The single test is one long chain: each tap relies on the page,
// popover or alert the step before left on top, so a step cannot be moved or dropped alone. The
// popover stack is the shared state, and Close and CloseAlert bring it back to where the next tap
// expects it.
struct LobbyTour : LobbyScreens {
    FrameShots frames;
    int shots = 0;

    void SetUp() override {
        LobbyScreens::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked about
        // here before the frames are opened.
        if (IsSkipped()) return;
        auto& photos = ProfilePhotoHelper::Instance();
        photos.sprites = AvatarArt::Pictures();
        photos.colors = AvatarArt::BackdropColors();
        frames.Open(app, "ZT_TOUR_DIR", "/tmp/zt-lobby-tour-XXXXXX", 540, 960);
    }
    // GoogleTest runs this even after a skipped SetUp, so Close is also reached when Open was not.
    void TearDown() override {
        frames.Close();
        LobbyScreens::TearDown();
    }
    void Shot(const std::string& name) {
        char prefix[32];
        // The count goes up before it is printed, so the first file is lobby-01-name-prompt.png,
        // and two digits keep the files sorted in tour order.
        std::snprintf(prefix, sizeof prefix, "lobby-%02d-", ++shots);
        frames.Save(app, prefix + name + ".png");
    }
    void Close() {
        popovers->GoBack(false);
        Advance(0.6);
    }
    void CloseAlert() {
        // Prefers the second button when it is showing, so the logout and delete questions are
        // declined and the session lasts to the end. On "Insufficient Balance" the first button
        // would leave for the Shop tab and lose the confirmation the tour still needs.
        if (AlertSlider* alert = TopAlert())
            TapAndSettle(alert->secondaryButton->node()->ActiveSelf() ? alert->secondaryButton->node()
                                                                      : alert->primaryButton->node());
    }
};

TEST_F(LobbyTour, EveryLobbyScreenAndPopover) {
    OpenLobby("");
    Advance(1.5);
    ASSERT_TRUE(Visible("AddNamePopover"));
    Shot("name-prompt");
    ASSERT_TRUE(Tap("NameInput"));
    app.Events().TextInput("Ananya");
    TapAndSettle("SaveButton");
    ASSERT_TRUE(Pump([&] { return !Visible("AddNamePopover"); }));
    // The banners come one after another.
    ASSERT_TRUE(Pump([&] { return Find("HeroBanner")->GetComponent<HeroBannerController>()->isShown; }));
    Advance(0.6);
    Shot("home");

    TapAndSettle("LudoTile");
    Shot("ludo-modes");
    TapAndSettle(In("LudoModesPopover", "ModeClassic"));
    Shot("ludo-contests-2-players");
    TapAndSettle(In("LudoContestPopover", "Players1"));
    Shot("ludo-contests-4-players");
    TapAndSettle(In("LudoContestPopover", "RulesButton"));
    Shot("ludo-rules");
    Close();
    TapAndSettle(In("LudoContestPopover", "Players0"));
    TapAndSettle(In("LudoContestPopover", "Red"));
    auto cells = ShownCells("LudoContestPopover", 0);
    TapCell(cells[2]);
    Shot("confirmation");
    // Can be set with the confirmation already open, because the wallet is read afresh on the tap.
    // Neither 5 nor 8 may cover this contest's entry alone.
    SetBalances(5, 8);
    TapAndSettle(In("LudoConfirmationPopover", "ConfirmButton"));
    ASSERT_TRUE(WaitForAlert("Insufficient Balance"));
    Advance(0.3);
    Shot("insufficient-balance");
    CloseAlert();
    SetBalances(500, 0);
    TapAndSettle(In("LudoConfirmationPopover", "ConfirmButton"));
    Advance(4);
    Shot("match-finding");
    ASSERT_TRUE(CountDownTo("00:00"));
    ASSERT_TRUE(WaitForAlert("Match Not Found."));
    Advance(0.3);
    Shot("match-not-found");
    TapAndSettle(TopAlert()->primaryButton->node());  // Try Again
    // The connection opens 3 seconds after the wait starts, and Pump then allows for the real
    // network.
    Advance(3.5);
    ASSERT_TRUE(Pump([&] { return Finder()->Manager() && Finder()->Manager()->IsConnected(); }));
    std::string error;
    // Joins the same contest as the cell tapped earlier, or the two players would never be paired.
    auto other =
        ServerProcess::Start("tests/lobby/second_player.js", {server, *cells[2]->data._id, FreshPhone()}, &error);
    ASSERT_TRUE(other) << error;
    ASSERT_TRUE(Pump([&] { return Finder()->MatchFound(); }));
    ASSERT_TRUE(Pump([&] { return Finder()->statusLabel->text == "Starting Game in"; }));
    Shot("match-found");
    ASSERT_TRUE(Pump([&] { return ActiveScene() == "GameScene"; }));

    // Back in the lobby.
    ASSERT_TRUE(app.Scenes().LoadSceneImmediately(static_cast<int>(Scenes::MainMenu)));
    Advance(1);
    // The scene was loaded anew, so the pointer from the earlier lobby must be replaced before
    // Close uses it.
    popovers = PopoverViewController::Instance();
    TapAndSettle("RummyTile");
    Shot("rummy-modes");
    TapAndSettle(In("RummyModesPopover", "ModePoints"));
    Shot("rummy-contests-points");
    Close();
    TapAndSettle(In("RummyModesPopover", "ModeDeals"));
    Shot("rummy-contests-deals");
    // Takes off both the contests and the modes beneath them, where Close would take off one.
    popovers->GoBackTo(100, false);
    Advance(0.6);
    TapAndSettle("MoreLudoModes");
    Shot("quick-ludo-modes");
    Close();
    TapAndSettle("CarromTile");
    Shot("coming-soon");
    CloseAlert();

    TapAndSettle("Leaderboard");
    Advance(1);
    Shot("leaderboard");
    TapAndSettle("Profile");
    Advance(1);
    Shot("profile");
    TapAndSettle(In("ProfilePage", "LudoGames"));
    Shot("history-ludo-games");
    Close();
    TapAndSettle(In("ProfilePage", "AllGames"));
    // The list comes from the server, and an earlier picture would show the loader.
    ASSERT_TRUE(Pump([&] { return !In("AllGameHistoryPopover", "Loader")->ActiveSelf(); }));
    Advance(0.3);
    Shot("history-all-games");
    Close();
    TapAndSettle(In("ProfilePage", "EditProfile"));
    Shot("edit-profile-avatar");
    TapAndSettle(In("EditProfilePopover", "ColourTab"));
    Shot("edit-profile-colour");
    TapAndSettle(In("EditProfilePopover", "NextButton"));
    Shot("edit-profile-name");
    // Leaves the editor from its name page without saving.
    Close();
    TapAndSettle(In("ProfilePage", "Settings"));
    Shot("settings");
    TapAndSettle(In("SettingsPopover", "Language"));
    Shot("language");
    TapAndSettle(In("ChangeLanguagePopover", "English"));
    Advance(0.1);
    Shot("language-coming-soon");
    Close();
    TapAndSettle(In("SettingsPopover", "LogoutButton"));
    Shot("logout-question");
    CloseAlert();
    TapAndSettle(In("SettingsPopover", "DeleteButton"));
    Shot("delete-question");
    CloseAlert();
    Close();
    TapAndSettle("Shop");
    Shot("store-tab");
    TapAndSettle("Wallet");
    Shot("wallet-tab");
    TapAndSettle("Home");
    // No popover is left on the Home tab, so the back key has nothing to close and brings up the
    // quit question.
    Back();
    Shot("quit-question");
}

}  // namespace
}  // namespace zt::test
