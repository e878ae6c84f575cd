// A server that draws the dice: the local press sends Dice_Clicked without a value and the roll lands on the
// value the server sends back; the Turbo drawer shows the values the server dealt. Without the announcement the
// client rolls its own values as it always has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RulesTable.h"

namespace zt::ludo {
namespace {

const WireMessage* LastNamed(const std::vector<WireMessage>& sent, const std::string& name) {
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
        if (it->event == name) return &*it;
    }
    return nullptr;
}

bool HasField(const WireMessage& m, const std::string& key) {
    for (const auto& [name, value] : m.fields) {
        if (name == key) return true;
    }
    return false;
}

TEST(ServerDice, WithoutTheAnnouncementThePressSendsItsOwnValue) {
    Table t(GameMode::Classic, 2, {1});  // PreOpening: entry 1 is a 6
    t.rules.CompleteSetup();
    t.rules.Initialize("me");
    ASSERT_TRUE(t.rules.OnLocalDicePressed());
    const auto sent = t.Sent();
    const WireMessage* roll = LastNamed(sent, "Dice_Clicked");
    ASSERT_TRUE(roll);
    EXPECT_EQ(roll->Field("value"), "6");
    t.rules.OnRelayedDiceClicked("me", "3");  // an echo of its own roll changes nothing
    t.rules.RollFinished(0);
    EXPECT_EQ(t.rules.Seat(0).dice.LastValue(), 6);
}

TEST(ServerDice, ThePressSendsNoValueAndTheRollLandsOnTheServersValue) {
    Table t(GameMode::Classic, 2, {1});
    t.rules.SetServerDice(true);
    t.rules.CompleteSetup();
    t.rules.Initialize("me");
    t.Events();
    ASSERT_TRUE(t.rules.OnLocalDicePressed());
    EXPECT_FALSE(t.rules.OnLocalDicePressed()) << "one press per roll";
    auto events = t.Events();
    const LudoEvent* started = Table::Find(events, K::RollStarted, 0);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->value, 0) << "the value is the server's";
    std::vector<WireMessage> sent;
    for (const LudoEvent& e : events) {
        if (e.kind == K::Send) sent.push_back(Wire(e));
    }
    const WireMessage* roll = LastNamed(sent, "Dice_Clicked");
    ASSERT_TRUE(roll);
    EXPECT_EQ(roll->Field("playerId"), "me");
    EXPECT_FALSE(HasField(*roll, "value"));

    t.rules.RollFinished(0);  // the view cannot finish a roll that has not landed
    EXPECT_TRUE(t.rules.Seat(0).diceBusy);
    t.rules.OnRelayedDiceClicked("me", "5");
    events = t.Events();
    const LudoEvent* landed = Table::Find(events, K::RollLanded, 0);
    ASSERT_TRUE(landed);
    EXPECT_EQ(landed->value, 5);
    t.rules.RollFinished(0);
    EXPECT_EQ(t.rules.Seat(0).dice.LastValue(), 5);
    EXPECT_FALSE(t.rules.TurnSeat()) << "a 5 with every token in the base: no move, the turn ends";
    EXPECT_EQ(Count(t.Sent(), "Turn_Finished2"), 1);
}

TEST(ServerDice, TurboShowsTheDealtDrawerAndAnUnusableOneIsDropped) {
    Table t(GameMode::Turbo, 2, {0});
    t.rules.SetServerDice(true);
    t.rules.CompleteSetup();
    std::string text;
    std::vector<int> dealt;
    for (int i = 0; i < 30; ++i) {
        dealt.push_back(i % 5 + 1);
        text += (i ? "," : "") + std::to_string(i % 5 + 1);
    }
    EXPECT_FALSE(t.rules.OnDrawerDealt("1,2,6"));
    EXPECT_FALSE(t.rules.OnDrawerDealt(text + ",x"));
    ASSERT_TRUE(t.rules.OnDrawerDealt(text));
    EXPECT_EQ(t.rules.Drawer().Values(), dealt);
    EXPECT_TRUE(Table::Find(t.Events(), K::DrawerDealt));
    t.rules.Initialize("me");  // Turbo presses the dice itself at the turn's start
    const auto sent = t.Sent();
    const WireMessage* roll = LastNamed(sent, "Dice_Clicked");
    ASSERT_TRUE(roll);
    EXPECT_FALSE(HasField(*roll, "value"));
    t.rules.OnRelayedDiceClicked("me", "6");  // never a 6 in Turbo
    EXPECT_TRUE(t.rules.Seat(0).awaitingServerRoll);
    t.rules.OnRelayedDiceClicked("me", "1");
    EXPECT_FALSE(t.rules.Seat(0).awaitingServerRoll);
}

TEST(ServerDice, APressTheServerNeverCountedIsStoppedByItsTimeout) {
    Table t(GameMode::Classic, 2, {1});
    t.rules.SetServerDice(true);
    t.rules.SetServerSettlesTimeouts(true);
    t.rules.CompleteSetup();
    t.rules.Initialize("me");
    ASSERT_TRUE(t.rules.OnLocalDicePressed());
    t.Events();
    t.rules.OnTurnTimeout("", TurnRoll::NotRolled);  // it must not wait for the roll being shown
    const auto events = t.Events();
    EXPECT_TRUE(Table::Find(events, K::RollAbandoned, 0));
    EXPECT_FALSE(t.rules.Seat(0).diceBusy);
    EXPECT_FALSE(t.rules.TurnSeat());
}

}  // namespace
}  // namespace zt::ludo
