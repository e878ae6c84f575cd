// The client's side of the match-score and settlement table that the development server's tests read as well
// (tests/data/rummy_match_scores.json): every round the table lists scores on this table as on the server, the
// match state fed the server's round ends words the standings the table shows ("Round 2 of 2", each seat's match
// score, "Match over"), the next deal is taken only when announced, and a Points settlement is shown with parts that
// add up to the entry held.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "rummy/rules/MatchState.h"
#include "rummy/rules/RoundScore.h"

namespace Rummy {
namespace {

using nlohmann::json;

json Table() {
    std::ifstream in(ZT_RUMMY_MATCH_SCORES);
    json table = json::parse(in, nullptr, false);
    EXPECT_FALSE(table.is_discarded()) << ZT_RUMMY_MATCH_SCORES;
    return table;
}

std::vector<SeatScore> Scores(const json& matchScores, const json& before = json::object()) {
    std::vector<SeatScore> scores;
    for (const char* player : {"A", "B"}) {
        const int now = matchScores.value(player, 0);
        scores.push_back(SeatScore{player, now - before.value(player, 0), now});
    }
    return scores;
}

TEST(MatchTable, EveryRoundScoresAndStandsAsTheServerSays) {
    const json table = Table();
    ASSERT_TRUE(table.contains("matches"));
    for (const json& c : table["matches"]) {
        SCOPED_TRACE(c.value("name", ""));
        const std::optional<MatchMode> mode = MatchModeFromWire(c.value("mode", ""));
        ASSERT_TRUE(mode.has_value());
        const json& rounds = c["rounds"];
        MatchDeal first;
        first.mode = *mode;
        first.roundsTotal = *mode == MatchMode::Deals ? 2 : (*mode == MatchMode::Points ? 1 : 0);
        first.poolLimit = *mode == MatchMode::Pool101 ? 101 : (*mode == MatchMode::Pool201 ? 201 : 0);
        first.scores = Scores(json::object());
        MatchState match(first);
        json before = json::object();
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            const json& r = rounds[i];
            const int number = static_cast<int>(i) + 1;
            SCOPED_TRACE("round " + std::to_string(number));
            const EndReason reason = EndReasonFromWire(r.value("reason", ""));
            // This table's own count of the round from the same hands.
            EXPECT_EQ(RoundScore::CalculatePoints(r.value("winnerDeadwood", -1), r.value("loserDeadwood", -1),
                                                  reason == EndReason::Declared ? WinType::Gin : WinType::Knock),
                      r.value("roundScore", -1));

            RoundResult result;
            result.round = number;
            result.roundsTotal = r.value("roundsTotal", -1);
            result.winnerId = r.value("winner", "");
            result.reason = reason;
            result.roundScore = r.value("roundScore", -1);
            result.scores = Scores(r["matchScores"], before);
            result.nextRound = r.value("nextRound", false);
            ASSERT_TRUE(match.EndRound(result));
            EXPECT_FALSE(match.EndRound(result)) << "a round ends once";
            for (const char* player : {"A", "B"}) {
                EXPECT_EQ(match.MatchScoreOf(player), r["matchScores"].value(player, -1)) << player;
            }
            EXPECT_EQ(match.NextRoundExpected(), result.nextRound);
            const std::string limit = match.IsPool() ? " / " + std::to_string(first.poolLimit) : "";
            EXPECT_EQ(match.ScoreText("B"), std::to_string(r["matchScores"].value("B", -1)) + limit);
            if (!result.nextRound) {
                EXPECT_EQ(match.StandingsTitle(), "Match over");
                // No deal is played after the last round.
                MatchDeal late = first;
                late.round = number + 1;
                EXPECT_FALSE(match.AcceptDeal(late));
                break;
            }
            const std::string coming = "Round " + std::to_string(number + 1);
            EXPECT_EQ(match.StandingsTitle(),
                      match.IsPool() ? coming : coming + " of " + std::to_string(result.roundsTotal));
            MatchDeal next = first;
            next.roundsTotal = result.roundsTotal;
            next.scores = result.scores;
            next.round = number + 2;
            EXPECT_FALSE(match.AcceptDeal(next)) << "a deal that skips a round";
            next.round = number + 1;
            EXPECT_TRUE(match.IsNextDeal(next));
            ASSERT_TRUE(match.AcceptDeal(next));
            EXPECT_FALSE(match.AcceptDeal(next)) << "the same deal twice";
            EXPECT_EQ(match.round(), number + 1);
            before = r["matchScores"];
        }
        match.EndMatch();
        EXPECT_TRUE(match.IsOver());
        EXPECT_EQ(match.rounds().size(), rounds.size());
        const EndReason end = EndReasonFromWire(c.value("reason", ""));
        EXPECT_EQ(EndReasonWire(end), c.value("reason", ""));
    }
}

TEST(MatchTable, PointsSettlementsAreShownWithPartsThatAddUp) {
    const json table = Table();
    ASSERT_TRUE(table.contains("settlements"));
    for (const json& c : table["settlements"]) {
        SCOPED_TRACE(c.value("name", ""));
        const PointsSettlement settlement{c.value("held", ""), c.value("paid", ""), c.value("returned", ""),
                                          c.value("prize", "")};
        const auto held = ReadRupees(settlement.held);
        const auto paid = ReadRupees(settlement.paid);
        const auto returned = ReadRupees(settlement.returned);
        const auto prize = ReadRupees(settlement.prize);
        ASSERT_TRUE(held && paid && returned && prize);
        // The entry held is eighty points' worth; what the loser paid and what came back make it up to the paisa.
        EXPECT_EQ(std::llround(*held * 100), std::llround(c.value("pointValue", 0.0) * 80 * 100));
        EXPECT_EQ(std::llround(*paid * 100) + std::llround(*returned * 100), std::llround(*held * 100));
        EXPECT_LE(*prize, *paid);
        const std::string note = MatchEndNote(EndReason::Declared, settlement, std::nullopt);
        EXPECT_NE(note.find("Entry \u20b9" + settlement.held + " each"), std::string::npos) << note;
        EXPECT_NE(note.find("Loser paid \u20b9" + settlement.paid + ", \u20b9" + settlement.returned + " returned"),
                  std::string::npos)
            << note;
        EXPECT_EQ(note.find("Prize") != std::string::npos, *prize > 0) << note;
    }
}

TEST(MatchTable, AmountsFromTheWireAreReadOnlyWhenPlain) {
    const struct {
        const char* text;
        std::optional<double> amount;
    } cases[] = {
        {"20.00", 20.0},
        {"7.5", 7.5},
        {"0", 0.0},
        {"12.", std::nullopt},
        {"-1.00", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {"7.505", std::nullopt},
        {"99999999999", std::nullopt},
        {" 5", std::nullopt},
        {"5.0x", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadRupees(c.text), c.amount) << c.text;
    // An amount that cannot be read is left out of the note rather than shown as the server wrote it.
    const std::string note =
        MatchEndNote(EndReason::TurnLimit, PointsSettlement{"20.00", "<b>", "12.50", "x"}, std::nullopt);
    EXPECT_EQ(note, "Turn limit reached  \u00b7  Entry \u20b920.00 each");
}

}  // namespace
}  // namespace Rummy
