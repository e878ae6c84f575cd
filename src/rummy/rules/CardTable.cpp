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

CardMove CardTable::Declare(Card& card) {
    return finishPile.Receive(card);
}

Hand* CardTable::HandOf(std::string_view playerId) {
    if (playerHand.playerId() == playerId) return &playerHand;
    if (opponentHand.playerId() == playerId) return &opponentHand;
    return nullptr;
}

}  // namespace Rummy
