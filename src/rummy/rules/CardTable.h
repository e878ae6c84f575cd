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

    // `card_fetched`: remember the card and put it on top of the stock (with hidden hands, swapping it out of the
    // opponent's hand first when it was standing in there; the swaps are added to `swaps`).
    void CardFetched(const WireCard& card, std::vector<CardMove>* swaps = nullptr);

    // `shuffle_pile`: every discard but the top one goes back under the stock, face down. The server's `topCode`
    // names the card that stays when the pile holds it; otherwise the pile's own top card stays.
    std::vector<CardMove> ShufflePile(std::string_view topCode);

    // `card_taken_from_deck`: the opponent drew `cardCode` from the stock (the stock's top card when the message
    // names none, or names a card the stock does not hold). The card goes face down into the opponent's hand so
    // that its hand and the discard pile stay as on the server. None when the stock is empty; a card named in
    // the local player's hand or on the finish pile is never taken (logged).
    std::optional<CardMove> OpponentTookFromDeck(std::string_view cardCode);
    // `card_taken_from_discard_confirm`: the opponent takes the pile's top card, which everyone has now seen.
    std::optional<CardMove> OpponentTookFromDiscardPile();
    // A discard of `hand`. The card normally lies in that hand; when it does not (this table never saw the
    // opponent draw it from the stock), it is taken from wherever it lies on the table. None when no card of the
    // pack has that code.
    std::optional<CardMove> DiscardFromHand(Hand& hand, std::string_view cardCode,
                                            std::vector<CardMove>* swaps = nullptr);
    // A declaration: the card goes to the finish pile.
    CardMove Declare(Card& card);

    // --- hidden hands (the server deals the opponent's cards as a count and never names its stock draws) ---
    // The opponent's hand then holds face-down stand-ins: cards of the pack whose real place nobody here knows.
    // When the server names one of the opponent's cards (a discard, the finish card, the reveal), that card is
    // swapped with a stand-in, which takes its place in the stock; the swaps are reported so the scene can put
    // both cards straight into place.
    bool hiddenHands = false;
    // The card with that code in `hand`: already there, or swapped in for a stand-in (hidden hands only). None when
    // it cannot be there (no such card, or it lies in the local hand or on a pile).
    Card* BringIntoHand(Hand& hand, std::string_view cardCode, std::vector<CardMove>& swaps);
    // The end of the game as the server tells it: `finishCode` (when given) goes to the finish pile unless it is
    // there already, then each revealed hand is made to hold exactly the server's cards (missing ones come from
    // wherever they lie, extra ones go back under the stock). Returns the moves to show; swaps as above.
    std::vector<CardMove> ShowEnd(std::string_view finishCode, const std::vector<DealPlayer>& revealed,
                                  std::vector<CardMove>& swaps);

    // --- a turn the server played for the local seat (its time ran out there) ---
    // Set by the deal: the server plays a silent seat's expired turn itself and tells that seat.
    bool serverSettlesTimeouts = false;
    // The server's word on such a turn: the local hand becomes exactly `handCodes` and the discard pile exactly
    // `discardCodes` (bottom to top), whatever this table played meanwhile. A card either names comes from
    // wherever it lies (a stand-in in the opponent's hand is replaced there by a stock card); a card of the local
    // hand or the discard pile that neither names goes back on top of the stock, face down (the server names the
    // next stock draw before it is taken). Returns the moves; none, with nothing moved, when the lists name an
    // unknown card or a card twice, or a card the opponent is known to hold.
    std::optional<std::vector<CardMove>> TakeServerTurn(const std::vector<std::string>& handCodes,
                                                        const std::vector<std::string>& discardCodes);

    // Start of a round: forget which opponent cards were seen.
    void ForgetShownCards() { shownOpponentCards_.clear(); }

    // The card with that code, wherever it lies, or none.
    [[nodiscard]] Card* FindCard(std::string_view cardCode) const { return pool.FindByCode(cardCode); }
    [[nodiscard]] Hand* HandOf(std::string_view playerId);
    [[nodiscard]] std::vector<Hand*> HandsInPlayerOrder() { return {&playerHand, &opponentHand}; }

  private:
    [[nodiscard]] bool IsStandIn(const Card* card) const;
    // A seen card that has left the opponent's hand (a discard, the finish pile, back into the stock) is unknown
    // again: should it come back as a stand-in for an unseen draw, it must give way like any other. Every
    // operation that can put a card into the opponent's hand forgets those cards first.
    void ForgetCardsThatLeft();
    // The opponent's cards that every player has seen since they last came into its hand (taken from the discard
    // pile, named by the server): never stand-ins.
    std::vector<const Card*> shownOpponentCards_;

  public:
    // Declared first: the cards outlive every holder that points at them.
    CardPool pool;
    Deck deck;
    DiscardPile discardPile;
    FinishPile finishPile;
    Hand playerHand;
    BotHand opponentHand;
};

}  // namespace Rummy
