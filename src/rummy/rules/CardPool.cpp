/*
 * Creates the 52 cards and finds them by arithmetic instead of searching. The constructor fills
 * owned_ and cards_ in the same order, and Find relies on that order matching the CardColor
 * values.
 */
#include "rummy/rules/CardPool.h"

#include "rummy/rules/Card.h"

namespace Rummy {

CardPool::CardPool() {
    owned_.reserve(kCardCount);
    cards_.reserve(kCardCount);
    for (CardColor color : kAllCardColors) {
        for (int rank = 1; rank <= 13; ++rank) {
            const auto value = static_cast<CardValue>(rank);
            std::string name = std::string{CardColorName(color)} + "_" + std::string{CardValueName(value)};
            owned_.push_back(std::make_unique<Card>(color, value, std::move(name)));
            cards_.push_back(owned_.back().get());
        }
    }
}

// Defined here because destroying the unique_ptrs needs the complete Card type, which the header
// only declares.
CardPool::~CardPool() = default;

Card* CardPool::FindByCode(std::string_view cardCode) const {
    const auto identity = Card::ParseCardCode(cardCode);
    return identity ? Find(identity->color, identity->value) : nullptr;
}

Card* CardPool::Find(CardColor color, CardValue value) const {
    const auto suit = static_cast<std::size_t>(color);
    const auto rank = static_cast<std::size_t>(value);
    if (suit >= 4 || rank < 1 || rank > 13) return nullptr;
    // Thirteen cards per suit: the queen of hearts is 2 * 13 + 12 - 1 = index 37.
    return cards_[suit * 13 + rank - 1];
}

}  // namespace Rummy
