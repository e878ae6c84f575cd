// A match called off before it starts, from the lobby's side: the player finds a match through the match-finding
// sheet, the table loads, the other players were matched but never come to the table, and the server's start wait
// calls the match off. The table shows the called-off notice (the two-seat wording names the one opponent), every
// fee is back, and "Main Menu" leads to a main menu whose header shows the refunded balance. Two players at the
// Rummy table, four at the Ludo table, against the scripted development server with a start wait of two seconds. A
// player who was matched and never came is refused its next match with the server's reason.
// With ZT_TOUR_DIR set the notices are kept there as pictures for a person to look at.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameShots.h"
#include "LobbyScreensHarness.h"
#include "core/MoneyFormat.h"
#include "ludo/LudoScenes.h"
#include "platform/engine/Label.h"
#include "rummy/RummyScene.h"
#include "table/CalledOffNotice.h"

namespace zt::test {
namespace {

struct CalledOffMatch : LobbyScreens {
    FrameShots frames;

    [[nodiscard]] std::vector<std::string> ServerArguments() const override {
        // One back-out is enough for a refusal here (the players who come to the table never back out).
        return {"--ludo-start-timeout-seconds", "2", "--rummy-start-timeout-seconds", "2", "--backout-limit", "1"};
    }
    void SetUp() override {
        LobbyScreens::SetUp();
        if (IsSkipped()) return;
        // The real tables in place of the stand-ins.
        RegisterLudoScenes(app.Scenes());
        RegisterRummyScene(app.Scenes());
        frames.Open(app, "ZT_TOUR_DIR", "/tmp/zt-called-off-XXXXXX");
    }
    void TearDown() override {
        frames.Close();
        LobbyScreens::TearDown();
    }

    std::string Contest(const std::string& game, const std::string& mode, const std::string& seats, double bet) {
        for (const auto& t : *DataContext::Instance().contestsData)
            if (t.game == game && t.gameMode == mode && t.gameType == seats && t.bet == bet && t.isActive)
                return *t._id;
        return "";
    }
    // Frames that move game time as much as real time has passed (20 s at most), until `predicate` holds.
    bool PumpInRealTime(const std::function<bool()>& predicate) {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        for (auto last = Clock::now(); !predicate();) {
            if (Clock::now() > deadline) return false;
            APIServices::Instance().Http().WaitForActivity(std::chrono::milliseconds(10));
            const auto now = Clock::now();
            app.Step(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        return true;
    }
    std::string Header() { return In("Header", "Amount")->GetComponent<Label>()->text; }

    // Waits in `contest`'s queue through the match-finding sheet while `others` more players join it and never
    // come to the table; true once the match is found and the table `table` has loaded.
    bool FindMatch(const std::string& contest, int others, const std::string& table) {
        EXPECT_FALSE(contest.empty());
        popovers->Show(popovers->ludoMatchFindingPopover(), {{Constants::KContestId, contest}});
        Advance(3.5);
        if (!Pump([&] { return Finder()->Manager() && Finder()->Manager()->IsConnected(); }))
            return ADD_FAILURE() << "the match-finding sheet never reached the queue", false;
        for (int i = 0; i < others; ++i) {
            std::string error;
            auto player = ServerProcess::Start("tests/lobby/second_player.js", {server, contest, FreshPhone()}, &error);
            EXPECT_TRUE(player) << error;
            if (!player) return false;
            servers.push_back(std::move(player));
        }
        if (!Pump([&] { return Finder()->MatchFound(); })) return ADD_FAILURE() << "no match was found", false;
        if (!Pump([&] { return ActiveScene() == table; }))
            return ADD_FAILURE() << "the table " << table << " never loaded: " << ActiveScene(), false;
        return true;
    }
    // FindMatch, then the called-off notice the table shows (nullptr if none came).
    AlertSlider* MatchCalledOff(const std::string& contest, int others, const std::string& table) {
        if (!FindMatch(contest, others, table)) return nullptr;
        // The table's own wait for the others runs on game time, the server's start wait on real time: here game
        // time goes as fast as real time, as in the program, so the server's shorter wait ends first.
        AlertSlider* notice = nullptr;
        PumpInRealTime([&] {
            Node* node = Find("CalledOffNotice");
            notice = node ? node->GetComponent<AlertSlider>() : nullptr;
            return notice && notice->Showing();
        });
        Advance(0.6);
        return notice;
    }
    // Leaves through the notice's one button and checks the main menu shows the whole balance again.
    void BackToTheMainMenu(AlertSlider* notice, const std::string& balance) {
        EXPECT_EQ(notice->primaryButtonLabel->text, "Main Menu");
        EXPECT_FALSE(notice->secondaryButton->node()->ActiveInHierarchy());
        ASSERT_TRUE(Tap(notice->primaryButton->node()));
        ASSERT_TRUE(WaitForScene("MainMenu"));
        ASSERT_TRUE(Pump([&] { return Header() == balance; })) << Header();
    }
};

TEST_F(CalledOffMatch, AnOpponentWhoNeverComesToTheRummyTableCallsTheMatchOffAndRefundsTheFee) {
    OpenLobby();
    SetBalances(100, 0);
    AlertSlider* notice = MatchCalledOff(Contest("Rummy", "101 Pool", "2 Player", 10), 1, "Rummy");
    ASSERT_NE(notice, nullptr) << "no called-off notice at the Rummy table";
    EXPECT_EQ(notice->label->text, "Your opponent did not join. Your entry fee has been refunded.");
    frames.Save(app, "called-off-rummy-two-players.png");
    BackToTheMainMenu(notice, FormatRupees(100));
}

TEST_F(CalledOffMatch, ThreePlayersWhoNeverComeToTheLudoTableCallTheFourSeatMatchOff) {
    OpenLobby();
    SetBalances(100, 0);
    AlertSlider* notice = MatchCalledOff(Contest("Ludo", "Classic", "4 Player", 25), 3, "GameScene");
    ASSERT_NE(notice, nullptr) << "no called-off notice at the Ludo table";
    EXPECT_EQ(notice->label->text, CalledOffText(4));
    EXPECT_EQ(notice->label->text, "Some players did not join. Your entry fee has been refunded.");
    frames.Save(app, "called-off-ludo-four-players.png");
    BackToTheMainMenu(notice, FormatRupees(100));
}

// A player who was matched and never came to the table (here a table that never opens its line) has backed out:
// the next time the match-finding sheet asks for a match, the server refuses it and the sheet shows why.
TEST_F(CalledOffMatch, APlayerWhoBackedOutIsRefusedTheNextMatchWithTheServersReason) {
    app.Scenes().Register(static_cast<int>(Scenes::GameScene), "GameScene",
                          [] { return std::make_unique<EmptyScene>(); });
    OpenLobby();
    SetBalances(100, 0);
    const std::string contest = Contest("Ludo", "Classic", "2 Player", 10);
    ASSERT_TRUE(FindMatch(contest, 1, "GameScene"));
    const auto calledOff = std::chrono::steady_clock::now() + std::chrono::seconds(3);  // the start wait is 2 s
    PumpInRealTime([&] { return std::chrono::steady_clock::now() > calledOff; });
    ASSERT_TRUE(app.Scenes().LoadSceneImmediately(static_cast<int>(Scenes::MainMenu)));
    Advance(0.5);
    popovers = PopoverViewController::Instance();
    ASSERT_TRUE(Pump([&] { return Header() == FormatRupees(100); })) << "the fee of the called-off match is back";

    popovers->Show(popovers->ludoMatchFindingPopover(), {{Constants::KContestId, contest}});
    Advance(3.5);
    ASSERT_TRUE(WaitForAlert("You left 1 matched games in"));
    EXPECT_NE(TopAlert()->label->text.find("You can play again in"), std::string::npos) << TopAlert()->label->text;
    EXPECT_EQ(Finder()->Manager(), nullptr) << "no wait goes on after the refusal";
    EXPECT_FALSE(Finder()->MatchFound());
}

}  // namespace
}  // namespace zt::test
