#pragma once
// BotChoice is the built-in player's judgement of a hand, on the table's own meld evaluator: the card to let go
// (the one card whose loss leaves no deadwood goes onto the finish pile; otherwise the card whose loss keeps the most
// melded points, the higher card on a tie), and whether the discard pile's top is worth taking (it adds at least
// its own points to the melds). Pure functions over card codes; the driver that plays them lives with the bot.
#include <string>
#include <vector>

namespace Rummy {

class BotChoice {
  public:
    struct Discard {
        std::string card;      // the card to let go
        bool declare = false;  // onto the finish pile: the rest melds completely
    };
    // The choice for `hand` (14 cards), never `locked` (the card just taken from the discard pile).
    [[nodiscard]] static Discard ChooseDiscard(const std::vector<std::string>& hand, const std::string& locked);
    // Whether the discard pile's top card should be taken into `hand` (13 cards).
    [[nodiscard]] static bool WantsDiscardTop(const std::vector<std::string>& hand, const std::string& top);
};

}  // namespace Rummy
