// The main-menu shell: the back key (popovers first, then the home tab, then the quit question), the tab bar over
// its pages, the header and pages following the player's data, the lobby music and the click sound.
#include <algorithm>
#include <limits>

#include "StartupHarness.h"
#include "core/AudioManager.h"
#include "lobby/HomeScreenController.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/EventSystem.h"
#include "startup/MainMenuController.h"
#include "startup/PlayerDataView.h"
#include "startup/ShellPage.h"
#include "support/LogCapture.h"
#include "ui/nav/PopoverView.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/TabButton.h"
#include "ui/nav/TabGroup.h"
#include "wallet/WalletController.h"

namespace zt::test {
namespace {

// A popover with no content, so the tests exercise only the stack and the slides. The using line
// keeps the base's other Show overloads visible, which the override would otherwise hide.
class StubPopover : public PopoverView {
  public:
    using PopoverView::Show;
    void Show() override { SlideIn(); }
    void Hide() override { SlideOut(); }
    void OnFocus(bool) override {}
};

struct MainMenu : StartupTest {
    MainMenuController* menu = nullptr;
    TabGroup* tabs = nullptr;

    void Open() {
        // A player with a name: a nameless one is first asked for a name, over the tabs.
        SignIn("Asha");
        ASSERT_TRUE(app.Scenes().LoadSceneImmediately(static_cast<int>(Scenes::MainMenu)));
        menu = app.Scenes().Root()->GetComponentInChildren<MainMenuController>(true);
        ASSERT_NE(menu, nullptr);
        tabs = menu->tabBar;
        ASSERT_NE(tabs, nullptr);
        Advance(0.1);
    }
    void Press(Key key) {
        PressKey(key);
        Advance(0.6);
    }
    void Back() { Press(Key::Escape); }
    static PopoverViewController* popovers() { return PopoverViewController::Instance(); }
    std::string SelectedTab() const { return tabs->selectedTab ? tabs->selectedTab->node()->Name() : ""; }
    int ShowingAlerts() {
        int count = 0;
        for (auto& child : app.PersistentRoot().Children())
            if (auto* alert = child->GetComponent<AlertSlider>(); alert && alert->Showing()) ++count;
        return count;
    }
    StubPopover* AddPopover(const std::string& name) {
        Node* node = Find("MainMenuCanvas")->CreateChild(name);
        node->Stretch();
        return node->AddComponent<StubPopover>();
    }
};

TEST_F(MainMenu, BackKeyClosesTheTopPopoverThenReturnsHomeThenAsksBeforeQuitting) {
    Open();
    EXPECT_EQ(SelectedTab(), "Home");
    EXPECT_TRUE(Visible("HomePage"));
    EXPECT_FALSE(Visible("ShopPage"));

    auto* popovers = PopoverViewController::Instance();
    ASSERT_NE(popovers, nullptr);
    StubPopover* first = AddPopover("First");
    StubPopover* second = AddPopover("Second");
    popovers->Show(first);
    popovers->Show(second);
    Advance(0.3);
    Back();
    EXPECT_EQ(popovers->ViewStackCount(), 1);
    EXPECT_FALSE(second->node()->ActiveSelf());
    EXPECT_TRUE(first->node()->ActiveSelf());
    Back();
    EXPECT_EQ(popovers->ViewStackCount(), 0);
    EXPECT_EQ(ShowingAlerts(), 0) << "closing popovers never asks to quit";

    ASSERT_TRUE(Tap("Wallet"));
    Advance(0.3);
    EXPECT_EQ(SelectedTab(), "Wallet");
    EXPECT_TRUE(Visible("WalletPage"));
    Back();
    EXPECT_EQ(SelectedTab(), "Home");
    EXPECT_TRUE(Visible("HomePage"));
    EXPECT_FALSE(Visible("WalletPage"));
    EXPECT_EQ(ShowingAlerts(), 0);

    Back();
    AlertSlider* alert = TopAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->label->text, "Are You sure you want to quit the game?");
    EXPECT_EQ(alert->primaryButtonLabel->text, "Quit Game");
    EXPECT_EQ(alert->secondaryButtonLabel->text, "Cancel");
    Back();
    EXPECT_EQ(ShowingAlerts(), 0) << "a second press closes the question and never stacks a second one";
    EXPECT_FALSE(app.QuitRequested());

    Back();  // the question comes back after the first one went
    alert = TopAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(app.Events().Tap(alert->secondaryButton->node()), alert->secondaryButton->node());
    Advance(0.6);
    EXPECT_EQ(ShowingAlerts(), 0);
    EXPECT_FALSE(app.QuitRequested());

    Back();
    ASSERT_NE(TopAlert(), nullptr);
    Press(Key::Enter);  // the question's main button
    EXPECT_TRUE(app.QuitRequested());
}

// The keys belong to the topmost alert: Escape closes it (a locked one stays) and never the sheet under it; Enter
// presses its main button.
TEST_F(MainMenu, EscapeClosesTheTopmostAlertFirstAndEnterPressesItsMainButton) {
    Open();
    StubPopover* sheet = AddPopover("Sheet");
    popovers()->Show(sheet);
    Advance(0.3);
    int pressedOk = 0;
    AlertSlider::Instance()->Show("Payment Successful.", "OK", "")->OnPrimaryAction([&] { ++pressedOk; });
    AlertSlider::Instance()->Show("Second", "Go", "Cancel");
    Advance(0.3);
    EXPECT_EQ(ShowingAlerts(), 2);
    Back();  // the closed alert is destroyed: only the count says it went
    EXPECT_EQ(ShowingAlerts(), 1);
    EXPECT_EQ(popovers()->ViewStackCount(), 1) << "the sheet under the alerts stays";
    Press(Key::Enter);
    EXPECT_EQ(pressedOk, 1);
    EXPECT_EQ(ShowingAlerts(), 0);
    EXPECT_EQ(popovers()->ViewStackCount(), 1);

    AlertSlider* locked = AlertSlider::Instance()->Show("Only its button", "OK", "")->LockBackdrop();
    Advance(0.3);
    Back();
    EXPECT_TRUE(locked->Showing());
    EXPECT_EQ(popovers()->ViewStackCount(), 1);
    Press(Key::Enter);
    EXPECT_EQ(ShowingAlerts(), 0);
    Back();  // no alert left: the back key is the sheet's again
    EXPECT_EQ(popovers()->ViewStackCount(), 0);
}

TEST_F(MainMenu, TabsShowTheirPagesAndEveryViewFollowsThePlayersData) {
    Open();
    // The wallet tab is the wallet's own page (src/wallet), which loads on its first show.
    auto* wallet = Find("WalletPage")->GetComponent<WalletController>();
    ASSERT_NE(wallet, nullptr);
    ASSERT_TRUE(Tap("Wallet"));
    Advance(0.1);
    EXPECT_FALSE(wallet->isLoaded) << "shown once the page has arrived";
    Advance(0.2);
    EXPECT_TRUE(wallet->isLoaded);
    EXPECT_TRUE(Visible("WalletPage"));
    EXPECT_FALSE(Visible("HomePage"));
    ASSERT_TRUE(Tap("Wallet"));  // the selected tab again: nothing
    Advance(0.3);

    auto& user = UserDataContext::Instance();
    user.profileData.fullName = "Asha";
    user.profileData.phNo = "9876543210";
    user.ProfileDataChanged.Emit(user.profileData);
    WalletData money;
    money.totalBalance = 1250.5;
    money.winningBalance = 1000;
    money.depositBalance = 200.5;
    money.bonus = 40;
    money.cashBonus = 10;
    WalletDataContext::Instance().WalletDataChanged.Emit(money);
    auto text = [&](const std::string& page, const std::string& label) {
        Node* node = Find(page)->FindDeep(label);
        return node ? node->GetComponent<Label>()->text : "(none)";
    };
    EXPECT_EQ(text("Header", "Name"), "Hi, Asha");
    EXPECT_EQ(text("Header", "Amount"), "₹1250.50");
    EXPECT_EQ(text("WalletPage", "TotalBalance"), "₹1250.50");
    EXPECT_EQ(text("Winning", "Amount"), "₹1000.00");
    EXPECT_EQ(text("Deposits", "Amount"), "₹200.50");
    EXPECT_EQ(text("Cashback", "Amount"), "₹10.00");
    EXPECT_EQ(text("Bonus", "Amount"), "₹40.00");
    ASSERT_TRUE(Tap("Profile"));  // a page not yet shown picks the data up as it first appears
    Advance(0.3);
    EXPECT_EQ(text("ProfilePage", "Name"), "Asha");
    // The middle of the number is masked (up to four digits from a random place), its ends shown.
    const std::string masked = text("ProfilePage", "Number");
    EXPECT_EQ(masked.substr(0, 2), "98");
    EXPECT_EQ(masked.substr(8), "10");
    const auto hidden = std::count(masked.begin(), masked.end(), 'X');
    EXPECT_GE(hidden, 1);
    EXPECT_LE(hidden, 4);

    user.profileData.fullName = "";
    user.ProfileDataChanged.Emit(user.profileData);
    EXPECT_EQ(text("Header", "Name"), "Hi, Player");
}

// The start-up's first online-count answer may come before the home page listens (an empty list shows nothing and
// says nothing): the page asks for the counts itself as it opens instead of waiting for the poll's next round.
TEST_F(MainMenu, TheHomePageAsksForTheOnlineCountsAsItOpens) {
    const std::string token = LogIn(url, FreshPhone());
    ASSERT_FALSE(token.empty());
    APIServices::Instance().UpdateToken(token);
    OnlinePlayersContext::Instance();  // there, with nothing in it, and no poll running in this test
    test::LogCapture log;
    Open();
    for (double t = 0; t < 1.0 && !log.Contains(HomeScreenController::kCountsShownLog); t += 0.01) Frame();
    EXPECT_TRUE(log.Contains(HomeScreenController::kCountsShownLog)) << log.Text();
}

// The online counts are asked for again and again; an answer that changes no count draws nothing, so a main menu
// nobody touches is not redrawn with every answer.
TEST_F(MainMenu, TheHomePageIsRedrawnForOnlineCountsOnlyWhenACountChanges) {
    Open();
    auto* home = app.Scenes().Root()->GetComponentInChildren<HomeScreenController>(true);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->ludoOnlineLabel, nullptr);
    auto table = [](const std::string& id, const std::string& game) {
        TableData t;
        t._id = id;
        t.game = game;
        t.gameMode = "Classic";
        return t;
    };
    auto entry = [](const std::string& player, const std::string& contest) {
        OnlinePlayerData e;
        e.playerId = player;
        e.contestId = contest;
        return e;
    };
    DataContext::Instance().contestsData = std::vector<TableData>{table("L1", "Ludo"), table("R1", "Rummy")};
    auto& online = OnlinePlayersContext::Instance();
    auto answer = [&](std::vector<OnlinePlayerData> players) {
        online.onlinePlayersData = std::move(players);
        online.OnDataUpdated.Emit();
        Frame();
        return app.FrameChanged();
    };
    answer({entry("p1", "L1"), entry("p2", "R1")});
    Advance(1.0);  // whatever the first counts set moving has settled
    ASSERT_EQ(home->ludoOnlineLabel->text, "1 Online");
    EXPECT_FALSE(answer({entry("p1", "L1"), entry("p2", "R1")})) << "the same counts again";
    EXPECT_FALSE(answer({entry("p3", "L1"), entry("p4", "R1")})) << "other players, the same counts";
    EXPECT_TRUE(answer({entry("p1", "L1"), entry("p3", "L1"), entry("p2", "R1")})) << "one more on Ludo";
    EXPECT_EQ(home->ludoOnlineLabel->text, "2 Online");
    EXPECT_EQ(home->rummyOnlineLabel->text, "1 Online");
    Advance(1.0);
    EXPECT_TRUE(answer({})) << "everyone gone";
    EXPECT_EQ(home->rummyOnlineLabel->text, "0 Online");
    DataContext::Instance().contestsData.reset();
}

TEST_F(MainMenu, PlaysTheLobbyMusicAndClicksOnTapsAndTheLoginSceneStopsTheMusic) {
    AudioPlayer player(std::make_unique<NullAudioBackend>());
    auto& backend = static_cast<NullAudioBackend&>(player.Backend());
    Open();
    EXPECT_EQ(backend.Music(), "MainMenu");
    backend.ClearEffects();
    ASSERT_TRUE(Tap("Shop"));
    ASSERT_EQ(backend.Effects().size(), 1u);
    EXPECT_EQ(backend.Effects()[0].name, "Click");
    AudioManager::Instance().ToggleSFX();
    ASSERT_TRUE(Tap("Profile"));
    EXPECT_TRUE(backend.EffectsMuted()) << "muted effects stay silent";
    AudioManager::Instance().ToggleSFX();

    ASSERT_TRUE(app.Scenes().LoadSceneImmediately(static_cast<int>(Scenes::Login)));
    Advance(0.1);
    EXPECT_EQ(backend.Music(), "");
}

}  // namespace
}  // namespace zt::test
