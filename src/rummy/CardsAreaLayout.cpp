/*
 * Walks the hand once from left to right, giving each card a slot and adding an empty one wherever
 * inSequence differs from the card before.
 */
#include "rummy/CardsAreaLayout.h"

#include "rummy/rules/Card.h"

namespace Rummy {

std::vector<AreaSlot> CardsAreaLayout::LayoutRow(const std::vector<Card*>& cards, float gapWidth, float areaScaleX,
                                                 float cardWidth) {
    std::vector<AreaSlot> slots;
    slots.reserve(cards.size() * 2);
    const auto xAt = [&](int index, float offset) {
        return (cardWidth / 2.0F + (cardWidth - TableLayout::CARD_SPACE_GAP) * static_cast<float>(index) + offset) *
               areaScaleX;
    };
    int index = 0;
    float offset = 0.0F;
    for (std::size_t k = 0; k < cards.size(); ++k) {
        if (k > 0 && cards[k]->inSequence() != cards[k - 1]->inSequence()) {
            slots.push_back(AreaSlot{nullptr, xAt(index, offset)});
            // The gap also takes an index step, so it adds gapWidth minus CARD_SPACE_GAP: with 100
            // and 40, 60 before scaling.
            offset += gapWidth - cardWidth;
            ++index;
        }
        slots.push_back(AreaSlot{cards[k], xAt(index, offset)});
        ++index;
    }
    return slots;
}

}  // namespace Rummy
