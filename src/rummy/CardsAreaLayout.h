#pragma once
// CardsAreaLayout places a hand's cards in a row of the round-end screen: neighbouring cards overlap by
// CARD_SPACE_GAP, and wherever a new meld starts a gap object takes a slot of its own. A deadwood row has no melds
// and so no gaps. The round-end screen's areas animate cards to these slots. Stateless.
#include <vector>

#include "rummy/TableLayout.h"

namespace Rummy {

class Card;

struct AreaSlot {
    Card* card = nullptr;  // none for a gap
    float x = 0.0F;        // area-local x of a card; gaps report the slot's x as a card there would have it
};

class CardsAreaLayout {
  public:
    [[nodiscard]] static std::vector<AreaSlot> LayoutRow(const std::vector<Card*>& cards, float gapWidth,
                                                         float areaScaleX = 1.0F,
                                                         float cardWidth = TableLayout::CARD_WIDTH);
};

}  // namespace Rummy
