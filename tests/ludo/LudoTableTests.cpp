// The Ludo table scene on a headless App in virtual time: rolls and moves are shown at their timings and reported
// back to the rules, relayed input plays on remote seats, captures run back on screen while the rules already hold
// the outcome, shared tiles are laid out, the bot plays by taps, the Turbo drawer, disconnection and reactions.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "bot/BotMode.h"
#include "core/AudioManager.h"
#include "ludo/DiceDrawerView.h"
#include "ludo/EmojiReactionManager.h"
#include "ludo/LudoArt.h"
#include "ludo/LudoTableReport.h"
#include "ludo/TableLayout.h"
#include "platform/art/IconArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"

namespace zt::ludo::test {
namespace {

// Classic with every token in its base: the odds are {5, 6}; a script of 1 rolls 6.
constexpr std::uint32_t kSix = 1;

TEST(LudoArt, EachSeatColourIsTheThemesOwnAndNoTwoAlike) {
    struct Case {
        BoardColors color;
        Color shown;
    };
    const Case cases[] = {{BoardColors::Yellow, Theme::LudoSeats::Yellow},
                          {BoardColors::Green, Theme::LudoSeats::Green},
                          {BoardColors::Red, Theme::LudoSeats::Red},
                          {BoardColors::Blue, Theme::LudoSeats::Blue}};
    for (const Case& c : cases) {
        EXPECT_EQ(LudoArt::ToColor(c.color), c.shown) << static_cast<int>(c.color);
        for (const Case& other : cases) {
            if (other.color != c.color) {
                EXPECT_NE(LudoArt::ToColor(other.color), c.shown);
            }
        }
    }
}

TEST(LudoTable, LocalRollShowsForNineTenthsThenTheChosenTokenJumpsOutOfItsBase) {
    TableFixture t(GameMode::Classic, 2, {kSix});
    t.Start("me");
    PlayerSeatView* seat = t.table->SeatView(0);
    ASSERT_TRUE(seat->DiceButton()->IsInteractable());
    EXPECT_TRUE(seat->HandNode()->ActiveSelf());
    t.app.Events().Tap(t.Token(0, 2));  // not selectable yet: nothing happens
    EXPECT_EQ(t.LastSent("MoveToken"), nullptr);

    t.app.Events().Tap(seat->DiceNode());
    ASSERT_NE(t.LastSent("Dice_Clicked"), nullptr);
    EXPECT_EQ(t.LastSent("Dice_Clicked")->Field("value"), "6");
    t.app.Events().Tap(seat->DiceNode());  // a second press while rolling sends nothing
    EXPECT_EQ(t.SentNames().size(), 1u);

    t.app.RunFor(0.85);
    EXPECT_TRUE(seat->Rolling());
    EXPECT_TRUE(t.table->Rules()->Seat(0).diceBusy);
    EXPECT_FALSE(t.table->Board()->TokenSelectable(0, 0));
    t.app.RunFor(0.1);
    EXPECT_FALSE(seat->Rolling());
    EXPECT_EQ(seat->ShownFace(), 6);
    EXPECT_FALSE(seat->HandNode()->ActiveSelf());
    for (int id = 0; id < 4; ++id) {
        EXPECT_TRUE(t.table->Board()->TokenSelectable(0, id));
        EXPECT_TRUE(t.Token(0, id)->Find("Glow")->ActiveSelf());
        EXPECT_FALSE(t.table->Board()->TokenSelectable(2, id));  // the opponent's tokens are not offered
    }

    t.app.Events().Tap(t.Token(0, 2));
    ASSERT_NE(t.LastSent("MoveToken"), nullptr);
    EXPECT_EQ(t.LastSent("MoveToken")->Field("tokenId"), "2");
    EXPECT_EQ(t.table->Rules()->Board().Token(0, 2)->index, 1);  // the rules hold the move at once
    EXPECT_EQ(t.LastSent("Turn_Finished2"), nullptr);            // the turn ends when the jump has ended
    t.app.RunFor(0.3);
    EXPECT_TRUE(Near(t.Token(0, 2)->anchoredPosition, t.PathPoint(0, 1)));
    ASSERT_NE(t.LastSent("Turn_Finished2"), nullptr);
    EXPECT_EQ(t.LastSent("Turn_Finished2")->Field("playerId"), "me");
    EXPECT_EQ(t.table->PendingAnimations(), 0);
    EXPECT_FALSE(t.Token(0, 2)->Find("Glow")->ActiveSelf());
}

TEST(LudoTable, RelayedRollAndMoveOfARemoteSeatArePlayedThereAndReported) {
    TableFixture t(GameMode::Classic, 2, {kSix});
    t.Start("p1");
    EXPECT_FALSE(t.table->SeatView(1)->DiceButton()->IsInteractable());
    t.table->Rules()->OnRelayedDiceClicked("p1", "6");
    t.table->Pump();
    EXPECT_TRUE(t.table->SeatView(1)->Rolling());
    t.app.RunFor(0.95);
    EXPECT_EQ(t.table->SeatView(1)->ShownFace(), 6);
    EXPECT_TRUE(t.table->Board()->TokenSelectable(2, 3));
    t.app.Events().Tap(t.Token(1, 3));  // a remote seat's token cannot be pressed here
    EXPECT_EQ(t.LastSent("MoveToken"), nullptr);

    t.table->Rules()->OnRelayedMoveToken("p1", "3");
    t.table->Pump();
    t.app.RunFor(0.4);
    EXPECT_TRUE(Near(t.Token(1, 3)->anchoredPosition, t.PathPoint(1, 1)));
    ASSERT_NE(t.LastSent("Turn_Finished2"), nullptr);
    EXPECT_EQ(t.LastSent("Turn_Finished2")->Field("playerId"), "p1");
    EXPECT_EQ(t.LastSent("MoveToken"), nullptr);  // nothing is sent back for a remote seat
}

TEST(LudoTable, CapturedTokenRunsBackOnScreenWhileTheRulesAlreadyHaveItInItsBase) {
    TableFixture t(GameMode::Classic, 2, {kSix});
    t.Place(0, {4, 0, 0, 0});   // section 0's tile 4 is the opponent's (section 2) tile 30
    t.Place(1, {0, 24, 0, 0});  // p1's token 1 captures it with a 6
    const Vec2 standing = t.Token(0, 0)->anchoredPosition;
    t.Start("p1");
    t.table->Rules()->OnRelayedDiceClicked("p1", "6");
    t.table->Pump();
    t.app.RunFor(0.95);
    t.table->Rules()->OnRelayedMoveToken("p1", "1");
    t.table->Pump();
    EXPECT_EQ(t.table->Rules()->Board().Token(0, 0)->index, 0);  // in its base for every check from now on
    EXPECT_EQ(t.table->Rules()->Board().Token(2, 1)->index, 30);
    EXPECT_TRUE(t.table->Rules()->Seat(1).ExtraTurn);

    t.app.RunFor(0.6);  // the mover is still jumping: the captured token has not moved yet
    EXPECT_TRUE(Near(t.Token(0, 0)->anchoredPosition, standing));
    t.app.RunFor(0.9);  // six jumps of 0.2 s, then the run back of 0.05 s per tile
    EXPECT_TRUE(Near(t.Token(1, 1)->anchoredPosition, t.PathPoint(1, 30)));
    t.app.RunFor(1.0);
    EXPECT_TRUE(Near(t.Token(0, 0)->anchoredPosition, LudoBoardView::SlotPoint(0, 0)));
    EXPECT_EQ(t.table->PendingAnimations(), 0);
}

TEST(LudoTable, TokensSharingATileAreScaledDownAndSpreadAroundItsCentre) {
    struct Case {
        int sharing;
        float scale;
        float spacing;  // at least 20, and at least 0.65 of a token's drawn size (squeezed for three or more)
    };
    const float token = TableLayout::kTokenSize;
    for (const Case c :
         {Case{2, 0.75f, token * 0.75f * 0.65f}, Case{3, 0.5f, 0.9f * token * 0.5f * 0.65f}, Case{4, 0.4f, 16.0f}}) {
        SCOPED_TRACE(c.sharing);
        TableFixture t(GameMode::Classic, 2, {kSix});
        std::vector<int> positions(4, 0);
        for (int i = 0; i < c.sharing; ++i) positions[i] = 10;
        t.Place(0, positions);
        const Vec2 centre = t.PathPoint(0, 10);
        for (int i = 0; i < c.sharing; ++i) {
            Node* token = t.Token(0, i);
            EXPECT_FLOAT_EQ(token->localScale.x, c.scale);
            EXPECT_FLOAT_EQ(token->anchoredPosition.x, centre.x);
            // The first to arrive is highest; the group is centred on the tile.
            EXPECT_NEAR(token->anchoredPosition.y, centre.y + c.spacing * ((c.sharing - 1) / 2.0f - i), 0.01f);
        }
    }
}

TEST(LudoTable, BotTapsTheDiceThenATokenAfterThinking) {
    BotMode::enabled = true;
    TableFixture t(GameMode::Classic, 2, {kSix}, /*bot=*/true);
    t.Start("me");
    t.app.RunFor(4.0);
    BotMode::enabled = false;
    ASSERT_NE(t.LastSent("Dice_Clicked"), nullptr);
    ASSERT_NE(t.LastSent("MoveToken"), nullptr);
    auto* bot = t.app.Scenes().Root()->GetComponentInChildren<LudoBotDriver>();
    EXPECT_EQ(bot->DiceTaps(), 1);
    EXPECT_EQ(bot->TokenTaps(), 1);
    EXPECT_EQ(t.table->Rules()->Board().TokensInPlay(0).size(), 4u);
    ASSERT_NE(t.LastSent("Turn_Finished2"), nullptr);
}

TEST(LudoTable, TurboDrawerShowsTheCurrentRowAndAdvancesOnceTheLocalTurnEnds) {
    TableFixture t(GameMode::Turbo, 2, {0});
    t.Start("me");  // the local roll is automatic in Turbo, its value from the drawer
    DiceDrawerView* drawer = t.table->Drawer();
    ASSERT_TRUE(drawer->node()->ActiveSelf());
    ASSERT_EQ(drawer->Rows().size(), 3u);
    EXPECT_TRUE(drawer->Rows()[0]->ActiveSelf());
    EXPECT_FALSE(drawer->Rows()[1]->ActiveSelf());
    EXPECT_EQ(drawer->MovesLabel()->text, "Moves Left : 30");
    ASSERT_NE(t.LastSent("Dice_Clicked"), nullptr);
    EXPECT_EQ(t.LastSent("Dice_Clicked")->Field("value"), std::to_string(t.table->Rules()->Drawer().Values()[0]));
    EXPECT_FALSE(t.table->SeatView(0)->DiceButton()->IsInteractable());

    drawer->onOpenDrawerPressed();
    EXPECT_TRUE(drawer->Rows()[2]->ActiveSelf());
    drawer->onBlockerClicked();
    EXPECT_FALSE(drawer->Rows()[2]->ActiveSelf());

    t.app.RunFor(0.95);
    t.app.Events().Tap(t.Token(0, 0));
    t.app.RunFor(1.5);
    EXPECT_EQ(t.table->Rules()->Drawer().currentMove, 1);
    EXPECT_EQ(drawer->MovesLabel()->text, "Moves Left : 29");
    // The points panel shows the new points.
    EXPECT_EQ(t.table->Board()->PointsLabel(0)->text, "0");
    t.table->Rules()->OnNextTurn("me");
    t.table->Pump();
    EXPECT_EQ(t.table->Board()->PointsLabel(0)->text, std::to_string(t.table->Rules()->Seat(0).points));
}

TEST(LudoTable, TwoPlayerDisconnectionCountsDownAndRecordsTheTableForTheGameOverScreen) {
    TableFixture t(GameMode::Classic, 2, {kSix});
    t.Start("me");
    LudoTableReport::Last().reset();
    t.table->Rules()->OnPlayerDisconnected("p1");
    t.table->Pump();
    EXPECT_TRUE(t.table->DisconnectionPanel()->ActiveSelf());
    t.app.RunFor(2.0);
    EXPECT_EQ(t.app.Scenes().ActiveIndex(), 3);
    t.app.RunFor(2.0);
    EXPECT_EQ(t.app.Scenes().ActiveIndex(), 4);
    ASSERT_TRUE(LudoTableReport::Last().has_value());
    EXPECT_EQ(LudoTableReport::Last()->matchId, "m1");
    ASSERT_EQ(LudoTableReport::Last()->players.size(), 2u);
    EXPECT_EQ(LudoTableReport::Last()->players[1].id, "p1");
}

TEST(LudoTable, ReactionsAreSentWithACoolDownAndShownOnlyForASeatAndAKnownPicture) {
    TableFixture t(GameMode::Classic, 4, {kSix});
    t.Start("me");
    EmojiReactionManager* reactions = t.table->Reactions();
    EXPECT_FALSE(reactions->EmojiButton()->Interactable());  // the cool-down runs from the start
    t.app.RunFor(reactions->timer + 0.2);
    EXPECT_TRUE(reactions->EmojiButton()->Interactable());
    reactions->OpenDrawer();
    reactions->ReactionClicked(2);
    ASSERT_NE(t.LastSent("emoji_sent"), nullptr);
    EXPECT_EQ(t.LastSent("emoji_sent")->Field("playerId"), "me");
    EXPECT_EQ(t.LastSent("emoji_sent")->Field("value"), "2");
    EXPECT_FALSE(reactions->EmojiButton()->Interactable());

    EXPECT_FALSE(reactions->Receive("p2", LudoArt::kReactionCount));
    EXPECT_FALSE(reactions->Receive("stranger", 0));
    EXPECT_FALSE(reactions->Receive("p2", -1));
    const size_t before = reactions->ShowLayer()->ChildCount();
    EXPECT_TRUE(reactions->Receive("p2", 1));
    EXPECT_EQ(reactions->ShowLayer()->ChildCount(), before + 1);
}

}  // namespace
}  // namespace zt::ludo::test

namespace zt::ludo::test {
namespace {

TEST(LudoTable, HomeArrivalOfTheLocalPlayerInTimerModeShowsTheDoublePointsNotice) {
    TableFixture t(GameMode::Timer, 2, {0});  // every token in the home column: the odds are {1, 2, 3}; 0 rolls 1
    t.table->PlaceTokens();                   // Timer: every token on its start tile; then this layout
    t.table->HideLoadingCover();
    t.Place(0, {56, 56, 56, 56});
    t.app.RunFor(1.0);
    t.table->StartMatch("me");
    t.app.Events().Tap(t.table->SeatView(0)->DiceNode());
    t.app.RunFor(0.95);
    t.table->Rules()->OnLocalTokenPressed(1);  // four tokens share the tile: press this one by the rules
    t.table->Pump();
    t.app.RunFor(0.3);
    EXPECT_EQ(t.table->Rules()->Board().Token(0, 1)->index, 57);
    EXPECT_TRUE(t.table->DoublePointsNotice()->ActiveSelf());
    EXPECT_TRUE(t.table->Rules()->Seat(0).ExtraTurn);
    t.app.RunFor(4.0);
    EXPECT_FALSE(t.table->DoublePointsNotice()->ActiveSelf());
}

TEST(LudoTable, MusicAndSoundSwitchesFlipTheMutes) {
    TableFixture t(GameMode::Classic, 2, {kSix});
    AudioManager& audio = AudioManager::Instance();
    t.Start("me");
    Node* music = t.app.Scenes().Root()->FindDeep("MusicToggle");
    Node* sound = t.app.Scenes().Root()->FindDeep("SoundToggle");
    EXPECT_EQ(music->GetComponent<Image>()->sprite, IconArt::Get(Icon::MusicOn));
    t.app.Events().Tap(music);
    EXPECT_TRUE(audio.IsMusicMuted());
    EXPECT_EQ(music->GetComponent<Image>()->sprite, IconArt::Get(Icon::MusicOff));
    t.app.Events().Tap(sound);
    t.app.Events().Tap(sound);
    EXPECT_FALSE(audio.IsSFXMuted());
}

}  // namespace
}  // namespace zt::ludo::test
