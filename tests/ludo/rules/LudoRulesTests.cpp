/*
 * Drives the rules engine through whole turns as its surroundings would: presses by the local
 * player, relayed messages of other players, server turn changes, reports that an animation has
 * ended, and passing time. A turn runs from the roll through RollFinished, the choice of a token
 * and MoveFinished to a Turn_Finished2 message; OnNextTurn, which names the player whose turn is
 * over, then starts the next one. The tests read back events and outgoing messages, collected
 * since the previous read, and inspect the seats and the board. Seat 0 is the local player "me";
 * at a table of two, seat 1 plays section 2.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "RulesTable.h"
#include "ludo/rules/GameModeRules.h"
#include "ludo/rules/LudoRules.h"
#include "ludo/rules/TableSetup.h"
#include "platform/log/Log.h"
#include "platform/random/ScriptedRandom.h"

namespace zt::ludo {
namespace {

TEST(LudoRules, ClassicSixFromTheBaseMovesTheChosenTokenAndGivesOneExtraTurn) {
    Table t(GameMode::Classic, 2, {1});  // PreOpening {5, 6}: entry 1 is 6
    t.rules.CompleteSetup();
    ASSERT_TRUE(t.rules.Initialize("me"));
    auto events = t.Events();
    ASSERT_TRUE(Table::Find(events, K::TurnStarted, 0));
    // The odds are chosen when the turn starts; with all four tokens in the base they are
    // PreOpening.
    EXPECT_EQ(t.rules.Seat(0).Odds, DiceOdds::PreOpening);

    ASSERT_TRUE(t.rules.OnLocalDicePressed());
    EXPECT_FALSE(t.rules.OnLocalDicePressed());  // a second press while rolling sends nothing
    auto sent = t.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].event, "Dice_Clicked");
    // The value goes out on the press itself, before this client has finished showing the roll.
    EXPECT_EQ(sent[0].fields, (std::vector<std::pair<std::string, std::string>>{{"playerId", "me"}, {"value", "6"}}));

    // Tokens can be chosen only after the scene reports that the dice have stopped; a 6 makes all
    // four base tokens legal.
    t.rules.RollFinished(0);
    events = t.Events();
    const LudoEvent* activated = Table::Find(events, K::TokensActivated, 0);
    ASSERT_TRUE(activated);
    EXPECT_EQ(activated->tokens, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(Table::Find(events, K::TimerStarted, 0));  // the second period: choose a token
    EXPECT_FALSE(t.rules.OnLocalDicePressed());

    ASSERT_TRUE(t.rules.OnLocalTokenPressed(2));
    EXPECT_FALSE(t.rules.OnLocalTokenPressed(1));  // one move per turn
    events = t.Events();
    const LudoEvent* move = Table::Find(events, K::MoveStarted, 0);
    ASSERT_TRUE(move && move->move);
    EXPECT_EQ(move->move->steps, std::vector<int>{1});
    // The extra turn is noted as soon as the move starts, but it is not used until the next
    // OnNextTurn.
    EXPECT_TRUE(t.rules.Seat(0).ExtraTurn);
    ASSERT_TRUE(Table::Find(events, K::Send));
    EXPECT_EQ(Wire(*Table::Find(events, K::Send)).Field("tokenId"), "2");

    // The turn is reported finished when the token has landed. The seat goes to Waiting even with
    // an extra turn due, because the server has to answer first.
    t.rules.MoveFinished(0);
    EXPECT_EQ(Table::Names(t.Sent()), std::vector<std::string>{"Turn_Finished2"});
    EXPECT_EQ(t.rules.Seat(0).currentState, LudoPlayerState::Waiting);

    // The extra turn brings the turn back to the same seat and clears the flag, so it cannot be
    // used twice. The seat's count of turns rises to 2, so an extra roll counts as a turn of its
    // own.
    t.rules.OnNextTurn("me");
    events = t.Events();
    EXPECT_TRUE(Table::Find(events, K::ExtraRoll, 0));
    EXPECT_TRUE(Table::Find(events, K::TurnStarted, 0));
    EXPECT_FALSE(t.rules.Seat(0).ExtraTurn);
    EXPECT_EQ(t.rules.Seat(0).moves, 2);
}

TEST(LudoRules, SingleLegalTokenMovesByItselfWithoutAMessageAndNoLegalTokenEndsTheTurn) {
    Table t(GameMode::Classic, 2, {1});  // 6
    t.Place(0, {20, 0, 0, 0});           // Standard odds: index 5 of {1..6} is 6
    // A token on the path switches the odds to Standard, where the constructor's answer 1 would
    // give a 2; the script is replaced before the first draw to get a 6.
    t.random = ScriptedRandom({5});
    t.rules.CompleteSetup();
    t.rules.Initialize("me");
    t.rules.OnLocalDicePressed();
    t.rules.RollFinished(0);
    auto sent = t.Sent();  // only the roll: 4 legal tokens on a 6, so a choice
    ASSERT_EQ(Table::Names(sent), std::vector<std::string>{"Dice_Clicked"});

    // On a 5 the base tokens must stay, which leaves token 0 as the one legal token. It goes from
    // 20 to 25 without a press.
    Table u(GameMode::Classic, 2, {4});  // Standard {1..6}: 5
    u.Place(0, {20, 0, 0, 0});
    u.rules.CompleteSetup();
    u.rules.Initialize("me");
    u.rules.OnLocalDicePressed();
    u.rules.RollFinished(0);
    auto events = u.Events();
    const LudoEvent* move = Table::Find(events, K::MoveStarted, 0);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->move->toIndex, 25);
    // A move that follows from the roll alone is not sent; a MoveToken message is for a choice
    // among several tokens.
    for (const LudoEvent& e : events) EXPECT_NE(Wire(e).event, "MoveToken");

    Table w(GameMode::Classic, 2, {0});  // PreOpening: 5, nothing may leave the base
    w.rules.CompleteSetup();
    w.rules.Initialize("me");
    w.rules.OnLocalDicePressed();
    w.rules.RollFinished(0);
    events = w.Events();
    EXPECT_FALSE(Table::Find(events, K::MoveStarted));
    EXPECT_TRUE(Table::Find(events, K::TurnEnded, 0));
    EXPECT_FALSE(w.rules.Seat(0).ExtraTurn);
    // The first message is the roll and the last event is the turn report: with no legal token the
    // turn ends at RollFinished, without waiting for a MoveFinished.
    EXPECT_EQ(Table::Names({Wire(*Table::Find(events, K::Send, -1))}), std::vector<std::string>{"Dice_Clicked"});
    EXPECT_EQ(Wire(events.back()).event, "Turn_Finished2");
}

TEST(LudoRules, IdleLocalPlayerIsRolledForThenMovedForWithAMissedTurn) {
    Table t(GameMode::Classic, 2, {2});  // Standard: 3
    // Two tokens that can both move by 3 leave a real choice, so the second period has something
    // to wait for.
    t.Place(0, {10, 20, 0, 0});
    t.rules.CompleteSetup();
    t.rules.Initialize("me");
    t.Events();

    t.rules.Advance(12.0);
    EXPECT_FALSE(Table::Find(t.Events(), K::TimerWarning));
    t.rules.Advance(0.15);
    EXPECT_TRUE(Table::Find(t.Events(), K::TimerWarning, 0));  // about 12 s into the period
    // The steps 12.0, 0.15 and 2.85 add up to the 15 seconds of the period, at which the roll is
    // made for the player.
    t.rules.Advance(2.85);
    auto sent = t.Sent();
    ASSERT_EQ(Table::Names(sent), std::vector<std::string>{"Dice_Clicked"});  // not rolling costs nothing
    EXPECT_EQ(t.rules.Seat(0).Mistries, 0);

    t.rules.RollFinished(0);
    t.Events();
    // The choosing period is again 15 seconds, counted from RollFinished: nothing happens at 14.95
    // and the move is forced at 15.0.
    t.rules.Advance(14.95);
    EXPECT_TRUE(t.Sent().empty());
    t.rules.Advance(0.05);
    auto events = t.Events();
    const LudoEvent* move = Table::Find(events, K::MoveStarted, 0);
    ASSERT_TRUE(move);
    // Token 1 at 20 is ahead of token 0 at 10.
    EXPECT_EQ(move->move->token.id, 1);  // the most advanced legal token
    const LudoEvent* missed = Table::Find(events, K::MissCounted, 0);
    ASSERT_TRUE(missed);
    EXPECT_EQ(missed->value, 1);
    std::vector<std::string> names;
    for (const auto& e : events) {
        if (e.kind == K::Send) names.push_back(Wire(e).event);
    }
    // Unlike a single legal token, a token forced out of several is sent, since the roll alone
    // does not tell the other clients which one moved. The miss follows the move.
    EXPECT_EQ(names, (std::vector<std::string>{"MoveToken", "Turn_Missed"}));
}

TEST(LudoRules, ThirdMissSendsMisstryBeforeTurnFinished) {
    Table t(GameMode::Classic, 2, {2});  // Standard: 3 every time
    // Both tokens on the path can move in every round, so the choosing period opens each time and
    // can run out.
    t.Place(0, {2, 3, 0, 0});
    t.rules.CompleteSetup();
    t.rules.Initialize("me");
    for (int round = 0; round < 3; ++round) {
        // The first 15 seconds end in an automatic roll, which is free; the second 15 end in a
        // forced move, which counts as the miss.
        t.rules.Advance(15.0);
        t.rules.RollFinished(0);
        t.rules.Advance(15.0);
        auto sent = t.Sent();
        EXPECT_EQ(sent.back().event, "Turn_Missed");
        // Misses are judged at the end of the turn, so the third one brings its verdict here and
        // not when it is counted.
        t.rules.MoveFinished(0);
        sent = t.Sent();
        if (round < 2) {
            EXPECT_EQ(Table::Names(sent), std::vector<std::string>{"Turn_Finished2"});
        } else {
            // The order matters to this test: the verdict has to go out before the message that
            // lets the turn pass on.
            ASSERT_EQ(Table::Names(sent), (std::vector<std::string>{"Game_Finished", "Turn_Finished2"}));
            EXPECT_EQ(sent[0].Field("playerId"), "me");
            EXPECT_EQ(sent[0].Field("reason"), "misstry");
        }
        t.rules.OnNextTurn("me");
        // The opponent has everything in the base, so a 5 ends its turn at RollFinished and the
        // next OnNextTurn leads back to "me".
        t.rules.OnRelayedDiceClicked("p1", "5");
        t.rules.RollFinished(1);
        // Discards the messages of the opponent's turn, so that the checks of the next round see
        // the local player's alone.
        t.Sent();
        t.rules.OnNextTurn("p1");
    }
    EXPECT_EQ(t.rules.Seat(0).Mistries, 3);
}

TEST(LudoRules, RelayedMissesOfARemotePlayerAreCountedAndJudged) {
    Table t(GameMode::Classic, 2, {0});
    t.rules.CompleteSetup();
    t.rules.Initialize("p1");
    for (int i = 0; i < 3; ++i) t.rules.OnTurnMissed("p1");
    t.rules.OnTurnMissed("me");  // the local player's misses are counted by the local timer only
    // An id that belongs to no seat must change no counter.
    t.rules.OnTurnMissed("stranger");
    EXPECT_EQ(t.rules.Seat(1).Mistries, 3);
    EXPECT_EQ(t.rules.Seat(0).Mistries, 0);
    t.Sent();
    // Three misses are already counted, but the verdict waits for the end of a turn. A 5 with
    // every token in the base ends it at once, so verdict and turn report come together.
    t.rules.OnRelayedDiceClicked("p1", "5");
    t.rules.RollFinished(1);
    const auto sent = t.Sent();
    ASSERT_EQ(Table::Names(sent), (std::vector<std::string>{"Game_Finished", "Turn_Finished2"}));
    EXPECT_EQ(sent[0].Field("playerId"), "p1");
    EXPECT_EQ(sent[0].Field("reason"), "misstry");
    EXPECT_EQ(sent[1].Field("playerId"), "p1");
}

TEST(LudoRules, AllFourHomeIsJudgedWon) {
    Table t(GameMode::Classic, 2, {1});  // Standard: 2
    t.rules.CompleteSetup();
    for (int id = 0; id < 3; ++id) {
        // Being placed on the home tile is not enough to finish a token. It is put on 51 and
        // brought in by a legal 6, since 51 + 6 = 57, which takes it out of play.
        t.rules.MutableBoard().MoveTokenForce(0, id, 51);
        ASSERT_TRUE(t.rules.MutableBoard().MoveToken(0, id, 6, GameMode::Classic).reachedHome);
    }
    // The last token needs exactly 2 from 55. It is placed before Initialize because the odds are
    // chosen at the start of the turn, and with the rest home and this one in the home column they
    // are NearClosing.
    t.rules.MutableBoard().MoveTokenForce(0, 3, 55);
    t.rules.Initialize("me");
    EXPECT_EQ(t.rules.Seat(0).Odds, DiceOdds::NearClosing);  // {1, 2, 3}: entry 1 is 2
    t.rules.OnLocalDicePressed();
    t.rules.RollFinished(0);  // the only legal token moves by itself
    t.rules.MoveFinished(0);
    const auto sent = t.Sent();
    // No MoveToken appears, as the last move was the only one possible, and the win is announced
    // before the turn is reported finished.
    ASSERT_EQ(Table::Names(sent), (std::vector<std::string>{"Dice_Clicked", "Game_Finished", "Turn_Finished2"}));
    EXPECT_EQ(sent[1].Field("playerId"), "me");
    EXPECT_EQ(sent[1].Field("reason"), "won");
}

TEST(LudoRules, CapturedTokenIsInItsBaseWhileTheCaptureIsStillShown) {
    Table t(GameMode::Classic, 2, {3});  // Standard: 4
    // A 4 takes token 0 from 26 to 30, the square where the opponent stands. Token 1 can move as
    // well, so the capture needs a press.
    t.Place(0, {26, 10, 0, 0});
    t.Place(1, {4, 0, 0, 0});  // section 2's tile 4 is section 0's tile 30
    t.rules.CompleteSetup();
    t.rules.Initialize("me");
    t.rules.OnLocalDicePressed();
    t.rules.RollFinished(0);
    ASSERT_TRUE(t.rules.OnLocalTokenPressed(0));
    const auto events = t.Events();
    const LudoEvent* move = Table::Find(events, K::MoveStarted, 0);
    ASSERT_TRUE(move && move->move->capture);
    // The move is still being animated: the rules already have the captured token back in its base, so the
    // odds and legal moves of its owner are those of a player with everything in the base.
    EXPECT_EQ(t.rules.Board().Token(2, 0)->index, 0);
    // With token 0 back in the base none of the four can move on a 5; had it stayed on tile 4 it
    // would be listed here.
    EXPECT_EQ(t.rules.Board().LegalTokens(2, 5), std::vector<int>{});
    // The roll was a 4, so the extra turn comes from the capture alone.
    EXPECT_TRUE(t.rules.Seat(0).ExtraTurn);
}

TEST(LudoRules, NextTurnWaitsForTheMoveOnScreenAndRelaysBehindItAreKept) {
    Table t(GameMode::Classic, 2, {3});  // Standard: 4
    t.Place(0, {10, 20, 0, 0});
    t.Place(1, {10, 0, 0, 0});
    t.rules.CompleteSetup();
    t.rules.Initialize("me");
    t.rules.OnLocalDicePressed();
    t.rules.RollFinished(0);
    t.rules.OnLocalTokenPressed(0);  // now animating on this client
    // The server is ahead: it already passed the turn and relays the opponent's roll and move.
    t.rules.OnNextTurn("me");
    t.rules.OnRelayedDiceClicked("p1", "4");
    t.rules.OnRelayedMoveToken("p1", "0");
    EXPECT_EQ(t.rules.TurnSeat(), 0);  // still the local turn until the move has landed
    // The turn change, the roll and the move are all held, in the order of their arrival.
    EXPECT_EQ(t.rules.PendingInbox(), 3u);
    t.Events();

    // Landing releases the inbox step by step: the turn passes and the roll starts, but the move
    // stays behind it until that roll has been shown.
    t.rules.MoveFinished(0);
    EXPECT_EQ(t.rules.TurnSeat(), 1);
    EXPECT_TRUE(t.rules.Seat(1).diceRolled);
    auto events = t.Events();
    const LudoEvent* roll = Table::Find(events, K::RollStarted, 1);
    ASSERT_TRUE(roll);
    EXPECT_EQ(roll->value, 4);
    t.rules.RollFinished(1);  // the kept move is applied once the roll is shown
    events = t.Events();
    const LudoEvent* move = Table::Find(events, K::MoveStarted, 1);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->move->token.id, 0);
    // An entry left here would be applied in some later turn.
    EXPECT_EQ(t.rules.PendingInbox(), 0u);
}

TEST(LudoRules, TimerAtZeroStartsNoNewTurnEvenForAnExtraTurnAndSendsItsVerdictOnce) {
    Table t(GameMode::Timer, 2, {5});  // Standard: 6
    t.rules.CompleteSetup();
    t.rules.Initialize("me");
    t.rules.OnLocalDicePressed();
    t.rules.RollFinished(0);
    ASSERT_TRUE(t.rules.OnLocalTokenPressed(0));  // a 6: extra turn; the token is still jumping
    // A Timer match lasts 300 seconds, so this one step uses up the whole clock while the token is
    // still in the air.
    t.rules.Advance(300.0);                       // time runs out and every seat's turn is ended
    // The seat's turn is over although its move has not been reported finished; the two are
    // tracked separately.
    ASSERT_EQ(t.rules.Seat(0).currentState, LudoPlayerState::Waiting);
    EXPECT_TRUE(t.rules.TimeIsUp());
    t.rules.OnNextTurn("me");
    EXPECT_FALSE(t.rules.TurnSeat());  // the new turn must not start under the running move
    t.rules.MoveFinished(0);
    // The token has landed and the seat is still owed an extra turn, so the clock at zero is what
    // holds the new turn back.
    t.rules.OnNextTurn("me");
    t.rules.Advance(60.0);
    EXPECT_FALSE(t.rules.TurnSeat()) << "no turn starts once the clock is at zero";
    EXPECT_FALSE(t.rules.OnLocalDicePressed());
    t.Events();
    // The turn change and the further 60 seconds after the end must not send the verdict again.
    EXPECT_EQ(Verdicts(t).size(), 1u);
    EXPECT_EQ(Verdicts(t)[0].Field("reason"), "time_runout");
}

TEST(LudoRules, RelaysBeforeTheMatchStartsHereAreAppliedAtTheStart) {
    Table t(GameMode::Turbo, 2);
    t.rules.CompleteSetup();
    t.rules.OnRelayedDiceClicked("p1", "3");
    // No turn is open yet, so the roll is held; Initialize opens p1's turn and then applies it.
    EXPECT_EQ(t.rules.PendingInbox(), 1u);
    t.rules.Initialize("p1");
    const auto events = t.Events();
    const LudoEvent* roll = Table::Find(events, K::RollStarted, 1);
    ASSERT_TRUE(roll);
    EXPECT_EQ(roll->value, 3);
}

TEST(LudoRules, RelayValidation) {
    struct Case {
        const char* name;
        GameMode mode;
        std::vector<std::pair<std::string, std::string>> rolls;  // (playerId, value) relayed in order
        bool finishRoll;
        std::vector<std::pair<std::string, std::string>> moves;
        std::vector<int> rolled;  // values shown on p1's dice
        int movedToken;           // -1: none
    };
    // In Classic mode p1 stands on 10 and 20 with two tokens in the base, so a 4 allows tokens 0
    // and 1 and refuses 2 and 3. Turbo accepts 1 to 5 and the other mode here 1 to 6. Refused
    // input must leave the dice history and the board as they were.
    const Case cases[] = {
        {"roll and move", GameMode::Classic, {{"p1", "4"}}, true, {{"p1", "1"}}, {4}, 1},
        {"value zero", GameMode::Classic, {{"p1", "0"}}, true, {}, {}, -1},
        {"value seven", GameMode::Classic, {{"p1", "7"}}, true, {}, {}, -1},
        {"six in turbo", GameMode::Turbo, {{"p1", "6"}}, true, {}, {}, -1},
        {"five in turbo", GameMode::Turbo, {{"p1", "5"}}, true, {}, {5}, -1},
        {"not a number", GameMode::Classic, {{"p1", "four"}}, true, {}, {}, -1},
        {"decimal", GameMode::Classic, {{"p1", "4.0"}}, true, {}, {}, -1},
        {"empty", GameMode::Classic, {{"p1", ""}}, true, {}, {}, -1},
        {"second roll in one turn", GameMode::Classic, {{"p1", "4"}, {"p1", "2"}}, true, {}, {4}, -1},
        {"roll of a seat not playing", GameMode::Classic, {{"me", "4"}, {"p9", "4"}}, true, {}, {}, -1},
        {"move before the roll", GameMode::Classic, {}, false, {{"p1", "1"}}, {}, -1},
        {"move of a token that may not move", GameMode::Classic, {{"p1", "4"}}, true, {{"p1", "3"}}, {4}, -1},
        {"token out of range", GameMode::Classic, {{"p1", "4"}}, true, {{"p1", "4"}, {"p1", "-1"}}, {4}, -1},
        {"move twice", GameMode::Classic, {{"p1", "4"}}, true, {{"p1", "0"}, {"p1", "1"}}, {4}, 0},
        {"move while the roll is shown", GameMode::Classic, {{"p1", "4"}}, false, {{"p1", "1"}}, {4}, 1},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so that a warning from an earlier case cannot satisfy the
        // check below.
        LogCapture logs;
        Table t(c.mode, 2);
        t.rules.CompleteSetup();
        // p1 has two tokens on the path so that a roll leaves a choice; tokens 2 and 3 stay in the base (Classic).
        if (c.mode == GameMode::Classic) t.Place(1, {10, 20, 0, 0});
        t.rules.Initialize("p1");
        for (const auto& [player, value] : c.rolls) t.rules.OnRelayedDiceClicked(player, value);
        // These moves arrive before RollFinished: one is held until the roll has been shown, but
        // without any roll there is nothing to hold it for and it is dropped.
        if (!c.finishRoll) {
            for (const auto& [player, token] : c.moves) t.rules.OnRelayedMoveToken(player, token);
        }
        // A refused roll does not start the dice, so there is no end to report. For an accepted
        // one this call also releases a move that was held.
        if (t.rules.Seat(1).diceBusy) t.rules.RollFinished(1);
        if (c.finishRoll) {
            for (const auto& [player, token] : c.moves) t.rules.OnRelayedMoveToken(player, token);
        }
        // Accepted values are recorded in the seat's own history, which makes it the evidence of
        // what got through.
        EXPECT_EQ(t.rules.Seat(1).dice.diceRollVals, c.rolled) << c.name;
        std::vector<int> moved;
        for (const LudoEvent& e : t.Events()) {
            if (e.kind == K::MoveStarted) moved.push_back(e.move->token.id);
        }
        if (c.movedToken < 0) {
            EXPECT_TRUE(moved.empty()) << c.name;
        } else {
            EXPECT_EQ(moved, std::vector<int>{c.movedToken}) << c.name;
        }
        // Something was dropped if fewer values were recorded than relayed, or if more moves were
        // relayed than played. In "move twice" two moves were sent and one played, so 2 - 1 leaves
        // one dropped. A case with a moved token lists at least one move, so the unsigned
        // subtraction cannot wrap.
        const bool anythingDropped =
            c.rolled.size() != c.rolls.size() || (c.movedToken < 0 ? c.moves.size() : c.moves.size() - 1) > 0;
        // The name is turned into a std::string because comparing two char pointers would compare
        // addresses and not text.
        if (anythingDropped && std::string(c.name) != "roll of a seat not playing") {
            EXPECT_GT(logs.Warnings() + logs.Errors(), 0) << c.name << ": a dropped relay must be logged";
        }
    }
}

// A remote seat's choosing period runs out here; its own client forces a token and relays it at the same moment, but
// the relay may arrive later than this client's timer. The relayed choice is awaited for a grace before this client
// forces the move itself, so a choice made at the last moment on the roller's client is the one played here too.
TEST(LudoRules, RemoteSeatsRunoutWaitsAGraceForTheRelayedMoveBeforeForcingIt) {
    struct Case {
        const char* name;
        double relayAfter;  // seconds after the runout; negative: never
        int relayedToken;
        int movedToken;  // the token that moves on this client
    };
    const Case cases[] = {
        {"last-moment choice arrives within the grace", 2.0, 0, 0},
        {"forced choice arrives within the grace", 3.5, 1, 1},
        {"nothing arrives: the forced token moves after the grace", -1.0, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t(GameMode::Classic, 2);
        // On a 6 token 0 would reach 16 and token 1 would reach 30. Token 1 is the more advanced
        // and so the one that is forced; a move of token 0 therefore proves that the relayed
        // choice was used.
        t.Place(1, {10, 24, 0, 0});
        t.rules.CompleteSetup();
        t.rules.Initialize("p1");
        t.rules.OnRelayedDiceClicked("p1", "6");
        t.rules.RollFinished(1);
        t.rules.Advance(15.0);  // p1's choosing period runs out on this client
        auto events = t.Events();
        // Running out of time opens the grace and does nothing else yet. A local seat would be
        // moved at this point.
        EXPECT_FALSE(Table::Find(events, K::MoveStarted));
        EXPECT_FALSE(Table::Find(events, K::MissCounted));  // remote misses come from the server
        if (c.relayAfter >= 0) {
            t.rules.Advance(c.relayAfter);
            t.rules.OnRelayedMoveToken("p1", std::to_string(c.relayedToken));
        } else {
            // Half a second before the end of the grace nothing has moved; one more second passes
            // the end and forces the token.
            t.rules.Advance(TRemoteMoveGrace - 0.5);
            EXPECT_FALSE(Table::Find(t.Events(), K::MoveStarted));
            t.rules.Advance(1.0);
        }
        events = t.Events();
        const LudoEvent* move = Table::Find(events, K::MoveStarted, 1);
        ASSERT_TRUE(move);
        EXPECT_EQ(move->move->token.id, c.movedToken);
        // If the relayed move left the grace running, it would run out here and force another
        // token.
        t.rules.Advance(10.0);  // the grace, if any, is over and never moves a second time
        t.rules.MoveFinished(1);
        t.rules.OnRelayedMoveToken("p1", "1");  // a later relay for the finished turn is dropped
        EXPECT_FALSE(Table::Find(t.Events(), K::MoveStarted));
        // One move of 6 and no more: 10 + 6 = 16 for token 0, or 24 + 6 = 30 for token 1.
        EXPECT_EQ(t.rules.Board().Token(2, c.movedToken)->index, c.movedToken == 0 ? 16 : 30);
    }
}

TEST(LudoRules, TurboLocalTurnRollsFromTheDrawerAtOnce) {
    Table t(GameMode::Turbo, 2, {0});  // the all-zero shuffle: a fixed drawer
    t.rules.CompleteSetup();
    // The values are copied after CompleteSetup, by which time the drawer has been filled, and
    // before the first turn uses one.
    const std::vector<int> drawer = t.rules.Drawer().Values();
    for (int s : {0, 2}) {
        // Turbo tokens begin on their start square, index 1, so no 6 is needed to bring them into
        // play.
        for (int id = 0; id < 4; ++id) EXPECT_EQ(t.rules.Board().Token(s, id)->index, 1);
    }
    // Starting the turn is enough in Turbo: the first drawer value is sent without a press.
    t.rules.Initialize("me");
    auto sent = t.Sent();
    ASSERT_EQ(Table::Names(sent), std::vector<std::string>{"Dice_Clicked"});
    EXPECT_EQ(sent[0].Field("value"), std::to_string(drawer[0]));
    t.rules.RollFinished(0);
    // All four tokens share the start square and can move, so a token still has to be chosen.
    t.rules.OnLocalTokenPressed(0);
    t.rules.MoveFinished(0);
    EXPECT_EQ(t.rules.Drawer().currentMove, 1);
    // The turn was already finished by MoveFinished. Advancing again here would skip a drawer
    // value and cost the player a turn.
    t.rules.OnNextTurn("me");  // FinishPlayerTurn runs again: the drawer advances only once per turn
    EXPECT_EQ(t.rules.Drawer().currentMove, 1);
}

TEST(LudoRules, TurboEndsAfterThirtyTurnsEachWithTheWinnerByPointsAndTurnsLeft) {
    Table t(GameMode::Turbo, 2, {7, 3, 11, 2, 5});
    t.rules.CompleteSetup();
    t.rules.Initialize("me");
    // Two seats with thirty turns each need 60 rounds at most; the limit of 200 stops the test
    // from hanging if no verdict comes.
    for (int turn = 0; turn < 200 && Verdicts(t).empty(); ++turn) ASSERT_TRUE(PlayCurrentTurn(t)) << turn;
    const auto verdicts = Verdicts(t);
    ASSERT_FALSE(verdicts.empty());
    EXPECT_EQ(verdicts[0].Field("reason"), "time_runout");
    EXPECT_EQ(t.rules.Seat(0).moves, 30);
    EXPECT_EQ(t.rules.Seat(1).moves, 30);
    EXPECT_EQ(t.rules.Drawer().GetRemainingMoves(), 0);
    // The decision counts the board as it stands after the last turn.
    for (int seat = 0; seat < 2; ++seat) {
        // Recomputing the points from the board shows that the last move was counted before the
        // winner was chosen.
        EXPECT_EQ(t.rules.Seat(seat).points, t.rules.Board().CalculatePoints(t.rules.Seat(seat).section));
    }
    // The expected winner comes from the shared mode rules, so this checks that the verdict names
    // the right seat's player and not the scoring itself.
    const int winner = GameModeRules::TimeRunoutWinner(t.rules.Seats(), GameMode::Turbo);
    EXPECT_EQ(verdicts[0].Field("playerId"), t.rules.Seat(winner).id);
}

TEST(LudoRules, TurboSeatWithItsTurnsUsedIsSkippedAtOnce) {
    Table t(GameMode::Turbo, 2, {0});
    t.rules.CompleteSetup();
    t.rules.Initialize("me");
    // Plays on until "me" has used its thirty turns and p1 is to move. The checks after the loop
    // make sure that it did not stop at its limit.
    for (int turn = 0; turn < 200 && !(t.rules.Seat(0).moves == 30 && t.rules.TurnSeat() == 1); ++turn) {
        ASSERT_TRUE(PlayCurrentTurn(t));
    }
    ASSERT_EQ(t.rules.Seat(0).moves, 30);
    ASSERT_EQ(t.rules.TurnSeat(), 1);
    t.rules.OnRelayedDiceClicked("p1", "1");
    t.rules.RollFinished(1);
    // A relayed choice is needed only when several tokens can move; a single one has already
    // started by itself.
    if (t.rules.Seat(1).activeTokens.size() > 1) t.rules.OnRelayedMoveToken("p1", "0");
    t.rules.MoveFinished(1);
    t.Events();
    t.rules.OnNextTurn("p1");  // "me" is next but has had its thirty turns
    const auto events = t.Events();
    EXPECT_FALSE(Table::Find(events, K::TurnStarted, 0));
    EXPECT_FALSE(Table::Find(events, K::RollStarted, 0));
    // The skipped seat gets neither a turn nor a roll, yet its turn must be reported finished, or
    // the server would go on waiting for it. Its count stays at 30.
    const LudoEvent* last = &events.back();
    ASSERT_EQ(last->kind, K::Send);
    EXPECT_EQ(Wire(*last).event, "Turn_Finished2");
    EXPECT_EQ(Wire(*last).Field("playerId"), "me");
    EXPECT_EQ(t.rules.Seat(0).moves, 30);
}

TEST(LudoRules, TimerTieAtTimeOutNamesTheFirstOfTheMatchOrderOnEveryTable) {
    // Two clients of one game, A and B: each seats itself first; on equal points both name the player earlier in
    // the match's player list, as the server pays. Without the list a table falls back to its own seat order.
    struct Case {
        const char* local;
        std::vector<std::string> matchOrder;
        const char* named;
    };
    // With a match order given, its first name must win whichever client is local. In the last
    // case the list is empty, and B is named because it sits in its own seat 0.
    for (const Case& c : {Case{"A", {"A", "B"}, "A"}, Case{"B", {"A", "B"}, "A"}, Case{"A", {"B", "A"}, "B"},
                          Case{"B", {"B", "A"}, "B"}, Case{"B", {}, "B"}}) {
        SCOPED_TRACE(std::string(c.local) + " of " + std::to_string(c.matchOrder.size()));
        Table t(GameMode::Timer, 2, {0});
        // The ids and the match order are set before setup is completed and the match starts; seat
        // 0 remains the local one under its new name.
        t.rules.SetSeatId(0, c.local);
        t.rules.SetSeatId(1, std::string(c.local) == "A" ? "B" : "A");
        t.rules.SetMatchOrder(c.matchOrder);
        t.rules.CompleteSetup();
        EXPECT_EQ(t.rules.Clock().LabelText(), "05:00");
        t.rules.Initialize("A");
        // No roll is reported finished in this test, so no token leaves its start square and both
        // players stay at 0 points, which makes the tie.
        t.rules.Advance(299.5);
        EXPECT_TRUE(Verdicts(t).empty());
        t.Events();
        // Half a second is left and the ten steps cover a whole one, so the clock crosses zero
        // midway and the later steps must not add a second verdict.
        for (int i = 0; i < 10; ++i) t.rules.Advance(0.1);
        t.Events();
        const auto verdicts = Verdicts(t);
        ASSERT_EQ(verdicts.size(), 1u);
        EXPECT_EQ(verdicts[0].Field("reason"), "time_runout");
        EXPECT_EQ(verdicts[0].Field("playerId"), c.named);
        EXPECT_FALSE(t.rules.TurnSeat());
    }
}

TEST(LudoRules, EndOfTimeDecisionCountsTheLastMoveBeforeTheNextTurnChange) {
    Table t(GameMode::Timer, 2, {0});
    t.rules.CompleteSetup();
    t.rules.Initialize("p1");
    t.rules.OnRelayedDiceClicked("p1", "5");
    t.rules.RollFinished(1);
    // Token 0 goes from index 1 to 6. Points count steps from the start square, so this is worth
    // 5.
    t.rules.OnRelayedMoveToken("p1", "0");
    t.rules.MoveFinished(1);  // p1 is 5 points ahead; no NextTurn has refreshed its points yet
    // Time runs out with no turn change since the move. Points kept from the start of the turn
    // would still show a tie at 0, which the local seat could win.
    t.rules.Advance(300.0);
    t.Events();
    const auto verdicts = Verdicts(t);
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_EQ(verdicts[0].Field("playerId"), "p1");
    EXPECT_EQ(t.rules.Seat(1).points, 5);
}

TEST(LudoRules, SeatLeavingDuringItsMoveIsReportedFinishedOnce) {
    // Four seats, so that one leaving does not end the match and the turn still has somewhere to
    // go.
    Table t(GameMode::Turbo, 4, {0});
    t.rules.CompleteSetup();
    t.rules.Initialize("p1");
    t.rules.OnRelayedDiceClicked("p1", "2");
    t.rules.RollFinished(1);
    t.rules.OnRelayedMoveToken("p1", "3");
    ASSERT_TRUE(t.rules.Seat(1).moving);
    // The turn of the leaving seat is closed for it at once; the late MoveFinished must find it
    // closed and not report it again.
    t.rules.OnPlayerDisconnected("p1");
    t.rules.MoveFinished(1);  // the jump ends after the seat has gone
    t.Events();
    int finished = 0;
    // Counts over the table's whole log, because a second report could come from either of the two
    // calls.
    for (const LudoEvent& e : t.log) {
        finished += e.kind == K::Send && Wire(e).event == "Turn_Finished2" ? 1 : 0;
    }
    EXPECT_EQ(finished, 1);
    t.rules.OnNextTurn("p1");
    EXPECT_EQ(t.rules.TurnSeat(), 2);
}

TEST(LudoRules, SeatLeavingWhileItsRollIsShownDoesNotMoveAfterwards) {
    Table t(GameMode::Turbo, 4, {0});
    t.rules.CompleteSetup();
    t.rules.Initialize("p2");
    t.rules.OnRelayedDiceClicked("p2", "3");
    // The seat leaves between the start of its roll and the report that the roll has been shown,
    // when a choice of token would normally open.
    t.rules.OnPlayerDisconnected("p2");
    t.rules.RollFinished(2);
    // Longer than a choosing period, so a timer left running for the seat that has gone would show
    // itself by forcing a move.
    t.rules.Advance(30.0);
    const auto events = t.Events();
    EXPECT_FALSE(Table::Find(events, K::MoveStarted));
    EXPECT_FALSE(Table::Find(events, K::TokensActivated, 2));
    // At a table of four, seat 2 plays section 2; its tokens must still be on the start square.
    for (int id = 0; id < 4; ++id) EXPECT_EQ(t.rules.Board().Token(2, id)->index, 1);
}

TEST(LudoRules, TwoPlayerDisconnectionEndsTheGame) {
    Table t(GameMode::Classic, 2);
    t.rules.CompleteSetup();
    t.rules.Initialize("p1");
    t.Events();
    t.rules.OnPlayerDisconnected("me");        // our own id: ignored
    t.rules.OnPlayerDisconnected("stranger");  // not in the match: ignored
    EXPECT_FALSE(Table::Find(t.Events(), K::DisconnectionView));
    // At a table of two the only opponent is gone, so the turn is closed and the match goes into
    // its ending.
    t.rules.OnPlayerDisconnected("p1");
    const auto events = t.Events();
    EXPECT_TRUE(Table::Find(events, K::DisconnectionView));
    EXPECT_FALSE(t.rules.TurnSeat());
    EXPECT_TRUE(t.rules.IsEnding());
    // A turn change that arrives late must not reopen play.
    t.rules.OnNextTurn("p1");
    EXPECT_FALSE(t.rules.TurnSeat());
}

TEST(LudoRules, FourPlayerDisconnectionSkipsTheSeatAndEndsWhenOneIsLeft) {
    Table t(GameMode::Classic, 4);
    t.rules.CompleteSetup();
    t.rules.Initialize("p1");
    // It is not p2's turn, so the seat is only marked offline and p1 goes on playing.
    t.rules.OnPlayerDisconnected("p2");
    auto events = t.Events();
    EXPECT_TRUE(Table::Find(events, K::SeatDisconnected, 2));
    EXPECT_FALSE(t.rules.Seat(2).online);
    // p1 rolls 5 with everything in the base: no move; the turn passes over p2 to p3.
    t.rules.OnRelayedDiceClicked("p1", "5");
    t.rules.RollFinished(1);
    t.rules.OnNextTurn("p1");
    EXPECT_EQ(t.rules.TurnSeat(), 3);

    // p3 leaves during its own turn: its turn is reported finished for it.
    t.Events();
    t.rules.OnPlayerDisconnected("p3");
    events = t.Events();
    const LudoEvent* finished = nullptr;
    for (const auto& e : events) {
        // The loop keeps the last match. The pointer refers into events, which is not reassigned
        // before its last use.
        if (e.kind == K::Send && Wire(e).event == "Turn_Finished2") finished = &e;
    }
    ASSERT_TRUE(finished);
    EXPECT_EQ(Wire(*finished).Field("playerId"), "p3");
    // Seats 0 and 1 are still present, so the match goes on.
    EXPECT_FALSE(Table::Find(events, K::DisconnectionView));
    t.rules.OnNextTurn("p3");
    EXPECT_EQ(t.rules.TurnSeat(), 0);

    t.rules.OnPlayerDisconnected("p3");  // a repeat changes nothing
    // Seats 2 and 3 are already out, so this leaves the local player alone and ends the game.
    t.rules.OnPlayerDisconnected("p1");
    EXPECT_TRUE(Table::Find(t.Events(), K::DisconnectionView));
}

TEST(LudoRules, GameFinishedFromTheServerEndsEveryTurnOnce) {
    Table t(GameMode::Timer, 2);
    t.rules.CompleteSetup();
    t.rules.Initialize("me");
    t.rules.OnGameFinished();
    // The repeated message must be ignored: one GameEnded event is expected from the two calls.
    t.rules.OnGameFinished();
    int ended = 0;
    for (const auto& e : t.Events()) ended += e.kind == K::GameEnded ? 1 : 0;
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(t.rules.TurnSeat());
    // The stopped clock shows "0:00", while a fresh one shows "05:00" with a leading zero.
    EXPECT_EQ(t.rules.Clock().LabelText(), "0:00");
    EXPECT_FALSE(t.rules.OnLocalDicePressed());
}

TEST(LudoRules, MessagesInAnyOrderKeepTheBoardConsistent) {
    // Server messages and scene reports in a random order, valid or not, for every mode and table size: nothing
    // may break the one-tile-per-token bookkeeping or let a seat move twice in one turn.
    const char* values[] = {"1", "2", "3", "4", "5", "6", "0", "7", "x", ""};
    const char* ids[] = {"me", "p1", "p2", "p3", "zz"};
    int allMoves = 0;
    for (GameMode mode : {GameMode::Classic, GameMode::Turbo, GameMode::Timer}) {
        for (int players : {2, 4}) {
            LogCapture quiet;
            std::vector<std::uint32_t> script;
            // The seed depends on the mode and the table size, so the six combinations play
            // differently but repeat exactly from run to run. Unsigned arithmetic wraps by
            // definition, so the overflow in the generator is intended behaviour.
            std::uint32_t x = 12345u + static_cast<std::uint32_t>(players) * 7u + static_cast<std::uint32_t>(mode);
            for (int i = 0; i < 4096; ++i) script.push_back(x = x * 1664525u + 1013904223u);
            Table t(mode, players, script);
            t.rules.CompleteSetup();
            t.rules.Initialize("p1");
            int totalMoves = 0;
            std::vector<int> movesThisTurn(4, 0);
            for (int step = 0; step < 3000; ++step) {
                x = x * 1664525u + 1013904223u;
                // The low bits of a generator that works modulo a power of two repeat quickly, so
                // the lowest eight are dropped before choices are made from the rest.
                const std::uint32_t r = x >> 8;
                // Half of the messages go to the seat that is playing, so that real turns happen between the noise.
                const std::optional<int> playing = t.rules.TurnSeat();
                const bool aimed = playing && (r >> 20) % 2 == 0;
                const std::string id = aimed ? t.rules.Seat(*playing).id : ids[r % 5];
                // Gives -1 to 3, so reports also come for no seat at all and, at a table of two,
                // for seats that do not exist.
                const int seat = aimed ? *playing : static_cast<int>((r >> 4) % 5) - 1;
                switch ((r >> 8) % 10) {
                    case 0:
                        t.rules.OnRelayedDiceClicked(id, values[(r >> 12) % 10]);
                        break;
                    case 1:
                        t.rules.OnRelayedMoveToken(id, values[(r >> 12) % 10]);
                        break;
                    case 2:
                        t.rules.OnNextTurn(id);
                        break;
                    case 3:
                        t.rules.RollFinished(seat);
                        break;
                    case 4:
                        t.rules.MoveFinished(seat);
                        break;
                    case 5:
                        t.rules.OnLocalDicePressed();
                        break;
                    case 6:
                        // Token ids run from 0 to 4, and 4 is one past the last token.
                        t.rules.OnLocalTokenPressed(static_cast<int>((r >> 12) % 5));
                        break;
                    case 7:
                        // Steps of 0 to 19.5 seconds, so that some of them outlast a whole
                        // 15-second period.
                        t.rules.Advance(((r >> 12) % 40) * 0.5);
                        break;
                    case 8:
                        t.rules.OnTurnMissed(id);
                        break;
                    case 9:
                        // Players leave only in the last 500 steps, and rarely; earlier departures
                        // would end the matches before much had been played.
                        if (step > 2500 && (r >> 12) % 20 == 0) t.rules.OnPlayerDisconnected(id);
                        break;
                }
                for (const LudoEvent& e : t.Events()) {
                    // Events are read in order, so an extra turn, which announces a new
                    // TurnStarted, resets the count before its own move is counted.
                    if (e.kind == K::TurnStarted) movesThisTurn[e.seat] = 0;
                    if (e.kind != K::MoveStarted) continue;
                    ++totalMoves;
                    ASSERT_LE(++movesThisTurn[e.seat], 1) << "seat " << e.seat << " moved twice, step " << step;
                }
                int inTurn = 0;
                for (const SeatState& s : t.rules.Seats()) inTurn += s.currentState == LudoPlayerState::Turn ? 1 : 0;
                // Between two turns no seat is playing, so zero is allowed as well as one.
                ASSERT_LE(inTurn, 1) << step;
            }
            // Guards against an empty success: if no move ever happened, the checks above would
            // pass without testing anything.
            EXPECT_GT(totalMoves, 0) << "the shuffle should reach real play";
            allMoves += totalMoves;
            for (const SeatState& s : t.rules.Seats()) {
                for (int id = 0; id < 4; ++id) {
                    const TokenState* token = t.rules.Board().Token(s.section, id);
                    int listed = 0;
                    for (int tile = 0; tile < BoardGeometry::kTileCount; ++tile) {
                        const auto& occ = t.rules.Board().Tile(tile).Occupants;
                        listed += static_cast<int>(std::count(occ.begin(), occ.end(), token->Ref()));
                    }
                    // A base token is listed on no tile, and any other, one that has reached home
                    // included, on exactly one.
                    EXPECT_EQ(listed, token->IsInBase() ? 0 : 1);
                    if (mode != GameMode::Classic) {
                        // Outside Classic the tokens begin at index 1 and a captured one returns
                        // there, so none may ever be found in the base.
                        EXPECT_GE(token->index, 1);
                    }
                }
            }
        }
    }
    EXPECT_GT(allMoves, 60);
}

}  // namespace
}  // namespace zt::ludo
