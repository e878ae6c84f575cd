#pragma once
// CardTable is the whole pack on the table as plain state: the pool, the stock, the discard pile, the finish pile
// and the two hands (index 0 the local player's, index 1 the opponent's). The round controller owns one and drives
// it from the server's messages; every operation that moves cards reports the moves so the scene can animate and
// flip them. Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rummy/rules/BotHand.h"
#include "rummy/rules/CardPool.h"
#include "rummy/rules/Deck.h"
#include "rummy/rules/DiscardPile.h"
#include "rummy/rules/FinishPile.h"
#include "rummy/rules/Hand.h"

namespace Rummy {

class GameData;

class CardTable {
  public:
    CardTable(std::string localPlayerId, std::string opponentId);

    // Start of a round: increase the seed, dissolve every meld, turn every card face down, restack the stock.
    void StartRound(GameData& gameData);
    // Deals the server's deal in player order (the local hand first).
    DealResult Deal(const DealMessage& deal);
    // The deal has been shown: both hands start, sort and find their melds.
    void OnDealFinished();

    // `card_fetched`: remember the card and put it on top of the stock.
    void CardFetched(const WireCard& card);

    // `shuffle_pile`: every discard but the top one goes back under the stock, face down. The server's `topCode`
    // names the card that stays when the pile holds it; otherwise the pile's own top card stays.
    std::vector<CardMove> ShufflePile(std::string_view topCode);

    // `card_taken_from_deck`: the opponent drew `cardCode` from the stock (the stock's top card when the message
    // names none, or names a card the stock does not hold). The card goes face down into the opponent's hand so
    // that its hand and the discard pile stay as on the server. None when the stock is empty; a card named in
    // the local player's hand or on the finish pile is never taken (logged).
    std::optional<CardMove> OpponentTookFromDeck(std::string_view cardCode);
    // A discard of `hand`. The card normally lies in that hand; when it does not (this table never saw the
    // opponent draw it from the stock), it is taken from wherever it lies on the table. None when no card of the
    // pack has that code.
    std::optional<CardMove> DiscardFromHand(Hand& hand, std::string_view cardCode);
    // A declaration: the card goes to the finish pile.
    CardMove Declare(Card& card);

    // The card with that code, wherever it lies, or none.
    [[nodiscard]] Card* FindCard(std::string_view cardCode) const { return pool.FindByCode(cardCode); }
    [[nodiscard]] Hand* HandOf(std::string_view playerId);
    [[nodiscard]] std::vector<Hand*> HandsInPlayerOrder() { return {&playerHand, &opponentHand}; }

    // Declared first: the cards outlive every holder that points at them.
    CardPool pool;
    Deck deck;
    DiscardPile discardPile;
    FinishPile finishPile;
    Hand playerHand;
    BotHand opponentHand;
};

}  // namespace Rummy
