#pragma once
// The card game's fixed values, separate from the application's constants: meld sizes, card points, the bonus of a
// gin, the seed step between rounds, animation times, and the table's fixed colours and card size.
#include <array>

#include "rummy/rules/RummyTypes.h"

namespace Rummy {

struct TableConstants {
    static constexpr int CARD_SETS = 1;
    static constexpr int MIN_NUMBER_OF_CARDS_IN_SEQUENCE = 3;
    static constexpr int MIN_POINTS_PER_CARD = 1;
    static constexpr int MAX_POINTS_PER_CARD = 10;
    static constexpr int GIN_SCORE = 25;
    static constexpr int SEED_INCREASE_STEP = 100000;

    static constexpr float MOVE_ANIM_TIME = 0.33F;
    static constexpr float DEAL_ANIM_TIME = 0.3F;
    static constexpr float TIME_BETWEEN_DEAL_CARD = 0.15F;
    static constexpr float QUICK_ANIM_TIME = 0.25F;
    static constexpr float CARD_GROW_ANIM_SPEED = 0.33F;
    static constexpr float LOCK_HAND_TIME = 0.5F;
    static constexpr float TIME_PER_TURN = 20.0F;
    static constexpr float AUTOTURN_DELAY = 0.33F;
    static constexpr float SOUND_LOCK_TIME = 0.075F;
    static constexpr float DRAG_CARD_Z_DISTANCE = -150.0F;
    static constexpr float DRAG_CARD_Z_ANIM_TIME = 0.5F;
    static constexpr float DRAG_STRENGTH = 0.33F;
    static constexpr float DRAG_MAX_ANGLE = 18.0F;
    static constexpr float TAP_ZOOM_CARD_SIZE = 1.15F;
    static constexpr float SELECTED_MOVE_CARD_HEIGHT = 50.0F;
    static constexpr float SEQUENCED_CARDS_SCALE_FACTOR = 0.95F;
    static constexpr float CARD_SPACE_GAP = 100.0F;

    static constexpr float CARD_WIDTH = 300.0F;
    static constexpr float CARD_HEIGHT = 430.0F;

    static constexpr Rgba DISABLED_COLOR = Rgba::FromBytes(88, 86, 86);
    static constexpr Rgba NORMAL_COLOR = Rgba{1.0F, 1.0F, 1.0F, 1.0F};
    static constexpr Rgba INVISIBLE_COLOR = Rgba{0.0F, 0.0F, 0.0F, 0.0F};
    // Meld stripes, in the order melds are found: blue, green, yellow, red.
    static constexpr std::array<Rgba, 4> SEQUENCE_COLORS{Rgba::FromBytes(76, 179, 221), Rgba::FromBytes(84, 176, 85),
                                                         Rgba::FromBytes(232, 222, 0), Rgba::FromBytes(255, 85, 66)};
};

}  // namespace Rummy
