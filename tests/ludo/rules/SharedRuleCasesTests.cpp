// The client's Ludo rules against the table of rule cases (tests/data/ludo_rule_cases.json) that the development
// server's own board is tested with too: legal tokens, the forced token, moves with captures, safe squares, home
// and extra turns, points, the dice odds, the end-of-time decision with seats that left, and who wins a tie on
// every table.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ludo/rules/BoardModel.h"
#include "ludo/rules/GameModeRules.h"
#include "ludo/rules/OddsController.h"
#include "ludo/rules/SeatState.h"
#include "ludo/rules/TableSetup.h"

namespace zt::ludo {
namespace {

using nlohmann::json;

// Parsing runs with exceptions off, so a missing or malformed file gives a discarded value instead
// of a throw. That value is no object, so the check here fails, and contains() on it is false, so
// each test's ASSERT ends the test before a section is read.
json Cases() {
    std::ifstream in(ZT_LUDO_RULE_CASES);
    json cases = json::parse(in, nullptr, false);
    EXPECT_TRUE(cases.is_object()) << "cannot read " << ZT_LUDO_RULE_CASES;
    return cases;
}

// A text the parser does not know becomes Classic, so a misspelt mode in a case runs under the
// Classic rules without an error here.
GameMode Mode(const json& c) {
    return TableSetup::ParseGameMode(c.at("mode").get<std::string>());
}

// Builds a case's position in three steps whose order matters: the mode's starting squares, then
// "place", which overrides them, then "then", which plays real moves from there. "sections" and
// "place" must be present, since at() throws without them; "then" may be left out.
BoardModel BoardOf(const json& c) {
    BoardModel board;
    const GameMode mode = Mode(c);
    for (int section : c.at("sections")) {
        // The section number is also cast to the colour, so the case data names no colours.
        board.CreateTokens(section, static_cast<BoardColors>(section));
        if (mode != GameMode::Classic) {
            // Outside Classic every token begins on index 1, so a case lists only the tokens that
            // stand elsewhere.
            for (int id = 0; id < kTokensPerPlayer; ++id) board.MoveTokenForce(section, id, 1);
        }
    }
    for (const json& p : c.at("place")) EXPECT_TRUE(board.MoveTokenForce(p[0], p[1], p[2])) << c["name"];
    // These go through MoveToken with the case's mode, so unlike the forced placements each one
    // must be a move the rules accept.
    for (const json& m : c.value("then", json::array())) EXPECT_TRUE(board.MoveToken(m[0], m[1], m[2], mode).moved);
    return board;
}

// Legal and forced tokens are checked before the move, because the move changes the board they are
// computed from; the points are checked after it.
TEST(SharedRuleCases, Moves) {
    const json cases = Cases();
    ASSERT_TRUE(cases.contains("moves"));
    for (const json& c : cases["moves"]) {
        const std::string name = c["name"];
        BoardModel board = BoardOf(c);
        const int section = c["section"];
        const int roll = c["roll"];
        const std::vector<int> legal = board.LegalTokens(section, roll);
        EXPECT_EQ(legal, c["legal"].get<std::vector<int>>()) << name;
        // The forced token is chosen from the legal list just computed; null in the case means
        // that no token may be forced.
        const std::optional<int> forced = board.ForceToken(section, legal);
        if (c["forced"].is_null()) {
            EXPECT_FALSE(forced) << name;
        } else {
            EXPECT_EQ(forced, std::optional<int>(c["forced"].get<int>())) << name;
        }
        // A case without a move ends here. The test must come first, because [] on a const json
        // requires the key to exist.
        if (!c.contains("move")) continue;
        const json& expect = c["expect"];
        const MoveResult result = board.MoveToken(section, c["move"], roll, Mode(c));
        // A refused move has no outcome to compare, so such a case needs no "to", "home" or
        // "capture".
        if (expect.value("refused", false)) {
            EXPECT_FALSE(result.moved) << name;
            continue;
        }
        ASSERT_TRUE(result.moved) << name;
        EXPECT_EQ(result.toIndex, expect["to"].get<int>()) << name;
        EXPECT_EQ(result.reachedHome, expect["home"].get<bool>()) << name;
        EXPECT_EQ(result.extraTurn, expect["extraTurn"].get<bool>()) << name;
        if (expect["capture"].is_null()) {
            EXPECT_FALSE(result.capture) << name;
        } else {
            // ASSERT rather than EXPECT, since the lines below dereference the optional. It leaves
            // the whole test, so later cases do not run after it fails.
            ASSERT_TRUE(result.capture) << name;
            EXPECT_EQ(result.capture->token.section, expect["capture"]["section"].get<int>()) << name;
            EXPECT_EQ(result.capture->token.id, expect["capture"]["id"].get<int>()) << name;
            EXPECT_EQ(result.capture->toIndex, expect["capture"]["to"].get<int>()) << name;
        }
        const json points = c.value("points", json::object());  // kept: items() of a temporary would dangle
        // JSON object keys are strings, so the section number is converted back with stoi. A case
        // without "points" loops over an empty object and checks none.
        for (const auto& [key, value] : points.items()) {
            EXPECT_EQ(board.CalculatePoints(std::stoi(key)), value.get<int>()) << name << ", section " << key;
        }
    }
}

TEST(SharedRuleCases, Odds) {
    const json cases = Cases();
    ASSERT_TRUE(cases.contains("odds"));
    for (const json& c : cases["odds"]) {
        const std::string expected = c["odds"];
        // Any name other than the first two is taken as Standard.
        const DiceOdds want = expected == "PreOpening"    ? DiceOdds::PreOpening
                              : expected == "NearClosing" ? DiceOdds::NearClosing
                                                          : DiceOdds::Standard;
        EXPECT_EQ(OddsController::SetOdds(BoardOf(c), c["section"]), want) << c["name"];
    }
}

TEST(SharedRuleCases, EndOfTime) {
    const json cases = Cases();
    ASSERT_TRUE(cases.contains("endOfTime"));
    for (const json& c : cases["endOfTime"]) {
        std::vector<SeatState> seats;
        for (const json& s : c["seats"]) {
            SeatState seat;
            seat.points = s["points"];
            seat.moves = s["moves"];
            seat.online = s["online"];
            seats.push_back(seat);
        }
        // The winner is a seat index, so these seats need no id. No match order is passed here,
        // unlike in the ties test.
        EXPECT_EQ(GameModeRules::TimeRunoutWinner(seats, Mode(c)), c["winner"].get<int>()) << c["name"];
    }
}

TEST(SharedRuleCases, TiesNameTheServersWinnerOnEveryTable) {
    const json cases = Cases();
    ASSERT_TRUE(cases.contains("ties"));
    for (const json& c : cases["ties"]) {
        const std::string name = c["name"];
        const json& players = c["players"];
        const std::vector<std::string> left = c["left"].get<std::vector<std::string>>();
        const int m = static_cast<int>(players.size());
        // Every player's table seats the match's players rotated to start with itself.
        for (int k = 0; k < m; ++k) {
            std::vector<SeatState> seats;
            // Indexed by a player's place in the match, it holds that player's seat at this table.
            // With four players and k = 1, seats 0 to 3 hold players 1, 2, 3, 0, and matchOrder
            // becomes {3, 0, 1, 2}: player 0 sits in seat 3.
            std::vector<int> matchOrder(static_cast<std::size_t>(m));
            for (int i = 0; i < m; ++i) {
                const json& p = players[(k + i) % m];
                SeatState seat;
                seat.id = p["id"];
                seat.points = p["points"];
                seat.moves = p["moves"];
                // A player is online unless its id is listed in "left".
                seat.online = std::find(left.begin(), left.end(), seat.id) == left.end();
                seats.push_back(seat);
                matchOrder[(k + i) % m] = i;
            }
            const int winner = GameModeRules::TimeRunoutWinner(seats, Mode(c), matchOrder);
            // A negative result means no winner and must stop the test before it is used as an
            // index.
            ASSERT_GE(winner, 0) << name;
            // Ids are compared, not seat indexes, because the same player sits in a different seat
            // at each table.
            EXPECT_EQ(seats[winner].id, c["winner"].get<std::string>()) << name << ", the table of " << seats[0].id;
        }
    }
}

}  // namespace
}  // namespace zt::ludo
