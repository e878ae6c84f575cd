#pragma once
// The card game's fixed values, separate from the application's constants: meld sizes, card points, the bonus of a
// gin, the seed step between rounds, the turn's clock and the delays the rules wait for. How cards are drawn and
// how long they take to move is the table's (TableLayout).
namespace Rummy {

struct TableConstants {
    static constexpr int CARD_SETS = 1;
    static constexpr int MIN_NUMBER_OF_CARDS_IN_SEQUENCE = 3;
    static constexpr int MIN_POINTS_PER_CARD = 1;
    static constexpr int MAX_POINTS_PER_CARD = 10;
    static constexpr int GIN_SCORE = 25;
    static constexpr int SEED_INCREASE_STEP = 100000;
    // Melds are striped in the order they are found; a fifth meld takes the first stripe again.
    static constexpr int MELD_COLOR_COUNT = 4;

    static constexpr float TIME_PER_TURN = 20.0F;
    static constexpr float AUTOTURN_DELAY = 0.33F;  // before a timed-out seat's automatic move
    static constexpr float LOCK_HAND_TIME = 0.5F;   // both piles ignore taps this long after a take
};

}  // namespace Rummy
