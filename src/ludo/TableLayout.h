#pragma once
// TableLayout keeps the positions and sizes of the Ludo table (portrait canvas 1080 x 1920, origin bottom left) in
// one place: the board and its cells, the four seat panels around it, the header row, the notices over the board,
// the Turbo drawer and the full-screen panels, and the inner sizes of a seat panel and of the drawer. Plain
// constants.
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

}  // namespace zt::ludo
