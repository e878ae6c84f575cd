// The Rummy table drawn headless at the moments worth seeing: the declaration prompt, a refused declaration's
// round end, the win of a player whose opponent left, and for each match mode the standings between rounds and the
// match's end (with a Hindi and a Tamil player name). Each frame is checked to show something (many colours,
// none covering nearly all). With ZT_TABLE_SHOTS_DIR set the PNGs are kept there for a person to look over;
// otherwise they go to a temporary folder that is removed.
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include "FrameShots.h"
#include "MatchHarness.h"
#include "platform/engine/Button.h"
#include "platform/render/SdlPlatform.h"
#include "ui/AlertSlider.h"

namespace Rummy::Testing {
namespace {

namespace fs = std::filesystem;

struct TableShots : TableTest {
    zt::test::FrameShots frames;

    void SetUp() override {
        TableTest::SetUp();
        frames.Open(app, "ZT_TABLE_SHOTS_DIR", "/tmp/zt-rummy-shots-XXXXXX");
    }
    void TearDown() override {
        frames.Close();
        TableTest::TearDown();
    }

    void Shot(const std::string& name) { frames.Save(app, "rummy-" + name + ".png"); }

    // The server ends the game; the frame is drawn once the round end says why and shows the prize.
    void EndAndShoot(const char* winner, const char* reason, const char* finishCard, const std::string& name) {
        zt::GameEndedData ended;
        ended.playerId = winner;
        ended.reason = reason;
        ended.prize = "18";
        if (finishCard != nullptr) ended.cardCode = finishCard;
        auto* screen = RoundEndScreen::Instance();
        screen->returnToMainMenu = false;
        gm->server().GameEndged(ended);
        ASSERT_TRUE(app.RunUntil([&] { return !screen->detailText().empty(); }, 60));
        app.RunFor(2.0);
        Shot(name);
    }
};

TEST_F(TableShots, DeclarationPromptAndARefusedDeclaration) {
    Deal();
    DrawThenDropOnFinish("6D", "KD");
    auto* alert = app.PersistentRoot().GetComponentInChildren<zt::AlertSlider>();
    ASSERT_NE(alert, nullptr);
    app.RunFor(0.6);
    Shot("declaration-prompt");
    app.Events().Tap(alert->primaryButton->node());
    Settle();
    ASSERT_EQ(TakeSent().back(), "end_turn");
    EndAndShoot("them", "invalid_declaration", "KD", "declaration-refused");
    EXPECT_EQ(RoundEndScreen::Instance()->detailText(), "Declaration refused  ·  Prize ₹18");
}

TEST_F(TableShots, ACompleteHandHintsItsDeclaration) {
    Deal(kComplete, kBesideComplete, "5C");
    Fetched("KC");
    gm->server().StartTurn("me");
    app.Events().TapAt(TableLayout::kStock);
    Settle();
    auto* hint = app.Scenes().Root()->FindDeep("DeclarationHint")->GetComponent<zt::Label>();
    EXPECT_EQ(hint->text, "Drop K\u2663 here to win");
    Shot("declaration-hint");
}

TEST_F(TableShots, LeavingAsksAndShowsTheStartScreen) {
    Deal();
    gm->server().StartTurn("me");
    gm->OnLeaveGame();
    app.RunFor(0.6);
    Shot("leave-popup");
    app.Events().Tap(app.Scenes().Root()->FindDeep("DecisionPopup")->Find("Panel/Close"));
    app.RunFor(0.6);
    Shot("start-screen");
}

TEST_F(TableShots, TheOpponentLeftAndThePlayerWins) {
    Deal();
    gm->server().StartTurn("them");
    Settle();
    EndAndShoot("me", "player_left", nullptr, "opponent-left-win");
    EXPECT_EQ(RoundEndScreen::Instance()->winnerText(), "Me Won");
}

struct MatchShotCase {
    const char* name;
    const char* mode;
    int roundsTotal;
    // Round 1's end: its winner, its score and the match scores after it (me, them); nextRound whether round 2
    // follows (its standings are shot, then round 2 ends with the second scores).
    const char* winner1;
    int score1, mine1, theirs1;
    bool nextRound;
    const char* winner2;
    int score2, mine2, theirs2;
    const char* matchWinner;
    const char* reason;
    const char* prize;
    bool pool;
};

TEST_F(TableShots, StandingsBetweenRoundsAndTheMatchEndOfEachMode) {
    const MatchShotCase cases[] = {
        {"points", "points", 1, "me", 34, 34, 0, false, "", 0, 0, 0, "me", "declared", "7.65", false},
        {"pool101", "pool101", 0, "me", 45, 0, 45, true, "me", 62, 0, 107, "me", "pool_limit", "18", true},
        {"pool201", "pool201", 0, "them", 88, 88, 0, true, "me", 205, 88, 205, "me", "pool_limit", "90", true},
        {"deals", "deals", 2, "them", 40, 0, 40, true, "me", 25, 25, 40, "them", "deals_done", "18", false},
    };
    for (const MatchShotCase& c : cases) {
        SCOPED_TRACE(c.name);
        zt::UserData me = *zt::UserDataContext::Instance().UserData;
        me.username = "अनीता शर्मा";
        zt::UserDataContext::Instance().UserData = me;
        gm->loadUserRecord = [this](int seat) { gm->SetPlayerRecord(seat, "தமிழ்செல்வி", 2); };
        auto* screen = RoundEndScreen::Instance();
        screen->returnToMainMenu = false;
        gm->StartNewGame(GameType::Quick, Bid{}, GameData(7), MatchDeal(1, c.mode, c.roundsTotal, 0, 0), nullptr);
        ASSERT_TRUE(app.RunUntil([&] { return !sent.empty() && sent.back() == "cards_received"; }, 10));
        Settle();
        gm->server().StartTurn(c.winner1 == std::string{"me"} ? "them" : "me");
        gm->server().RoundEnded(
            RoundEnd(1, c.roundsTotal, c.winner1, "declared", c.score1, c.mine1, c.theirs1, c.nextRound, c.pool));
        ASSERT_TRUE(app.RunUntil([&] { return screen->StandingsShown(); }, 40));
        if (c.nextRound) {
            app.RunFor(1.0);
            Shot(std::string{"standings-"} + c.name);
            gm->server().DealCards(MatchDeal(2, c.mode, c.roundsTotal, c.mine1, c.theirs1, kMine2, kTheirs2, kFirst2));
            ASSERT_TRUE(app.RunUntil([&] { return !screen->Showing() && !gm->IsDealing(); }, 20));
            Settle();
            gm->server().StartTurn(c.winner2 == std::string{"me"} ? "them" : "me");
            gm->server().RoundEnded(
                RoundEnd(2, c.roundsTotal, c.winner2, "declared", c.score2, c.mine2, c.theirs2, false, c.pool));
        }
        zt::GameEndedData end = MatchEnd(c.matchWinner, c.reason, c.prize);
        if (std::string{c.mode} == "points") end.settlement = zt::Settlement{"20.00", "11.50", "8.50", "7.65"};
        gm->server().GameEndged(end);
        ASSERT_TRUE(app.RunUntil([&] { return screen->StandingsShown() && !screen->standingsNote->text.empty(); }, 40));
        app.RunFor(1.0);
        Shot(std::string{"match-end-"} + c.name);
        EXPECT_NE(screen->standingsNames[0]->text.find("अनीता"), std::string::npos);
        EXPECT_NE(screen->standingsLine->text.find(c.matchWinner == std::string{"me"} ? "अनीता" : "தமிழ்"),
                  std::string::npos)
            << screen->standingsLine->text;
        sent.clear();
    }
}

TEST_F(TableShots, TheServerCallsTheMatchOff) {
    auto* director = GameDirector::Instance();
    director->loadingScreen->SetActive(true);
    director->loadingLabel->text = "Connecting Players\nPlease Wait : 21";
    director->OnMatchCalledOff(zt::TextMap{{"players", "2"}, {"reason", "player_absent"}});
    app.RunFor(0.6);
    EXPECT_TRUE(director->CalledOff());
    Shot("called-off");
}

}  // namespace
}  // namespace Rummy::Testing
