/*
 * Checks the pure functions that set up a table and decide its turns and its end on time, with
 * literal inputs and no running game. The setup tests cover sections, colours, seat order and the
 * parsing of contest texts, including what unknown texts fall back to. The mode tests build seats
 * from points and moves through one helper and ask who wins, who plays next and whether Turbo is
 * over.
 */
#include <gtest/gtest.h>

#include "ludo/rules/GameModeRules.h"
#include "ludo/rules/TableSetup.h"

namespace zt::ludo {
namespace {

using C = BoardColors;

// Colours are indexed by section, not by seat, so with two players the opponent's colour is at
// index 2.
TEST(TableSetup, SeatsAndColoursFollowTheLocalChoice) {
    EXPECT_EQ(TableSetup::SeatSections(2), (std::vector<int>{0, 2}));
    EXPECT_EQ(TableSetup::SeatSections(4), (std::vector<int>{0, 1, 2, 3}));
    // Blue in a two-player game: the opponent is Red opposite; the empty corners are Green and Yellow.
    EXPECT_EQ(TableSetup::SectionColors(C::Blue, 2), (std::array<C, 4>{C::Blue, C::Green, C::Red, C::Yellow}));
    // Red in a four-player game: Green, Blue, Yellow.
    EXPECT_EQ(TableSetup::SectionColors(C::Red, 4), (std::array<C, 4>{C::Red, C::Green, C::Blue, C::Yellow}));
    // With four players the colours go round Red, Green, Blue, Yellow from the local choice, so
    // Yellow wraps to Red.
    EXPECT_EQ(TableSetup::SectionColors(C::Yellow, 4), (std::array<C, 4>{C::Yellow, C::Red, C::Green, C::Blue}));
}

TEST(TableSetup, SeatIdsAreTheServerOrderStartingWithTheLocalUser) {
    EXPECT_EQ(TableSetup::SeatIds({"A", "B", "C", "D"}, "C", 4), (std::vector<std::string>{"C", "D", "A", "B"}));
    EXPECT_EQ(TableSetup::SeatIds({"A", "B"}, "B", 2), (std::vector<std::string>{"B", "A"}));
    // A local user missing from the server's list gives no seating at all, as does an empty list.
    EXPECT_FALSE(TableSetup::SeatIds({"A", "B"}, "Z", 2));
    EXPECT_FALSE(TableSetup::SeatIds({}, "A", 2));
}

TEST(TableSetup, ContestTexts) {
    EXPECT_EQ(TableSetup::PlayerCountsFromGameType("4 Player"), 4);
    EXPECT_EQ(TableSetup::PlayerCountsFromGameType("2 Player"), 2);
    // Only the four-player text gives 4 here; another count falls back to 2.
    EXPECT_EQ(TableSetup::PlayerCountsFromGameType("3 Player"), 2);
    EXPECT_EQ(TableSetup::ParseGameMode("Turbo"), GameMode::Turbo);
    EXPECT_EQ(TableSetup::ParseGameMode("Timer"), GameMode::Timer);
    // Mode names are case-sensitive, and an unknown one means Classic, as an unknown colour means
    // Yellow.
    EXPECT_EQ(TableSetup::ParseGameMode("turbo"), GameMode::Classic);
    EXPECT_EQ(TableSetup::ParseSelectedColor("Green"), C::Green);
    EXPECT_EQ(TableSetup::ParseSelectedColor("Purple"), C::Yellow);
    EXPECT_EQ(TableSetup::GameClockSeconds(2), 300);
    EXPECT_EQ(TableSetup::GameClockSeconds(4), 420);
}

// Each pair is points, then moves. An empty `online` means that every seat is online; otherwise it
// needs an entry for each seat, as it is indexed unchecked.
std::vector<SeatState> Seats(std::vector<std::pair<int, int>> pointsAndMoves, std::vector<bool> online = {}) {
    std::vector<SeatState> seats;
    for (std::size_t i = 0; i < pointsAndMoves.size(); ++i) {
        SeatState seat;
        seat.id = "p" + std::to_string(i);
        seat.points = pointsAndMoves[i].first;
        seat.moves = pointsAndMoves[i].second;
        seat.online = online.empty() ? true : online[i];
        seats.push_back(seat);
    }
    return seats;
}

TEST(GameModeRules, TimeRunoutWinner) {
    struct Case {
        GameMode mode;
        std::vector<std::pair<int, int>> seats;
        int winner;
    };
    // Timer compares points alone: 20 against 20 stays a tie though the moves are 5 and 9. Turbo
    // first credits turns not taken, so 96 after 29 moves counts as 101 and beats 100.
    const Case cases[] = {
        {GameMode::Timer, {{10, 5}, {20, 9}}, 1},
        {GameMode::Timer, {{20, 5}, {20, 9}}, 0},          // tie: first in seat order
        {GameMode::Timer, {{5, 1}, {30, 1}, {30, 1}}, 1},  // tie between later seats
        {GameMode::Turbo, {{100, 30}, {96, 29}}, 1},       // 96 + 5 for the turn not taken
        {GameMode::Turbo, {{100, 30}, {95, 29}}, 0},       // 100 against 100
    };
    for (const Case& c : cases) EXPECT_EQ(GameModeRules::TimeRunoutWinner(Seats(c.seats), c.mode), c.winner);
    EXPECT_EQ(GameModeRules::TimeRunoutWinner({}, GameMode::Timer), -1);
}

TEST(GameModeRules, NextSeatSkipsOfflineSeatsAndTurboEndsWithoutThem) {
    // Seat 2 is offline with 12 moves: the turn passes from 1 to 3, and its missing turns do not
    // keep Turbo going. Every online seat has its 30.
    const auto seats = Seats({{0, 30}, {0, 30}, {0, 12}, {0, 30}}, {true, true, false, true});
    EXPECT_EQ(GameModeRules::NextSeat(seats, 1), 3);
    EXPECT_EQ(GameModeRules::NextSeat(seats, 3), 0);
    EXPECT_EQ(GameModeRules::NextSeat(seats, 0), 1);
    EXPECT_TRUE(GameModeRules::TurboTurnsUsedUp(seats));
    EXPECT_FALSE(GameModeRules::TurboTurnsUsedUp(Seats({{0, 30}, {0, 29}})));
    // With nobody else online the result is empty; the seat that asks is not returned as its own
    // successor.
    EXPECT_FALSE(GameModeRules::NextSeat(Seats({{0, 0}, {0, 0}}, {true, false}), 0));
}

}  // namespace
}  // namespace zt::ludo
