#pragma once
// The lobby screen tests' fixture: a scripted development server, a new named player logged in with the caches
// start-up fills, the main menu open, and the taps, back key and waits the tests use.
#include <chrono>
#include <functional>

#include "ServerProcess.h"
#include "StartupHarness.h"
#include "core/DataContexts.h"
#include "lobby/ContestListPopover.h"
#include "lobby/HomeScreenController.h"
#include "lobby/LudoContestButton.h"
#include "lobby/LudoMatchFindingPopoverView.h"
#include "net/MultiplayerManager.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/ScrollRect.h"
#include "ui/nav/PopoverViewController.h"

namespace zt::test {

// Stands in for a table scene: the tests only see that it is loaded.
class EmptyScene : public Scene {
  public:
    void Build(Node&) override {}
};

struct LobbyScreens : StartupTest {
    std::string server;
    std::string phone;
    PopoverViewController* popovers = nullptr;

    // The back key (Escape), and the slide it starts.
    void Back() {
        PressKey(Key::Escape);
        Advance(0.6);
    }

    // Flags for the scripted server (its settings), for fixtures that need other ones.
    [[nodiscard]] virtual std::vector<std::string> ServerArguments() const { return {}; }

    void SetUp() override {
        StartupTest::SetUp();
        if (IsSkipped()) return;
        server = StartScripted(ServerArguments());
        ASSERT_FALSE(server.empty());
        UseServer(server);
        app.Scenes().Register(static_cast<int>(Scenes::GameScene), "GameScene",
                              [] { return std::make_unique<EmptyScene>(); });
        app.Scenes().Register(static_cast<int>(Scenes::Rummy), "Rummy", [] { return std::make_unique<EmptyScene>(); });
    }

    // Logs a new player in, names them and opens the main menu with its caches filled as start-up leaves them.
    void OpenLobby(const std::string& name = "Asha") {
        phone = FreshPhone();
        const std::string token = LogIn(server, phone);
        ASSERT_FALSE(token.empty());
        Preferences::Encrypted().SetString(Constants::KUserToken, token);
        APIServices::Instance().Initialize(server, token, server);
        if (!name.empty()) {
            auto saved = RunTask(APIServices::Instance().PutAsync<SimpleBaseModel>(
                APIEndpoints::editProfile, "{\"username\":\"" + name + "\"}", true));
            ASSERT_TRUE(saved && *saved && (*saved)->success);
        }
        ASSERT_TRUE(RunTask(UserDataContext::Instance().Initialize()).value_or(false));
        ASSERT_TRUE(RunTask(DataContext::Instance().FetchData()).value_or(false));
        ASSERT_TRUE(RunTask(WalletDataContext::Instance().Initialize()).value_or(false));
        ASSERT_TRUE(app.Scenes().LoadSceneImmediately(static_cast<int>(Scenes::MainMenu)));
        Advance(0.5);
        popovers = PopoverViewController::Instance();
        ASSERT_NE(popovers, nullptr);
    }
    void SetBalances(double deposit, double winning) {
        ASSERT_TRUE(Script(server, "{\"balance\":{\"mobileNumber\":\"" + phone + "\",\"deposit\":" +
                                       std::to_string(deposit) + ",\"winning\":" + std::to_string(winning) + "}}"));
    }
    // Taps and lets the slide that follows finish.
    void TapAndSettle(Node* node) {
        ASSERT_TRUE(Tap(node)) << (node ? node->Name() : "(no node)");
        Advance(0.6);
    }
    void TapAndSettle(const std::string& name) { TapAndSettle(Find(name)); }
    Node* In(const std::string& popover, const std::string& path) {
        Node* root = Find(popover);
        return root ? root->FindDeep(path) : nullptr;
    }
    [[nodiscard]] std::vector<LudoContestButton*> ShownCells(const std::string& popover, int page) {
        std::vector<LudoContestButton*> out;
        auto* view = Find(popover)->GetComponent<ContestListPopover>();
        for (auto* cell : view->cellPools[page])
            if (cell->node()->ActiveSelf()) out.push_back(cell);
        return out;
    }
    // Brings a list cell into view as a drag would, then taps it.
    void TapCell(LudoContestButton* cell) {
        auto* list = cell->node()->Parent()->Parent()->GetComponent<ScrollRect>();
        const float range = list->content->Size().y - list->node()->Size().y;
        if (range > 0) list->SetVerticalNormalizedPosition(1.f + cell->node()->anchoredPosition.y / range);
        TapAndSettle(cell->node());
    }
    LudoMatchFindingPopoverView* Finder() {
        return Find("LudoMatchFindingPopover")->GetComponent<LudoMatchFindingPopoverView>();
    }
    // Opens the Ludo Classic two-player page and confirms the contest with `bet`.
    void ConfirmLudoContest(double bet) {
        TapAndSettle("LudoTile");
        TapAndSettle(In("LudoModesPopover", "ModeClassic"));
        for (auto* cell : ShownCells("LudoContestPopover", 0))
            if (cell->data.bet == bet)
                return TapCell(cell), TapAndSettle(In("LudoConfirmationPopover", "ConfirmButton"));
        FAIL() << "no Classic contest with a fee of " << bet;
    }
    std::string ContestId(const std::string& game, const std::string& mode, double bet) {
        for (const auto& t : *DataContext::Instance().contestsData)
            if (t.game == game && t.gameMode == mode && t.gameType == "2 Player" && t.bet == bet && t.isActive)
                return *t._id;
        return "";
    }
    // Steps game time until the countdown shows `text`.
    bool CountDownTo(const std::string& text) {
        for (int i = 0; i < 7000 && Finder()->timerLabel->text != text; ++i) Advance(0.01);
        return Finder()->timerLabel->text == text;
    }
    // Frames that move no game time, with real time for the network, until `predicate` holds (20 s at most).
    bool PumpFrozen(const std::function<bool()>& predicate) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!predicate()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            app.Step(0);
            APIServices::Instance().Http().WaitForActivity(std::chrono::milliseconds(10));
        }
        return true;
    }
    bool WaitForAlert(const std::string& text) {
        return Pump([&] { return TopAlert() && TopAlert()->label->text.find(text) != std::string::npos; });
    }
};

}  // namespace zt::test
