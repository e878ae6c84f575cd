// A server that settles a silent seat's turn, the local line going down and coming back with a replay, and the end
// of time with seats that left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RulesTable.h"
#include "ludo/rules/GameModeRules.h"

namespace zt::ludo {
namespace {

std::vector<int> Positions(const Table& t, int seat) {
    std::vector<int> out;
    for (int id = 0; id < 4; ++id) out.push_back(t.rules.Board().Token(t.rules.Seat(seat).section, id)->index);
    return out;
}

Table SettlingTable(GameMode mode, std::vector<std::uint32_t> script = {0}) {
    Table t(mode, 2, std::move(script));
    t.rules.SetServerSettlesTimeouts(true);
    t.rules.CompleteSetup();
    return t;
}

TEST(SettledTurns, ARemoteSeatIsNeverForcedHereButTheServersTimeoutMovesItsForcedTokenEverywhere) {
    Table t = SettlingTable(GameMode::Timer);  // tokens on their start squares: a roll leaves four choices
    t.rules.Initialize("p1");
    t.rules.OnRelayedDiceClicked("p1", "4");
    ShowEverything(t);
    t.rules.Advance(TTurnTimeout + TRemoteMoveGrace + 30.0);
    ShowEverything(t);
    EXPECT_FALSE(Table::Find(t.log, K::MoveStarted, 1)) << "no client decides a remote seat's move on its own";
    EXPECT_EQ(t.rules.TurnSeat(), 1);

    t.rules.OnTurnTimeout("p1", TurnRoll::Rolled);
    auto events = t.Events();
    const LudoEvent* move = Table::Find(events, K::MoveStarted, 1);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->move->token.id, 0);  // all level: the forced token is the first
    EXPECT_TRUE(Table::Find(events, K::MissCounted, 1));
    t.rules.MoveFinished(1);
    const auto sent = t.Sent();
    EXPECT_EQ(Count(sent, "Turn_Finished2"), 1);
    EXPECT_EQ(Count(sent, "MoveToken"), 0);
    EXPECT_EQ(Positions(t, 1), (std::vector<int>{5, 1, 1, 1}));
}

TEST(SettledTurns, TheLocalSeatDoesNothingWhileTheLineIsDownAndTakesTheServersSettlementFromTheReplay) {
    Table t = SettlingTable(GameMode::Classic);
    t.rules.Initialize("me");
    t.Events();
    t.rules.SetLine(Line::Down);
    EXPECT_FALSE(t.rules.OnLocalDicePressed()) << "a roll now would reach the server late";
    t.rules.Advance(TTurnTimeout + 1.0);  // the timer runs out: its automatic roll waits for the line
    EXPECT_EQ(Count(t.Sent(), "Dice_Clicked"), 0);

    // The replay: the server settled the turn without a roll; then the line is back.
    t.rules.OnTurnTimeout("", TurnRoll::NotRolled);
    t.rules.SetLine(Line::Up);
    t.rules.Advance(0.1);
    const auto sent = t.Sent();
    EXPECT_EQ(Count(sent, "Dice_Clicked"), 0) << "the held roll is dropped: the turn is over";
    EXPECT_EQ(Count(sent, "Turn_Missed"), 0) << "the server counted the miss itself";
    EXPECT_EQ(Count(sent, "Turn_Finished2"), 1);
    EXPECT_EQ(t.rules.Seat(0).Mistries, 1);
    EXPECT_FALSE(t.rules.TurnSeat());
}

TEST(SettledTurns, AHeldAutomaticRollRunsOnceTheLineIsBackIfTheServerDidNotSettleTheTurn) {
    Table t = SettlingTable(GameMode::Classic);
    t.rules.Initialize("me");
    t.rules.SetLine(Line::Down);
    t.rules.Advance(TTurnTimeout + 1.0);
    EXPECT_EQ(Count(t.Sent(), "Dice_Clicked"), 0);
    t.rules.SetLine(Line::Up);
    t.rules.Advance(0.1);
    EXPECT_EQ(Count(t.Sent(), "Dice_Clicked"), 1);
}

TEST(SettledTurns, ALocalRollTheServerNeverGotIsUndoneByItsTimeout) {
    Table t = SettlingTable(GameMode::Timer);
    t.rules.Initialize("me");
    ASSERT_TRUE(t.rules.OnLocalDicePressed());  // written as the line died: the server never had it
    t.rules.SetLine(Line::Down);
    ShowEverything(t);
    ASSERT_TRUE(t.rules.Seat(0).diceRolled);
    t.rules.OnTurnTimeout("", TurnRoll::NotRolled);
    t.rules.SetLine(Line::Up);
    t.rules.Advance(0.1);
    EXPECT_EQ(Positions(t, 0), (std::vector<int>{1, 1, 1, 1})) << "no token moved on a roll that did not count";
    EXPECT_FALSE(t.rules.TurnSeat());
}

TEST(SettledTurns, AReplayOfSeveralTurnsCatchesUpToTheSameBoardAsTheTurnsPlayedOnTime) {
    // p1 rolls a 6 (four choices), moves token 2 out, has its extra turn, rolls a 3 (only token 2 may move) and
    // passes to me. One client sees it on time, the other gets it all at once after its line was down.
    auto play = [](Table& t, bool burst) {
        t.rules.Initialize("p1");
        if (burst) t.rules.SetLine(Line::Down);
        auto step = [&](auto apply) {
            apply();
            if (!burst) ShowEverything(t);
        };
        step([&] { t.rules.OnRelayedDiceClicked("p1", "6"); });
        step([&] { t.rules.OnRelayedMoveToken("p1", "2"); });
        step([&] { t.rules.OnNextTurn("p1"); });
        step([&] { t.rules.OnRelayedDiceClicked("p1", "3"); });
        step([&] { t.rules.OnNextTurn("p1"); });
        if (burst) {
            EXPECT_GT(t.rules.PendingInbox(), 0u);
            t.rules.SetLine(Line::Up);
            ShowEverything(t);
        }
    };
    Table onTime(GameMode::Classic, 2);
    Table replayed(GameMode::Classic, 2);
    for (Table* t : {&onTime, &replayed}) {
        t->rules.SetServerSettlesTimeouts(true);
        t->rules.CompleteSetup();
    }
    play(onTime, false);
    play(replayed, true);
    EXPECT_EQ(replayed.rules.PendingInbox(), 0u);
    EXPECT_EQ(Positions(replayed, 1), (std::vector<int>{0, 0, 4, 0}));
    EXPECT_EQ(Positions(replayed, 1), Positions(onTime, 1));
    EXPECT_EQ(replayed.rules.TurnSeat(), 0);
    EXPECT_EQ(Count(Verdicts(replayed), "Game_Finished"), 0);
    int reports = 0;
    for (const LudoEvent& e : replayed.log) reports += e.kind == K::Send && Wire(e).event == "Turn_Finished2";
    EXPECT_EQ(reports, 2) << "each replayed turn is reported once";
}

TEST(SettledTurns, AfterTheLineIsBackTheLocalSeatWaitsForTheWholeReplayBeforeItActs) {
    // The line dies while p1's move is still shown. Meanwhile the server settles my turn (no roll), p1 plays again
    // and my next turn begins there. The replay comes in before the line is back but waits behind p1's move. The
    // turn that starts here as that move ends is one the replay has already settled: its automatic roll must not
    // go out (the server would count it as the roll of my next turn, whose value would then reach a roll this
    // client no longer waits for, and the two boards would part).
    Table t(GameMode::Turbo, 2, {0});
    t.rules.SetServerSettlesTimeouts(true);
    t.rules.SetServerDice(true);
    t.rules.CompleteSetup();
    t.rules.Initialize("p1");
    t.rules.OnRelayedDiceClicked("p1", "3");
    t.rules.RollFinished(1);
    t.rules.OnRelayedMoveToken("p1", "0");  // shown until MoveFinished below
    t.rules.SetLine(Line::Down);
    t.rules.OnNextTurn("p1");
    t.rules.OnTurnTimeout("", TurnRoll::NotRolled);
    t.rules.OnNextTurn("me");
    t.rules.OnRelayedDiceClicked("p1", "2");
    t.rules.OnRelayedMoveToken("p1", "1");
    t.rules.OnNextTurn("p1");
    t.rules.SetLine(Line::Up);
    t.rules.Advance(0.1);
    t.rules.MoveFinished(1);
    for (int frame = 0; frame < 10; ++frame) {
        ShowEverything(t);
        t.rules.Advance(0.1);
    }
    EXPECT_EQ(t.rules.PendingInbox(), 0u);
    EXPECT_EQ(t.rules.Seat(0).Mistries, 1) << "the settled turn counts as missed";
    EXPECT_EQ(Positions(t, 1), (std::vector<int>{4, 3, 1, 1}));
    ASSERT_EQ(t.rules.TurnSeat(), 0);
    EXPECT_EQ(Count(t.Sent(), "Dice_Clicked"), 0);
    int rolls = 0;
    for (const LudoEvent& e : t.log) rolls += e.kind == K::Send && Wire(e).event == "Dice_Clicked";
    EXPECT_EQ(rolls, 1) << "one roll goes out, for the turn the server is waiting on";

    // The server's value for that roll lands, and my move is the one the server sees.
    t.rules.OnRelayedDiceClicked("me", "4");
    t.rules.RollFinished(0);
    EXPECT_TRUE(t.rules.OnLocalTokenPressed(2));
    ShowEverything(t);
    EXPECT_EQ(Positions(t, 0), (std::vector<int>{1, 1, 5, 1}));
}

// The end-of-time decision with seats that left, as a whole table plays it (the decision itself is in the
// shared rule cases).
TEST(EndOfTime, AFourPlayerTimerGameNamesASeatStillPlayingWhenTheLeaderLeft) {
    Table t(GameMode::Timer, 4);
    t.rules.CompleteSetup();
    t.Place(2, {40, 40, 40, 40});  // p2 is far ahead ...
    t.rules.Initialize("p1");
    t.rules.OnPlayerDisconnected("p2");  // ... and leaves
    for (int second = 0; second < 430; ++second) t.rules.Advance(1.0);
    t.Events();
    const auto verdicts = Verdicts(t);
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_EQ(verdicts[0].Field("reason"), "time_runout");
    EXPECT_NE(verdicts[0].Field("playerId"), "p2");
}

}  // namespace
}  // namespace zt::ludo
