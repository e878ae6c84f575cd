/*
 * Keeps the order of a holder's cards and each card's back pointer to its holder in step. Receive
 * is the way in: it takes the card from its old holder, lets the virtual AssignNewChild place it,
 * sets its facing and reports the result as a CardMove. InsertChild and EraseChild are where the
 * list and holder_ change together, so overrides should place cards through InsertChild.
 */
#include "rummy/rules/CardHolder.h"

#include <algorithm>

#include "rummy/rules/Card.h"

namespace Rummy {

CardHolder::CardHolder(HolderKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}

CardHolder::~CardHolder() {
    for (Card* card : cards_) {
        // A card that points to another holder by now keeps that pointer.
        if (card->holder_ == this) card->holder_ = nullptr;
    }
}

void CardHolder::FadeCards(bool fade) {
    for (Card* card : cards_) {
        if (fade) {
            card->DisableColorCard();
        } else {
            card->NormalColorCard();
        }
    }
}

// Compares pointers, not codes, so it finds this very card object.
std::optional<std::size_t> CardHolder::IndexOf(const Card* card) const {
    const auto found = std::find(cards_.begin(), cards_.end(), card);
    if (found == cards_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - cards_.begin());
}

Card* CardHolder::GetCardFromHolder(std::string_view cardCode) const {
    const auto found =
        std::find_if(cards_.begin(), cards_.end(), [&](const Card* card) { return card->cardCode() == cardCode; });
    return found == cards_.end() ? nullptr : *found;
}

CardMove CardHolder::Receive(Card& card, std::optional<std::size_t> index) {
    CardMove move;
    move.card = &card;
    move.from = card.holder_;
    const bool wasReversed = card.isReversed();
    if (CardHolder* from = card.holder_) {
        // Read before the card is erased, as the old position is lost afterwards.
        move.fromIndex = from->IndexOf(&card).value_or(0);
        from->EraseChild(card);
        from->UnparentChild(card);
    }
    if (index) {
        // For a move within one holder the index counts without the card: in [a, b, c], receiving
        // a at 1 gives [b, a, c].
        AssignNewChild(card, *index);
    } else {
        AssignNewChild(card);
    }
    if (card.holder_ != this) InsertChild(card, cards_.size());  // an override that forgot the card
    card.SetReversed(ArrivesFaceDown());
    move.to = this;
    // Looked up after adoption, because an override may have put the card elsewhere than asked.
    move.toIndex = IndexOf(&card).value_or(cards_.size());
    move.flipped = wasReversed != card.isReversed();
    return move;
}

void CardHolder::AssignNewChild(Card& card) {
    InsertChild(card, cards_.size());
}

void CardHolder::AssignNewChild(Card& card, std::size_t index) {
    InsertChild(card, index);
}

void CardHolder::UnparentChild(Card& /*card*/) {}

void CardHolder::InsertChild(Card& card, std::size_t index) {
    if (card.holder_ != nullptr && card.holder_ != this) card.holder_->EraseChild(card);
    if (card.holder_ == this) EraseChild(card);
    // Clamped after the erasing above: moving a card within a row of three to index 3 must end at
    // 2, the end of the two that remain.
    index = std::min(index, cards_.size());
    cards_.insert(cards_.begin() + static_cast<std::ptrdiff_t>(index), &card);
    card.holder_ = this;
}

void CardHolder::SetChildren(std::vector<Card*> cards) {
    // Only a reordering of the same cards: anything else would break the one-holder rule.
    if (cards.size() != cards_.size() || !std::is_permutation(cards.begin(), cards.end(), cards_.begin())) return;
    cards_ = std::move(cards);
}

void CardHolder::EraseChild(Card& card) {
    const auto found = std::find(cards_.begin(), cards_.end(), &card);
    if (found != cards_.end()) cards_.erase(found);
    if (card.holder_ == this) card.holder_ = nullptr;
}

}  // namespace Rummy
