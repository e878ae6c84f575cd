#pragma once
// CardHolder is an ordered pile or row of cards: the stock, the discard pile, the finish pile, a hand or a
// round-end area. The first card is the bottom (or the left end of a row), the last card the top. Every move of a
// card into a holder goes through Receive, which takes the card out of the holder it lay in, lets the new holder
// adopt it and settles its facing, and reports the move. Holders do not own cards (the CardPool does); the pool
// must outlive them. Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rummy/rules/CardMove.h"

namespace Rummy {

class Card;

enum class HolderKind { Stock, DiscardPile, FinishPile, Hand, Area };

class CardHolder {
  public:
    CardHolder(HolderKind kind, std::string name);
    virtual ~CardHolder();
    CardHolder(const CardHolder&) = delete;
    CardHolder& operator=(const CardHolder&) = delete;

    [[nodiscard]] HolderKind kind() const { return kind_; }
    [[nodiscard]] const std::string& name() const { return name_; }

    // The cards in order, bottom (left) first.
    [[nodiscard]] const std::vector<Card*>& GetCardsFromZone() const { return cards_; }
    [[nodiscard]] std::size_t Count() const { return cards_.size(); }
    [[nodiscard]] bool IsEmpty() const { return cards_.empty(); }
    // The top card (the last one), or none.
    [[nodiscard]] Card* GetFirstAvailableCard() const { return cards_.empty() ? nullptr : cards_.back(); }
    [[nodiscard]] std::optional<std::size_t> IndexOf(const Card* card) const;
    [[nodiscard]] bool Contains(const Card* card) const { return IndexOf(card).has_value(); }
    // The first card with that code, or none.
    [[nodiscard]] Card* GetCardFromHolder(std::string_view cardCode) const;

    // Whether cards lying here are shown face down (the stock and the opponent's hand).
    [[nodiscard]] virtual bool ArrivesFaceDown() const { return kind_ == HolderKind::Stock; }

    // Moves `card` here from wherever it lies. Without an index the holder chooses the place (the top of a pile,
    // the slot before the melds of a hand); with one the card is put at that index (clamped to the end).
    CardMove Receive(Card& card, std::optional<std::size_t> index = std::nullopt);

  protected:
    // Adoption hooks; each returns nothing and leaves the card somewhere in `cards_`.
    virtual void AssignNewChild(Card& card);
    virtual void AssignNewChild(Card& card, std::size_t index);
    // The card has already been taken out of `cards_` when this runs.
    virtual void UnparentChild(Card& card);

    // Puts the card at `index` (clamped), taking it out of any holder first.
    void InsertChild(Card& card, std::size_t index);
    // Reorders the cards; ignored unless `cards` holds exactly the same cards.
    void SetChildren(std::vector<Card*> cards);
    // Greys every card here out (fade) or gives them their normal colour back.
    void FadeCards(bool fade);

  private:
    void EraseChild(Card& card);

    HolderKind kind_;
    std::string name_;
    std::vector<Card*> cards_;
};

}  // namespace Rummy
