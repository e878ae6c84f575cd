#include "rummy/rules/CardTable.h"

#include "platform/log/Log.h"
#include "rummy/rules/Card.h"
#include "rummy/rules/GameData.h"

namespace Rummy {

CardTable::CardTable(std::string localPlayerId, std::string opponentId)
    : deck(pool), playerHand(std::move(localPlayerId)), opponentHand(std::move(opponentId)) {}

void CardTable::StartRound(GameData& gameData) {
    gameData.IncreaseSeed();
    playerHand.ResetState();
    opponentHand.ResetState();
    for (Card* card : pool.GetCards()) card->ResetState();
    deck.ResetState(gameData.gameRandomSeed);
}

DealResult CardTable::Deal(const DealMessage& deal) {
    return deck.DealCards(deal, HandsInPlayerOrder(), discardPile);
}

void CardTable::OnDealFinished() {
    playerHand.UnlockHand();
    opponentHand.UnlockHand();
}

void CardTable::CardFetched(const WireCard& card) {
    deck.cachedCard = card;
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
    const std::vector<Card*> cards = discardPile.GetCardsFromZone();
    std::size_t bottom = 0;  // the returned cards go under the stock, in pile order, so its top card stays on top
    for (Card* card : cards) {
        if (card == keep) continue;
        card->NormalColorCard();
        moves.push_back(deck.Receive(*card, bottom++));
    }
    return moves;
}

std::optional<CardMove> CardTable::DiscardFromHand(Hand& hand, std::string_view cardCode) {
    Card* card = hand.GetCardFromHand(cardCode);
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
    Card* card = cardCode.empty() ? nullptr : deck.GetCardFromHolder(cardCode);
    if (card == nullptr && !cardCode.empty()) {
        Card* named = FindCard(cardCode);
        const CardHolder* holder = named != nullptr ? named->GetHolder() : nullptr;
        if (holder == &opponentHand) return std::nullopt;  // already there: nothing to move
        if (named != nullptr && holder != &playerHand && holder != &finishPile) {
            zt::Log::Warning("Rummy stock draw: \"" + std::string{cardCode} + "\" is not in the stock; taken from " +
                             (holder != nullptr ? holder->name() : std::string{"no holder"}));
            card = named;
        } else {
            zt::Log::Warning("Rummy stock draw: \"" + std::string{cardCode} +
                             "\" cannot be the opponent's draw; the stock's top card is taken");
        }
    }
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

Hand* CardTable::HandOf(std::string_view playerId) {
    if (playerHand.playerId() == playerId) return &playerHand;
    if (opponentHand.playerId() == playerId) return &opponentHand;
    return nullptr;
}

}  // namespace Rummy
