// A server that keeps its own board: reading its verdict and board, a timed game that ends on the server's board,
// and a local move the server never counted, given up for the server's board of that turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RulesTable.h"
#include "ludo/rules/ServerVerdict.h"

namespace zt::ludo {
namespace {

std::array<int, 4> Positions(const Table& t, int seat) {
    std::array<int, 4> out{};
    for (int id = 0; id < 4; ++id) out[id] = t.rules.Board().Token(t.rules.Seat(seat).section, id)->index;
    return out;
}

TEST(ServerVerdict, ReadsTheBoardOrderAndPointsAndDropsWhatIsMalformed) {
    const auto board = ServerVerdict::ParseBoard("u1:0,12,57,52;u2:1,1,1,1");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->at("u1"), (std::array<int, 4>{0, 12, 57, 52}));
    EXPECT_EQ(board->at("u2"), (std::array<int, 4>{1, 1, 1, 1}));
    for (const char* bad : {"", "u1:0,1,2", "u1:0,1,2,3,4", "u1:0,1,2,58", "u1:0,1,-1,2", "u1:0,1,2,x", ":0,1,2,3",
                            "u1:0,1,2,3;u1:0,0,0,0", "u1:0,1,2,3;", "u1 0,1,2,3"}) {
        EXPECT_FALSE(ServerVerdict::ParseBoard(bad)) << '"' << bad << '"';
    }

    const ServerVerdict tie = ServerVerdict::Read("u2", "time_runout", "u2,u1", "63,63", "");
    EXPECT_EQ(tie.order, (std::vector<std::string>{"u2", "u1"}));
    EXPECT_EQ(tie.PointsOf("u1"), 63);
    EXPECT_TRUE(tie.Tie());
    EXPECT_FALSE(tie.board);
    EXPECT_FALSE(ServerVerdict::Read("u2", "time_runout", "u2,u1", "66,63", "").Tie());
    // Points that do not match the order, an order naming a player twice, an older server's bare verdict.
    EXPECT_TRUE(ServerVerdict::Read("u2", "won", "u2,u1", "63", "").points.empty());
    EXPECT_TRUE(ServerVerdict::Read("u2", "won", "u2,u2", "1,2", "").order.empty());
    const ServerVerdict older = ServerVerdict::Read("u2", "won", "", "", "");
    EXPECT_TRUE(older.order.empty());
    EXPECT_FALSE(older.PointsOf("u2"));
}

TEST(ServerBoard, ATimedGameEndsOnTheServersBoardAClassicOneAndAnOlderServerKeepThisOne) {
    struct Case {
        GameMode mode;
        const char* board;
        bool adopted;
    };
    for (const Case c :
         {Case{GameMode::Timer, "me:1,1,1,1;p1:4,1,1,1", true}, Case{GameMode::Turbo, "me:1,1,1,1;p1:4,1,1,1", true},
          Case{GameMode::Timer, "", false}, Case{GameMode::Timer, "me:1,1,1;p1:4,1,1,1", false},
          Case{GameMode::Classic, "me:0,0,0,0;p1:6,0,0,0", false}}) {
        SCOPED_TRACE(std::string(TableSetup::GameModeName(c.mode)) + " board \"" + c.board + "\"");
        Table t(c.mode, 2);
        t.rules.CompleteSetup();
        t.rules.Initialize("me");
        t.Events();
        const auto before = Positions(t, 1);
        // The server counted a move of p1's that never reached this table before the end.
        t.rules.OnGameFinished(ServerVerdict::Read("p1", "time_runout", "p1,me", "3,0", c.board));
        const auto events = t.Events();
        EXPECT_EQ(t.rules.Verdict().order, (std::vector<std::string>{"p1", "me"}));
        EXPECT_TRUE(Table::Find(events, K::GameEnded));
        EXPECT_EQ(Table::Find(events, K::BoardAdopted) != nullptr, c.adopted);
        if (c.adopted) {
            EXPECT_EQ(Positions(t, 1), (std::array<int, 4>{4, 1, 1, 1}));
            const LudoEvent* points = Table::Find(events, K::PointsChanged, 1);
            ASSERT_TRUE(points);
            EXPECT_EQ(points->value, 3);
        } else {
            EXPECT_EQ(Positions(t, 1), before);
        }
    }
}

TEST(ServerBoard, ALocalMoveTheServerNeverCountedGivesWayToTheServersBoardForThatTurn) {
    Table t(GameMode::Timer, 2, {3});  // every token on its start square: a roll leaves four choices
    t.rules.SetServerSettlesTimeouts(true);
    t.rules.CompleteSetup();
    t.rules.Initialize("me");
    t.Events();
    ASSERT_TRUE(t.rules.OnLocalDicePressed());
    ShowEverything(t);
    ASSERT_TRUE(t.rules.OnLocalTokenPressed(2));  // its MoveToken is lost in the cut
    ShowEverything(t);
    const int roll = t.rules.Seat(0).dice.LastValue().value_or(0);
    ASSERT_GT(roll, 0);
    ASSERT_EQ(Positions(t, 0)[2], 1 + roll);

    // The replay: the server's clock settled the turn and moved token 0 instead.
    const std::string board = "me:" + std::to_string(1 + roll) + ",1,1,1;p1:1,1,1,1";
    LogCapture logs;
    t.rules.OnTurnTimeout("me", TurnRoll::Rolled, "0", board);
    const auto events = t.Events();
    EXPECT_TRUE(Table::Find(events, K::BoardAdopted));
    EXPECT_EQ(Positions(t, 0), (std::array<int, 4>{1 + roll, 1, 1, 1}));
    EXPECT_EQ(t.rules.Seat(0).Mistries, 1) << "the server counted the turn as missed";
    EXPECT_TRUE(logs.Contains("taking the server's board"));
    EXPECT_EQ(Count(t.Sent(), "MoveToken"), 0);

    // The next turn goes on from the server's board.
    t.rules.OnNextTurn("me");
    EXPECT_EQ(t.rules.TurnSeat(), 1);
}

TEST(ServerBoard, TheTokenTheServerMovedIsTheForcedMoveAndAMatchingBoardChangesNothing) {
    Table t(GameMode::Timer, 2);
    t.rules.SetServerSettlesTimeouts(true);
    t.rules.CompleteSetup();
    t.rules.Initialize("p1");
    t.rules.OnRelayedDiceClicked("p1", "4");
    ShowEverything(t);
    t.rules.OnTurnTimeout("p1", TurnRoll::Rolled, "3", "me:1,1,1,1;p1:1,1,1,5");
    const auto events = t.Events();
    const LudoEvent* move = Table::Find(events, K::MoveStarted, 1);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->move->token.id, 3) << "the server's token, not the first of the level ones";
    EXPECT_FALSE(Table::Find(events, K::BoardAdopted));
    EXPECT_EQ(Positions(t, 1), (std::array<int, 4>{1, 1, 1, 5}));
    EXPECT_EQ(t.rules.Seat(1).Mistries, 1);
}

}  // namespace
}  // namespace zt::ludo
