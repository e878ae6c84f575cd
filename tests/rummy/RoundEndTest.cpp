// The round-end screen: both hands laid out face up with gaps between melds, the winner (the server's record when
// there is one, else the seat whose turn it was), the round's points and the return to the main menu.
#include "TableHarness.h"

namespace Rummy::Testing {
namespace {

// Mine: the clubs run, the sevens and the spades run 9-10-J (three melds), deadwood K 2 4 6 = 22.
constexpr const char* kThreeMelds = "3C 4C 5C 7H 7S 7D 9S 0S JS KD 2H 4D 6H";
// Theirs: runs 8-9-10 of clubs and 3-4-5 of hearts, deadwood 6 10 10 2 6 9 10 = 53.
constexpr const char* kTwoMelds = "6C 8C 9C 0C 3H 4H 5H KS KH 2D 6S 9D JD";

struct RoundEndCase {
    const char* name;
    std::optional<std::string> recorded;
    int winnerSeat;
    const char* source;
    int totalScore;
    const char* winnerText;
};

// A case shows as its name (gtest would print its bytes, addresses and all, into the test's name).
void PrintTo(const RoundEndCase& c, std::ostream* os) {
    *os << c.name;
}

class RoundEnd : public TableTest, public ::testing::WithParamInterface<RoundEndCase> {};

TEST_P(RoundEnd, ScoresTheWinnerAndReturnsToTheMenu) {
    const RoundEndCase& c = GetParam();
    Deal(kThreeMelds, kTwoMelds, "QD");
    recordedWinner = c.recorded;
    auto* screen = RoundEndScreen::Instance();
    // What the screen shows is read when the round is scored: the scene goes right after.
    std::optional<RoundOutcome> scored;
    std::string rows[2][2];
    int gaps[2] = {0, 0};
    bool allFaceUp = true;
    zt::Connection watch = screen->onRoundScored.Connect([&](const RoundOutcome& o) {
        scored = o;
        for (int seat = 0; seat < 2; ++seat) {
            gaps[seat] = screen->GapCount(seat);
            for (int row = 0; row < 2; ++row) {
                rows[seat][row] = Joined(screen->AreaCards(seat, row));
                for (Card* card : screen->AreaCards(seat, row)) allFaceUp &= !gm->ViewOf(card)->ShownReversed();
            }
        }
        EXPECT_EQ(screen->winnerText(), c.winnerText);
    });
    gm->server().StartTurn("them");  // the turn holder is the opponent
    gm->server().GameEndged();
    EXPECT_EQ(gm->gamePhase(), GamePhase::RoundEnded);
    ASSERT_TRUE(app.RunUntil([&] { return scored.has_value(); }, 60));

    EXPECT_EQ(scored->winnerSeat, c.winnerSeat);
    EXPECT_EQ(scored->winnerSource, c.source);
    EXPECT_EQ(scored->totalScore, c.totalScore);
    EXPECT_EQ(scored->scores[c.winnerSeat], c.totalScore);
    EXPECT_EQ(scored->scores[1 - c.winnerSeat], 0);
    // Three melds leave two gaps in the meld row; the deadwood rows are plain, highest card first.
    EXPECT_EQ(gaps[0], 2);
    EXPECT_EQ(gaps[1], 1);
    EXPECT_EQ(rows[0][0], "3C 4C 5C 9S 0S JS 7D 7H 7S");
    EXPECT_EQ(rows[0][1], "KD 6H 4D 2H");
    EXPECT_EQ(rows[1][1], "KS KH JD 9D 6C 6S 2D");
    EXPECT_TRUE(allFaceUp);
    ASSERT_TRUE(app.RunUntil([&] { return app.Scenes().ActiveIndex() == 2; }, 10));
}

INSTANTIATE_TEST_SUITE_P(
    Winners, RoundEnd,
    ::testing::Values(
        // The server recorded the local player as the winner although the opponent held the turn.
        RoundEndCase{"RecordedLocalSeat", "me", 0, "match", 53 - 22 + 25, "Me Won"},
        // No record yet: the seat whose turn it was; a seat without a user record gets a fallback name.
        RoundEndCase{"NoRecord", std::nullopt, 1, "turn", 0, "Opponent Won"},  // 22 - 53 + 25: never below zero
        // A record naming neither seat is not believed.
        RoundEndCase{"RecordNamesNeitherSeat", "stranger", 1, "turn", 0, "Opponent Won"}),
    [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
}  // namespace Rummy::Testing
