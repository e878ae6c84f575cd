#pragma once
// Deck is the stock: the face-down pile the pack sits in between rounds. At the start of each round it orders the
// pool by the game seed and stacks every card back (the last card of the order on top); it deals the server's
// deal into the hands and the discard pile; and it puts the card the server fetched for the local player on top.
// The client never shuffles for play: the seeded order only decides which face-down card sits where.
// Owned by the CardTable. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "rummy/rules/CardHolder.h"
#include "rummy/rules/ITakeCard.h"
#include "rummy/rules/WireCard.h"

namespace Rummy {

class CardPool;
class DiscardPile;
class Hand;

// The moves of one deal in the order the cards were dealt, and the entries that could not be dealt.
struct DealResult {
    std::vector<CardMove> moves;
    std::vector<std::string> skippedEntries;  // what was wrong with each, for the log and the tests
};

class Deck : public CardHolder, public ITakeCard {
  public:
    explicit Deck(const CardPool& pool);

    // Orders the pool by the seed and stacks every card back into the stock, face down.
    void ResetState(int seed);

    // Deals card i of every hand's entry for i = 0..n-1 (n = the first entry's card count), hands in the given
    // order, then the deal's `lastCard` to the discard pile. An entry that matches no card of the stock (no such
    // card, or one already dealt) is skipped and logged; so is a hand that has no entry. A hidden hand (an entry
    // with a count and no cards) is dealt that many face-down stand-ins: stock cards the deal names nowhere.
    DealResult DealCards(const DealMessage& deal, const std::vector<Hand*>& handsToDeal, DiscardPile& discardPile);

    std::optional<CardMove> TakeCard(Hand& hand) override;

    // Moves the card with that code to the top of the stock; false (and logged) when the stock does not hold it.
    bool SetCardOnTop(const WireCard& cardData);
    // The first card of `list` matching the server's card, or none.
    [[nodiscard]] static Card* GetCardFromData(const WireCard& cardData, const std::vector<Card*>& list);

    // The number of cards in the stock, or empty when there are none.
    [[nodiscard]] std::string GetCardsCountText() const;
    void FadeDeckCards(bool fade);

    // The pool in its current (seeded) order.
    [[nodiscard]] const std::vector<Card*>& cardsPool() const { return cardsPool_; }

    // Taps on the stock are ignored while set.
    bool lockTakeCard = false;
    // The last card the server fetched for the local player; kept for the whole game once set.
    std::optional<WireCard> cachedCard;

  private:
    std::vector<Card*> cardsPool_;
};

}  // namespace Rummy
