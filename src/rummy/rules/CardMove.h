#pragma once
// One card moving between holders, as the scene needs it to animate: where it was, where it went and whether it
// turned over on the way (the flip between face down and face up).
#include <cstddef>

namespace Rummy {

class Card;
class CardHolder;

struct CardMove {
    Card* card = nullptr;
    CardHolder* from = nullptr;  // none when the card lay in no holder
    std::size_t fromIndex = 0;
    CardHolder* to = nullptr;
    std::size_t toIndex = 0;  // the card's index in `to` once the holder has settled (sorted, laid out)
    bool flipped = false;     // the card's facing changed
};

}  // namespace Rummy
