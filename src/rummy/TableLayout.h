#pragma once
// TableLayout keeps the drawing of the landscape Rummy table (canvas 1920 x 1080, origin bottom left) in one place:
// the card's size, where the piles, the two hands, the seat panels, the buttons and the round-end rows sit, the scale
// at which cards are drawn in each, and how long each card animation takes. Plain constants; the colours are the
// theme's (Theme::CardTable).
#include "platform/engine/Math.h"

namespace Rummy {

struct TableLayout {
    // --- cards and their animations ---
    static constexpr float CARD_WIDTH = 300.0F;
    static constexpr float CARD_HEIGHT = 430.0F;
    static constexpr float MOVE_ANIM_TIME = 0.33F;          // a move after a drag or a discard
    static constexpr float DEAL_ANIM_TIME = 0.3F;           // a card dealt or taken
    static constexpr float TIME_BETWEEN_DEAL_CARD = 0.15F;  // the pause between two dealt cards
    static constexpr float QUICK_ANIM_TIME = 0.25F;         // zoom, unzoom, the turn upright at a drag's start
    static constexpr float CARD_GROW_ANIM_SPEED = 0.33F;    // a dragged card's grow and shrink
    static constexpr float CARD_FIT_TIME = 0.25F;           // a card sliding to its place in the row
    static constexpr float SOUND_LOCK_TIME = 0.075F;        // the least gap between two ordinary sounds
    static constexpr float DRAG_CARD_Z_DISTANCE = -150.0F;  // how far a moving card is lifted toward the viewer
    static constexpr float DRAG_CARD_Z_ANIM_TIME = 0.5F;
    static constexpr float DRAG_STRENGTH = 0.33F;  // velocity damping while dragging
    static constexpr float DRAG_MAX_ANGLE = 18.0F;
    static constexpr float TAP_ZOOM_CARD_SIZE = 1.15F;  // a selected card's scale
    static constexpr float SELECTED_MOVE_CARD_HEIGHT = 50.0F;
    static constexpr float SEQUENCED_CARDS_SCALE_FACTOR = 0.95F;
    static constexpr float CARD_SPACE_GAP = 100.0F;  // the overlap of neighbouring cards in the round-end rows
    static constexpr float kMeldGap = 40.0F;         // the extra space before each meld of the local row

    static constexpr zt::Vec2 kStock{720, 585};
    static constexpr zt::Vec2 kDiscardPile{960, 585};
    static constexpr zt::Vec2 kFinishPile{1240, 585};
    static constexpr float kPileScale = 0.55F;
    static constexpr float kPileStep = 0.35F;  // how far each card of a pile sits above the one below

    static constexpr zt::Vec2 kPlayerHand{960, 215};
    static constexpr float kPlayerHandScale = 0.6F;
    static constexpr zt::Vec2 kEnemyHand{1010, 935};
    static constexpr float kEnemyHandScale = 0.4F;
    static constexpr float kEnemyCardStep = 58.0F;

    static constexpr zt::Vec2 kPlayerPanel{205, 585};
    static constexpr zt::Vec2 kEnemyPanel{205, 935};
    static constexpr zt::Vec2 kPanelSize{330, 150};

    static constexpr zt::Vec2 kSortButton{1640, 520};
    static constexpr zt::Vec2 kDiscardButton{1640, 650};
    static constexpr zt::Vec2 kButtonSize{250, 96};
    static constexpr zt::Vec2 kLeaveButton{1820, 1030};
    static constexpr zt::Vec2 kDeadwoodLabel{1640, 410};

    // Round-end screen: per seat a meld row above a deadwood row, the seat's panel to the left, the score
    // bubbles at the right end of the deadwood rows and the meeting point between them.
    static constexpr float kAreaScale = 0.42F;
    static constexpr float kAreaGapWidth = 300.0F;
    static constexpr zt::Vec2 kMeldArea[2] = {{330, 895}, {330, 372}};
    static constexpr zt::Vec2 kDeadwoodArea[2] = {{330, 710}, {330, 187}};
    static constexpr zt::Vec2 kAreaPanel[2] = {{150, 800}, {150, 280}};
    static constexpr zt::Vec2 kScoreBall[2] = {{1800, 710}, {1800, 187}};
    static constexpr zt::Vec2 kMeetingPoint{1800, 450};
    // A canvas point as an offset from the canvas' centre (how the widget builder places a full-screen parent's
    // children).
    [[nodiscard]] static constexpr zt::Vec2 FromCanvas(zt::Vec2 point) { return {point.x - 960, point.y - 540}; }

    // The round end's line along the bottom edge, under the cards: why the round ended and the prize.
    static constexpr zt::Vec2 kRoundEndDetail{960, 48};

    // The standings between the rounds of a match (and its end): a panel over the middle of the laid-out hands (a
    // hand's melds with their gaps can reach across most of the table), a title, one row per seat (name left, match
    // score right) and a line under them (the countdown, or the match's result).
    static constexpr zt::Vec2 kStandingsPanel{1010, 540};
    static constexpr zt::Vec2 kStandingsSize{900, 640};
    static constexpr float kStandingsTitleY = 210;  // from the panel's centre
    static constexpr float kStandingsRowY[2] = {60, -50};
    static constexpr float kStandingsLineY = -170;
    static constexpr float kStandingsNoteY = -250;
};

}  // namespace Rummy
