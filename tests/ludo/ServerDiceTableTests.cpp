// With a server that draws the dice, the local dice starts rolling at the press and lands on the server's value,
// however long that value takes to come back.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "platform/engine/EventSystem.h"

namespace zt::ludo::test {
namespace {

TEST(LudoTableServerDice, TheLocalRollStartsAtThePressAndLandsOnTheServersValue) {
    TableFixture t(GameMode::Classic, 2, {1});
    t.table->Rules()->SetServerDice(true);
    t.Start();
    PlayerSeatView* seat = t.table->SeatView(0);
    t.app.Events().Tap(seat->DiceNode());
    t.app.RunFor(0.1);
    ASSERT_TRUE(seat->Rolling());
    const WireMessage* roll = t.LastSent("Dice_Clicked");
    ASSERT_TRUE(roll);
    EXPECT_TRUE(roll->Field("value").empty());
    t.app.RunFor(3.0);  // no answer yet: it keeps rolling
    EXPECT_TRUE(seat->Rolling());

    t.table->Rules()->OnRelayedDiceClicked("me", "6");
    t.table->Pump();
    t.app.RunFor(2.0);
    EXPECT_FALSE(seat->Rolling());
    EXPECT_EQ(seat->ShownFace(), 6);
    EXPECT_EQ(t.table->Rules()->Seat(0).activeTokens.size(), 4u) << "a 6 from the base: every token may leave";
}

}  // namespace
}  // namespace zt::ludo::test
