/*
 * Moves cards between the stock, the discard pile, the finish pile and the two hands as the round
 * goes on, and reports the moves so that the scene can animate them. StartRound clears the table,
 * Deal fills it and OnDealFinished unlocks the hands. With hidden hands the opponent's cards are
 * mostly placeholders: when the server names a card that lies in the stock, it trades places with
 * one of them. shownOpponentCards_ lists the cards known to be in that hand, and IsStandIn uses it
 * to tell which ones may still be traded.
 */
#include "rummy/rules/CardTable.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "rummy/rules/Card.h"
#include "rummy/rules/GameData.h"

namespace Rummy {

CardTable::CardTable(std::string localPlayerId, std::string opponentId)
    : deck(pool), playerHand(std::move(localPlayerId)), opponentHand(std::move(opponentId)) {}

void CardTable::StartRound(GameData& gameData) {
    // The seed has to move on before the deck reads it in the last step, or the deck would be
    // reset with the previous round's seed.
    gameData.IncreaseSeed();
    hiddenHands = false;
    serverSettlesTimeouts = false;
    ForgetShownCards();
    playerHand.ResetState();
    opponentHand.ResetState();
    for (Card* card : pool.GetCards()) card->ResetState();
    deck.ResetState(gameData.gameRandomSeed);
}

DealResult CardTable::Deal(const DealMessage& deal) {
    hiddenHands = deal.hiddenHands;
    serverSettlesTimeouts = deal.settlesTimeouts;
    return deck.DealCards(deal, HandsInPlayerOrder(), discardPile);
}

void CardTable::OnDealFinished() {
    playerHand.UnlockHand();
    opponentHand.UnlockHand();
}

void CardTable::CardFetched(const WireCard& card, std::vector<CardMove>* swaps) {
    ForgetCardsThatLeft();
    // Remembered so that an unnamed opponent draw in OpponentTookFromDeck passes over this card.
    deck.cachedCard = card;
    // With hidden hands the fetched card may be standing in for an opponent's card: a stock card takes its place.
    Card* named = Deck::GetCardFromData(card, opponentHand.GetCardsFromZone());
    if (named != nullptr && IsStandIn(named) && !deck.IsEmpty()) {
        // The bottom card is picked before `named` enters the stock, so the two are different
        // cards and the top of the stock is not used up.
        Card* replacement = deck.GetCardsFromZone().front();
        // Read before the move, since `named` has no index in the hand afterwards; the replacement
        // then fills the same slot.
        const std::size_t handIndex = opponentHand.IndexOf(named).value_or(0);
        CardMove out = deck.Receive(*named);
        CardMove in = opponentHand.Receive(*replacement, handIndex);
        if (swaps != nullptr) {
            swaps->push_back(out);
            swaps->push_back(in);
        }
    }
    // Comes after the swap, because the fetched card may only just have returned to the stock.
    deck.SetCardOnTop(card);
}

std::vector<CardMove> CardTable::ShufflePile(std::string_view topCode) {
    std::vector<CardMove> moves;
    if (discardPile.IsEmpty()) return moves;
    Card* keep = discardPile.GetCardFromHolder(topCode);
    if (keep == nullptr) {
        if (!topCode.empty()) {
            zt::Log::Warning("Rummy shuffle: the top card \"" + std::string{topCode} +
                             "\" is not on the discard pile; its own top card stays");
        }
        keep = discardPile.GetFirstAvailableCard();
    }
    // A copy, because Receive takes cards out of the pile while the loop runs.
    const std::vector<Card*> cards = discardPile.GetCardsFromZone();
    std::size_t bottom = 0;  // the returned cards go under the stock, in pile order, so its top card stays on top
    for (Card* card : cards) {
        if (card == keep) continue;
        card->NormalColorCard();
        // With 5H, 9C, KD on the pile and KD kept, 5H goes to stock index 0 and 9C to index 1,
        // below the cards already there.
        moves.push_back(deck.Receive(*card, bottom++));
    }
    return moves;
}

std::optional<CardMove> CardTable::DiscardFromHand(Hand& hand, std::string_view cardCode,
                                                   std::vector<CardMove>* swaps) {
    // The swaps are carried out even when the caller passes no list; they then simply go
    // unreported.
    std::vector<CardMove> ownSwaps;
    Card* card = BringIntoHand(hand, cardCode, swaps != nullptr ? *swaps : ownSwaps);
    // A card that is not in the hand is still discarded from wherever it lies, so the pile follows
    // the server. Only a code that names no card gives no move.
    if (card == nullptr) {
        card = FindCard(cardCode);
        if (card == nullptr) {
            zt::Log::Warning("Rummy discard: \"" + std::string{cardCode} + "\" names no card");
            return std::nullopt;
        }
        const CardHolder* holder = card->GetHolder();
        zt::Log::Warning("Rummy discard: \"" + std::string{cardCode} + "\" is not in " + hand.name() + "; taken from " +
                         (holder != nullptr ? holder->name() : std::string{"no holder"}));
    }
    return discardPile.Receive(*card);
}

std::optional<CardMove> CardTable::OpponentTookFromDeck(std::string_view cardCode) {
    ForgetCardsThatLeft();
    if (cardCode.empty() && hiddenHands) {
        // The server does not say which card: any stock card but the one it fetched for the local player.
        const auto& stock = deck.GetCardsFromZone();
        // Searches from the top of the stock down, so the fetched card is passed over and the next
        // one below it is taken.
        for (auto it = stock.rbegin(); it != stock.rend(); ++it) {
            if (deck.cachedCard && (*it)->cardCode() == deck.cachedCard->code) continue;
            Card* card = *it;
            card->NormalColorCard();
            return opponentHand.Receive(*card);
        }
        zt::Log::Warning("Rummy stock draw: the stock is empty");
        return std::nullopt;
    }
    Card* card = cardCode.empty() ? nullptr : deck.GetCardFromHolder(cardCode);
    if (card == nullptr && !cardCode.empty()) {
        Card* named = FindCard(cardCode);
        const CardHolder* holder = named != nullptr ? named->GetHolder() : nullptr;
        if (holder == &opponentHand) return std::nullopt;  // already there: nothing to move
        // A card in the local hand or on the finish pile is never pulled away for the opponent's
        // draw; the stock's top card goes instead.
        if (named != nullptr && holder != &playerHand && holder != &finishPile) {
            zt::Log::Warning("Rummy stock draw: \"" + std::string{cardCode} + "\" is not in the stock; taken from " +
                             (holder != nullptr ? holder->name() : std::string{"no holder"}));
            card = named;
        } else {
            zt::Log::Warning("Rummy stock draw: \"" + std::string{cardCode} +
                             "\" cannot be the opponent's draw; the stock's top card is taken");
        }
    }
    // Still none when the server gave no code, or gave one that cannot be used.
    if (card == nullptr) card = deck.GetFirstAvailableCard();
    if (card == nullptr) {
        zt::Log::Warning("Rummy stock draw: the stock is empty");
        return std::nullopt;
    }
    card->NormalColorCard();
    return opponentHand.Receive(*card);
}

CardMove CardTable::Declare(Card& card) {
    return finishPile.Receive(card);
}

std::optional<CardMove> CardTable::OpponentTookFromDiscardPile() {
    ForgetCardsThatLeft();
    auto move = discardPile.TakeCard(opponentHand);
    if (move) shownOpponentCards_.push_back(move->card);
    return move;
}

// Called before the list is relied on. Without it, a card that left the opponent's hand and came
// back in an unnamed draw would still count as known.
void CardTable::ForgetCardsThatLeft() {
    std::erase_if(shownOpponentCards_, [&](const Card* card) { return card->GetHolder() != &opponentHand; });
}

bool CardTable::IsStandIn(const Card* card) const {
    return hiddenHands && card->GetHolder() == &opponentHand &&
           std::find(shownOpponentCards_.begin(), shownOpponentCards_.end(), card) == shownOpponentCards_.end();
}

Card* CardTable::BringIntoHand(Hand& hand, std::string_view cardCode, std::vector<CardMove>& swaps) {
    ForgetCardsThatLeft();
    Card* card = FindCard(cardCode);
    if (card == nullptr || card->GetHolder() == &hand) return card;
    // Only the opponent's hidden hand can trade, and only for a stock card; anywhere else the
    // card's place is real.
    if (!hiddenHands || &hand != &opponentHand || card->GetHolder() != &deck) return nullptr;
    const auto& held = opponentHand.GetCardsFromZone();
    const auto standIn = std::find_if(held.begin(), held.end(), [&](const Card* c) { return IsStandIn(c); });
    if (standIn == held.end()) return nullptr;
    Card* swapped = *standIn;
    const std::size_t stockIndex = deck.IndexOf(card).value_or(deck.Count());
    const std::size_t handIndex = opponentHand.IndexOf(swapped).value_or(0);
    swaps.push_back(deck.Receive(*swapped, stockIndex));
    swaps.push_back(opponentHand.Receive(*card, handIndex));
    // Listed at once, so that a later call cannot trade this card out again.
    shownOpponentCards_.push_back(card);
    return card;
}

std::vector<CardMove> CardTable::ShowEnd(std::string_view finishCode, const std::vector<DealPlayer>& revealed,
                                         std::vector<CardMove>& swaps) {
    ForgetCardsThatLeft();
    std::vector<CardMove> moves;
    if (!finishCode.empty()) {
        // Brought into the opponent's hand first, so a finish card still in the stock leaves from
        // the hand. Null here can also mean that it lies in the local hand or already on the
        // finish pile, hence the plain lookup next.
        Card* card = BringIntoHand(opponentHand, finishCode, swaps);
        if (card == nullptr) card = FindCard(finishCode);
        if (card == nullptr) {
            zt::Log::Warning("Rummy end: the finish card \"" + std::string{finishCode} + "\" names no card");
        } else if (card->GetHolder() != &finishPile) {
            moves.push_back(finishPile.Receive(*card));
        }
    }
    for (const DealPlayer& entry : revealed) {
        Hand* hand = HandOf(entry.playerId);
        // An empty list says nothing about the hand, so its cards stay as they are.
        if (hand == nullptr || entry.cards.empty()) continue;
        // Revealed cards that already lie in the hand are no stand-ins: no swap may take them out.
        for (const WireCard& data : entry.cards) {
            const Card* card = FindCard(data.code);
            // For the local hand this entry has no effect: IsStandIn looks only at the opponent's
            // cards, and ForgetCardsThatLeft drops it.
            if (card != nullptr && card->GetHolder() == hand) shownOpponentCards_.push_back(card);
        }
        std::vector<const Card*> keep;
        for (const WireCard& data : entry.cards) {
            Card* card = BringIntoHand(*hand, data.code, swaps);
            if (card == nullptr) {
                card = Deck::GetCardFromData(data, pool.GetCards());
                if (card == nullptr) continue;
                zt::Log::Warning("Rummy end: " + card->cardCode() + " of " + hand->name() + " lay in " +
                                 (card->GetHolder() != nullptr ? card->GetHolder()->name() : std::string{"no holder"}));
                moves.push_back(hand->Receive(*card));
            }
            keep.push_back(card);
        }
        const std::vector<Card*> held = hand->GetCardsFromZone();
        for (Card* card : held) {
            if (std::find(keep.begin(), keep.end(), card) != keep.end()) continue;
            if (!IsStandIn(card)) zt::Log::Warning("Rummy end: " + card->cardCode() + " is not in " + hand->name());
            // Leftovers go under the stock and are reported as swaps, apart from the moves that
            // are returned.
            swaps.push_back(deck.Receive(*card, 0));
        }
    }
    return moves;
}

// Checks every code before moving anything, so a refused message returns no value and leaves the
// holders untouched. After that it clears out unnamed cards, fills the hand and puts the pile in
// order.
std::optional<std::vector<CardMove>> CardTable::TakeServerTurn(const std::vector<std::string>& handCodes,
                                                               const std::vector<std::string>& discardCodes) {
    ForgetCardsThatLeft();
    std::vector<Card*> named;
    for (const auto* codes : {&handCodes, &discardCodes}) {
        for (const std::string& code : *codes) {
            Card* card = FindCard(code);
            if (card == nullptr || std::find(named.begin(), named.end(), card) != named.end()) {
                zt::Log::Warning("Rummy server turn: \"" + code + "\" is no card or named twice; ignored");
                return std::nullopt;
            }
            if (card->GetHolder() == &opponentHand && !IsStandIn(card)) {
                zt::Log::Warning("Rummy server turn: " + code + " is known to be in the opponent's hand; ignored");
                return std::nullopt;
            }
            named.push_back(card);
        }
    }
    const auto isNamed = [&](const Card* card) { return std::find(named.begin(), named.end(), card) != named.end(); };
    std::vector<CardMove> moves;
    // A card the opponent's hand only stood in with: a stock card nobody names takes its place there.
    const auto freeFromOpponent = [&](Card& card) {
        if (card.GetHolder() != &opponentHand) return;
        const auto& stock = deck.GetCardsFromZone();
        const auto spare = std::find_if(stock.begin(), stock.end(), [&](const Card* c) { return !isNamed(c); });
        if (spare == stock.end()) return;
        // Takes the slot of the card about to leave, so the opponent's count stays the same. With
        // no spare stock card the hand ends one card shorter.
        moves.push_back(opponentHand.Receive(**spare, opponentHand.IndexOf(&card).value_or(0)));
    };
    // Unnamed cards go back first, which also gives freeFromOpponent more spare cards to choose
    // from.
    for (Card* card : std::vector<Card*>(playerHand.GetCardsFromZone())) {
        if (!isNamed(card)) moves.push_back(deck.Receive(*card));
    }
    for (Card* card : std::vector<Card*>(discardPile.GetCardsFromZone())) {
        if (!isNamed(card)) moves.push_back(deck.Receive(*card));
    }
    for (const std::string& code : handCodes) {
        Card* card = FindCard(code);
        // Cards already in the hand are not received again, so they cause no moves.
        if (card->GetHolder() == &playerHand) continue;
        freeFromOpponent(*card);
        card->NormalColorCard();
        moves.push_back(playerHand.Receive(*card));
    }
    // Read only now, after unnamed cards and those claimed by the hand have left the pile. If the
    // rest already matches the server's list, nothing moves.
    std::vector<std::string> pile;
    for (const Card* card : discardPile.GetCardsFromZone()) pile.push_back(card->cardCode());
    if (pile != discardCodes) {
        // Received again bottom first, each card ends on top: the pile in the server's order.
        for (const std::string& code : discardCodes) {
            Card* card = FindCard(code);
            freeFromOpponent(*card);
            card->NormalColorCard();
            moves.push_back(discardPile.Receive(*card));
        }
    }
    return moves;
}

Hand* CardTable::HandOf(std::string_view playerId) {
    if (playerHand.playerId() == playerId) return &playerHand;
    if (opponentHand.playerId() == playerId) return &opponentHand;
    // ShowEnd skips a revealed hand whose player is at neither seat.
    return nullptr;
}

}  // namespace Rummy
