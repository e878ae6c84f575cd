/*
 * Taking a card looks up the pile's top and passes it to the hand, whose Receive makes the move
 * and reports it. The sorts reorder a copy of the pointer list, so the caller's list stays as it
 * was.
 */
#include "rummy/rules/CardsExtensions.h"

#include "rummy/rules/Card.h"
#include "rummy/rules/CardHolder.h"
#include "rummy/rules/Hand.h"

namespace Rummy {

std::optional<CardMove> CardsExtensions::TakeCard(CardHolder& pile, Hand& hand) {
    Card* top = GetFirstAvailableCard(pile);
    if (top == nullptr) return std::nullopt;
    return hand.Receive(*top);
}

Card* CardsExtensions::GetFirstAvailableCard(const CardHolder& holder) {
    return holder.GetFirstAvailableCard();
}

std::vector<Card*> CardsExtensions::SortCardsByValue(const std::vector<Card*>& cards) {
    std::vector<Card*> sorted = cards;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Card* left, const Card* right) { return left->Rank() < right->Rank(); });
    return sorted;
}

std::vector<Card*> CardsExtensions::SortCardsByColor(const std::vector<Card*>& cards) {
    std::vector<Card*> sorted = cards;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Card* left, const Card* right) {
        if (left->cardColor() != right->cardColor()) return left->cardColor() < right->cardColor();
        // Rank decides only inside one suit, so a low card of a later suit still comes after a
        // high card of an earlier one.
        return left->Rank() < right->Rank();
    });
    return sorted;
}

}  // namespace Rummy
