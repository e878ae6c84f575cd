#pragma once
// TableLayout keeps the positions and sizes of the Ludo table (portrait canvas 1080 x 1920, origin bottom left) in
// one place: the board and its cells, the four seat panels around it and their insides, the header row, the notices
// over the board, the Turbo drawer, the reactions, the quit sheet and the full-screen panels; GameOverLayout does the
// same for the game-over screen. Plain constants.
#include "ludo/rules/LudoTypes.h"
#include "platform/engine/Math.h"

namespace zt::ludo {

struct TableLayout {
    // The board: 15 x 15 cells, centred across the canvas.
    static constexpr float kBoardSize = 1020.0f;
    static constexpr float kCell = kBoardSize / 15.0f;
    static constexpr Vec2 kBoardCentre{540, 975};
    static constexpr float kTokenSize = kCell * 1.05f;
    static constexpr float kGlowScale = 1.35f;  // the selection glow around a token
    // Tokens sharing a square are spread this far apart: across a ring or column square, along a home tile.
    static constexpr Vec2 kShareSpread{0, 20};
    static constexpr Vec2 kHomeSpread{20, 0};
    static constexpr float kShareFan = 0.65f;  // the least step between them, in drawn token sizes
    // A selectable token pulses up to this scale; less when it shares its square, so that it covers no other.
    static constexpr float kPulse = 1.3f;
    static constexpr float kSharedPulse = 1.15f;
    static constexpr Vec2 kPointsLabelSize{200, 80};
    static constexpr float kPointsLabelRise = 100;  // the rising "+N"

    // Seat panels by section: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right, around the board.
    static constexpr Vec2 kPanelCentre[kSectionCount] = {{270, 345}, {270, 1605}, {810, 1605}, {810, 345}};
    static constexpr Vec2 kPanelSize{500, 250};
    static constexpr float kAvatar = 150;
    static constexpr float kDice = 130;
    // Inside a seat panel (from its centre; x is mirrored on a panel with its photo on the right).
    static constexpr float kStripeInset = 14;  // the colour stripe, under the panel's top edge
    static constexpr Vec2 kStripeSize{kPanelSize.x - 40, 10};
    static constexpr Vec2 kAvatarAt{140, 20};
    static constexpr float kPhotoInset = 16;
    static constexpr float kTimerRingGrowth = 34;  // the turn timer's ring around the avatar
    static constexpr Vec2 kNameTag{140, -88};
    static constexpr Vec2 kNameTagSize{230, 50};
    static constexpr Vec2 kDiceAt{60, 20};
    static constexpr float kHandSize = 90;
    static constexpr float kHandOffset = 115;  // the pointing hand, beside the dice
    static constexpr float kMissMark = 36;
    static constexpr float kMissMarkGap = 46;
    static constexpr float kMissMarkY = -84;
    // The points panel over a base corner in the Turbo and Timer modes.
    static constexpr Vec2 kPointsCaption{0, 70};
    static constexpr float kPointsCaptionHeight = 60;
    static constexpr Vec2 kPointsValue{0, -20};
    static constexpr float kPointsValueHeight = 110;

    // The header row.
    static constexpr Vec2 kBackButton{80, 1850};
    static constexpr Vec2 kBackButtonSize{110, 110};
    static constexpr Vec2 kGameModeLabel{540, 1872};
    static constexpr Vec2 kWinningLabel{540, 1806};
    static constexpr Vec2 kHeaderLabelSize{320, 60};
    static constexpr Vec2 kGameTimer{800, 1850};
    static constexpr Vec2 kGameTimerSize{200, 70};
    static constexpr Vec2 kMusicToggle{200, 1850};
    static constexpr Vec2 kSoundToggle{300, 1850};
    static constexpr Vec2 kToggleSize{80, 80};
    static constexpr Vec2 kEmojiButton{1000, 1850};
    static constexpr Vec2 kEmojiButtonSize{110, 110};

    // Notices over the board.
    static constexpr Vec2 kTimeLeftNotice{540, 1700};
    static constexpr Vec2 kTimeLeftNoticeSize{600, 80};
    static constexpr float kTimeLeftDrop = 145;
    static constexpr Vec2 kDoublePointsSize{800, 120};
    static constexpr float kDoublePointsRise = 200;
    static constexpr Vec2 kGameFinishedSize{900, 300};
    static constexpr Vec2 kVerdict{540, 640};  // the server's verdict, under "Game Over"
    static constexpr Vec2 kVerdictSize{900, 360};

    // The Turbo drawer below the board: three rows of ten cells.
    static constexpr Vec2 kDrawer{540, 95};
    static constexpr Vec2 kDrawerSize{1000, 150};
    static constexpr float kDrawerCell = 84;
    static constexpr float kDrawerRowGap = 96;
    static constexpr int kDrawerPerRow = 10;
    static constexpr Vec2 kMovesLeft{0, 110};  // "Moves Left : N", above the rows
    static constexpr Vec2 kMovesLeftSize{500, 50};

    // The reactions: the header button, the drawer that slides up from the bottom, a reaction rising from a seat.
    static constexpr float kReactionButton = 120;
    static constexpr float kReactionCoolDownRing = 140;
    static constexpr float kReactionItem = 130;
    static constexpr float kReactionStep = 150;  // between the drawer's items
    static constexpr float kReactionDrawerPadding = 40;
    static constexpr float kReactionDrawerHeight = 190;
    static constexpr Vec2 kReactionDrawerClosed{0, -200};
    static constexpr Vec2 kReactionDrawerOpen{0, 360};
    static constexpr float kReactionShown = 150;
    static constexpr float kReactionRise = 160;

    // The quit sheet's body.
    static constexpr Vec2 kQuitMessage{0, 90};
    static constexpr Vec2 kQuitMessageSize{900, 100};
    static constexpr Vec2 kQuitYes{-210, -70};
    static constexpr Vec2 kQuitNo{210, -70};
    static constexpr float kQuitButtonWidth = 380;

    // Full-screen panels: a card with a title over a big line, the loading text, the set-up error.
    static constexpr Vec2 kPanelCardSize{860, 520};
    static constexpr Vec2 kPanelTitle{0, 110};
    static constexpr Vec2 kPanelLine{0, -110};
    static constexpr Vec2 kPanelTitleSize{780, 220};
    static constexpr Vec2 kPanelLineSize{780, 160};
    static constexpr Vec2 kLoadingLabel{540, 960};
    static constexpr Vec2 kLoadingLabelSize{900, 200};
    static constexpr Vec2 kErrorMessage{540, 1060};
    static constexpr Vec2 kErrorMessageSize{900, 300};
    static constexpr Vec2 kErrorButton{0, -200};
    static constexpr float kErrorButtonWidth = 600;
};

struct GameOverLayout {
    static constexpr Vec2 kSpinner{540, 960};
    static constexpr Vec2 kSpinnerSize{140, 140};
    static constexpr Vec2 kHeadline{540, 1540};  // "You Won!" or "Better luck next time"
    static constexpr Vec2 kHeadlineSize{800, 200};
    static constexpr float kHeadlineRise = 200;  // it rises into place
    static constexpr Vec2 kTrumpetLeft{95, 1540};
    static constexpr Vec2 kTrumpetRight{985, 1540};
    static constexpr Vec2 kTrumpetSize{130, 130};
    static constexpr Vec2 kMessage{540, 1100};
    static constexpr Vec2 kMessageSize{900, 300};
    static constexpr Vec2 kNote{540, 1385};  // why the local player was out, or how a tie was broken
    static constexpr Vec2 kNoteSize{940, 90};
    static constexpr Vec2 kBackButton{540, 300};
    static constexpr float kBackButtonWidth = 600;
    // The rows of the finishing order, first at the top; inside a row from its bottom-left corner.
    static constexpr Vec2 kFirstRow{540, 1250};
    static constexpr float kRowStep = 190;
    static constexpr Vec2 kRowSize{940, 160};
    static constexpr Vec2 kRank{70, 80};
    static constexpr Vec2 kRankSize{100, 100};
    static constexpr Vec2 kPhoto{190, 80};
    static constexpr Vec2 kPhotoSize{120, 120};
    static constexpr float kPhotoPicture = 110;
    static constexpr Vec2 kName{480, 80};
    static constexpr float kNameRaised = 102;  // the name's height when a detail line sits under it
    static constexpr Vec2 kNameSize{420, 80};
    static constexpr Vec2 kDetail{480, 44};
    static constexpr Vec2 kDetailSize{420, 50};
    static constexpr Vec2 kAmount{820, 80};
    static constexpr Vec2 kAmountSize{220, 100};
};

}  // namespace zt::ludo
