// A match of several rounds at the table: the round end ends with the standings (the coming round, each seat's
// match score, the count to the next deal), the server's next deal starts the next round on the same table and
// what the server says about that round waits for its deal; only the match's end closes the table. A game of one
// round (a deal without the match) is played as before.
#include <algorithm>

#include "MatchHarness.h"

namespace Rummy::Testing {
namespace {

struct MatchFlowTest : TableTest {
    std::vector<RoundOutcome> outcomes;
    zt::Connection watch;

    void SetUp() override {
        TableTest::SetUp();
        watch = RoundEndScreen::Instance()->onRoundScored.Connect(
            [this](const RoundOutcome& outcome) { outcomes.push_back(outcome); });
    }

    void DealFirst(const std::string& mode, int roundsTotal) {
        gm->StartNewGame(GameType::Quick, Bid{}, GameData(7), MatchDeal(1, mode, roundsTotal, 0, 0), nullptr);
        ASSERT_TRUE(app.RunUntil([&] { return !sent.empty() && sent.back() == "cards_received"; }, 10));
        Settle();
        sent.clear();
    }
    RoundEndScreen& screen() { return *RoundEndScreen::Instance(); }
    bool OnMainMenu() { return app.Scenes().ActiveIndex() == 2; }
    // Round 1 of a two-deal match ends, won by the local seat for 40, and the standings come up.
    void EndFirstRound() {
        gm->server().RoundEnded(RoundEnd(1, 2, "me", "declared", 40, 40, 0, true));
        ASSERT_TRUE(app.RunUntil([&] { return screen().StandingsShown(); }, 30));
    }
    // The next deal, sent by the server while the standings show.
    void DealSecond() { gm->server().DealCards(MatchDeal(2, "deals", 2, 40, 0, kMine2, kTheirs2, kFirst2)); }
    void WaitForRoundTwo() {
        ASSERT_TRUE(app.RunUntil([&] { return !screen().Showing() && !gm->IsDealing(); }, 20));
        Settle();
    }
};

TEST_F(MatchFlowTest, StandingsBetweenRoundsThenTheNextDealOnTheSameTable) {
    DealFirst("deals", 2);
    EndFirstRound();
    EXPECT_EQ(screen().standingsTitle->text, "Round 2 of 2");
    EXPECT_EQ(screen().standingsNames[0]->text, "Me");
    EXPECT_EQ(screen().standingsScores[0]->text, "40");
    EXPECT_EQ(screen().standingsNames[1]->text, "Opponent");
    EXPECT_EQ(screen().standingsScores[1]->text, "0");
    EXPECT_EQ(screen().standingsLine->text, "Next deal in 5");
    ASSERT_EQ(outcomes.size(), 1U);
    EXPECT_FALSE(outcomes[0].matchOver);
    EXPECT_EQ(outcomes[0].winnerSeat, 0);
    EXPECT_EQ(outcomes[0].totalScore, 40) << "the server's round score";
    EXPECT_EQ(outcomes[0].scores[0], 40);

    // The deal comes early; it and the first turn wait for the count to end.
    DealSecond();
    gm->server().StartTurn("me");
    EXPECT_TRUE(gm->HasPendingDeal());
    EXPECT_EQ(gm->server().HeldCount(), 1U);
    app.RunFor(2.0);
    EXPECT_TRUE(screen().StandingsShown());
    EXPECT_EQ(screen().standingsLine->text, "Next deal in 3");
    WaitForRoundTwo();

    // Round 2 on the same table: the new hand, the scores carried, the held turn taken after the deal.
    EXPECT_FALSE(OnMainMenu());
    EXPECT_TRUE(std::find(sent.begin(), sent.end(), "cards_received") != sent.end());
    std::vector<std::string> hand = Codes(HandText());
    std::vector<std::string> dealt = Codes(kMine2);
    std::sort(hand.begin(), hand.end());
    std::sort(dealt.begin(), dealt.end());
    EXPECT_EQ(hand, dealt);
    EXPECT_EQ(table().discardPile.GetFirstAvailableCard()->cardCode(), kFirst2);
    EXPECT_EQ(table().opponentHand.Count(), 13U);
    EXPECT_EQ(table().deck.Count(), 52U - 27U);
    EXPECT_EQ(gm->gamePhase(), GamePhase::TakeStockPile);
    EXPECT_EQ(gm->server().HeldCount(), 0U);
    EXPECT_EQ(gm->match()->round(), 2);

    // The last round: the opponent wins it and, on the match score 40 to 55, the match.
    gm->server().RoundEnded(RoundEnd(2, 2, "them", "turn_limit", 55, 40, 55, false));
    gm->server().GameEndged(MatchEnd("them", "deals_done", "18"));
    ASSERT_TRUE(app.RunUntil([&] { return outcomes.size() == 2U; }, 40));
    EXPECT_TRUE(screen().StandingsShown());
    EXPECT_EQ(screen().standingsTitle->text, "Match over");
    EXPECT_EQ(screen().standingsLine->text, "Opponent won the match");
    EXPECT_EQ(screen().standingsNote->text, "All deals played  \u00b7  Prize \u20b918.00");
    EXPECT_EQ(screen().standingsScores[1]->text, "55");
    // The last round is scored once, as the match's end.
    EXPECT_TRUE(outcomes[1].matchOver);
    EXPECT_EQ(outcomes[1].winnerSeat, 1);
    EXPECT_EQ(outcomes[1].endReason, "deals_done");
    EXPECT_EQ(outcomes[1].scores[0], 40);
    EXPECT_EQ(outcomes[1].scores[1], 55);
    EXPECT_FALSE(OnMainMenu());
    ASSERT_TRUE(app.RunUntil([&] { return OnMainMenu(); }, 10));
}

TEST_F(MatchFlowTest, ALineLostBetweenRoundsCatchesUpFromTheReplay) {
    DealFirst("deals", 2);
    bool down = true;
    gm->server().lineIsDown = [&down] { return down; };
    // The line was down over the round's end; the replay brings it, the next deal and the turns the server played
    // meanwhile, all at once.
    gm->server().RoundEnded(RoundEnd(1, 2, "me", "declared", 40, 40, 0, true));
    DealSecond();
    gm->server().StartTurn("them");
    gm->server().CardTakenFromDeck(Dropped("them", ""));
    gm->server().CardDropped(Dropped("them", "AC"));
    gm->server().NextTurn("me");
    down = false;
    ASSERT_TRUE(app.RunUntil([&] { return screen().StandingsShown(); }, 30));
    EXPECT_EQ(screen().standingsTitle->text, "Round 2 of 2");
    EXPECT_EQ(gm->server().HeldCount(), 4U);
    WaitForRoundTwo();
    // Round 2 as the server played it: the opponent drew and let AC go, and it is the local seat's turn.
    EXPECT_EQ(table().discardPile.GetFirstAvailableCard()->cardCode(), "AC");
    EXPECT_EQ(table().discardPile.Count(), 2U);
    EXPECT_EQ(table().opponentHand.Count(), 13U);
    EXPECT_EQ(table().deck.Count(), 52U - 28U);
    EXPECT_EQ(gm->round()->indexOfCurrentPlayer(), RoundState::kLocalSeat);
    EXPECT_EQ(gm->gamePhase(), GamePhase::TakeCard);
    EXPECT_FALSE(OnMainMenu());
}

TEST_F(MatchFlowTest, AFloodOfMessagesBeforeTheNextDealIsCappedAndTheRoundStillPlays) {
    DealFirst("deals", 2);
    EndFirstRound();
    DealSecond();
    gm->server().StartTurn("me");
    for (int i = 0; i < 5000; ++i) gm->server().NextTurn("stranger");
    EXPECT_LE(gm->server().HeldCount(), 257U);
    WaitForRoundTwo();
    // The first message, the round's first turn, was kept and taken; the flood changed nothing.
    EXPECT_EQ(gm->round()->indexOfCurrentPlayer(), RoundState::kLocalSeat);
    EXPECT_EQ(gm->gamePhase(), GamePhase::TakeStockPile);
    EXPECT_EQ(gm->server().HeldCount(), 0U);
}

struct LeaverCase {
    const char* name;
    bool inRoundTwo;  // else between the rounds, while the next deal waits
};

void PrintTo(const LeaverCase& c, std::ostream* os) {
    *os << c.name;
}

class MatchLeaver : public MatchFlowTest, public ::testing::WithParamInterface<LeaverCase> {};

TEST_P(MatchLeaver, TheOneWhoStaysWinsTheMatch) {
    DealFirst("deals", 2);
    EndFirstRound();
    DealSecond();
    if (GetParam().inRoundTwo) {
        WaitForRoundTwo();
        gm->server().StartTurn("them");
        gm->server().RoundEnded(RoundEnd(2, 2, "me", "player_left", 0, 40, 0, false));
    }
    gm->server().GameEndged(MatchEnd("me", "player_left", "18"));
    ASSERT_TRUE(app.RunUntil([&] { return !outcomes.empty() && outcomes.back().matchOver; }, 40));
    EXPECT_FALSE(gm->HasPendingDeal());
    EXPECT_EQ(gm->match()->round(), GetParam().inRoundTwo ? 2 : 1) << "a held deal is never played";
    EXPECT_EQ(screen().standingsTitle->text, "Match over");
    EXPECT_EQ(screen().standingsLine->text, "Me won the match");
    EXPECT_EQ(screen().standingsNote->text, "Opponent left  \u00b7  Prize \u20b918.00");
    EXPECT_EQ(outcomes.back().winnerSeat, 0);
    EXPECT_EQ(outcomes.back().endReason, "player_left");
    EXPECT_EQ(outcomes.back().prize, 18);
    ASSERT_TRUE(app.RunUntil([&] { return OnMainMenu(); }, 10));
}

INSTANTIATE_TEST_SUITE_P(Leavers, MatchLeaver,
                         ::testing::Values(LeaverCase{"InRoundTwo", true}, LeaverCase{"BetweenRounds", false}),
                         [](const auto& info) { return std::string{info.param.name}; });

TEST_F(MatchFlowTest, PointsMatchEndSaysWhatBecameOfTheEntries) {
    DealFirst("points", 1);
    gm->server().RoundEnded(RoundEnd(1, 1, "them", "declared", 30, 0, 30, false));
    zt::GameEndedData end = MatchEnd("them", "declared", "6.75");
    end.settlement = zt::Settlement{"20.00", "12.50", "7.50", "6.75"};
    gm->server().GameEndged(end);
    ASSERT_TRUE(app.RunUntil([&] { return !outcomes.empty() && outcomes.back().matchOver; }, 40));
    EXPECT_EQ(screen().standingsTitle->text, "Match over");
    EXPECT_EQ(screen().standingsLine->text, "Opponent won the match");
    EXPECT_EQ(screen().standingsNote->text,
              "Entry \u20b920.00 each  \u00b7  Loser paid \u20b97.50, \u20b912.50 returned  \u00b7  Prize \u20b96.75");
    EXPECT_EQ(outcomes.back().prize, 6.75);
}

TEST_F(MatchFlowTest, AGameOfOneRoundTakesNoRoundEndAndNoSecondDeal) {
    Deal();
    EXPECT_EQ(gm->match(), nullptr);
    gm->server().RoundEnded(RoundEnd(1, 2, "me", "declared", 40, 40, 0, true));
    gm->server().DealCards(MatchDeal(2, "deals", 2, 40, 0, kMine2, kTheirs2, kFirst2));
    app.RunFor(1.0);
    EXPECT_FALSE(screen().Showing());
    EXPECT_FALSE(gm->HasPendingDeal());
    EXPECT_EQ(Codes(HandText()).size(), 13U);
    EXPECT_TRUE(table().FindCard("KD")->GetHolder() == &table().playerHand);
}

}  // namespace
}  // namespace Rummy::Testing
