/*
 * Stacks the stock from a seed, deals from it and serves later draws. A round runs ResetState,
 * which brings the whole pack back into the stock, then DealCards, which moves cards to the hands
 * and the discard pile; TakeCard and SetCardOnTop then work on what is left. The top of the stock
 * is the end of its card list, which is why cards are inserted at Count(). cardsPool_ keeps the
 * whole pack whatever has been dealt, while GetCardsFromZone gives only the cards still in the
 * stock.
 */
#include "rummy/rules/Deck.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "rummy/rules/Card.h"
#include "rummy/rules/CardPool.h"
#include "rummy/rules/CardsExtensions.h"
#include "rummy/rules/DiscardPile.h"
#include "rummy/rules/Hand.h"
#include "rummy/rules/Randomizer.h"

namespace Rummy {

namespace {

std::string Describe(const WireCard& card) {
    return "code \"" + card.code + "\", value \"" + card.value + "\", suit \"" + card.suit + "\"";
}

}  // namespace

Deck::Deck(const CardPool& pool) : CardHolder(HolderKind::Stock, "Deck"), cardsPool_(pool.GetCards()) {
    for (Card* card : cardsPool_) {
        card->ResetState();
        Receive(*card);
    }
}

void Deck::ResetState(int seed) {
    // Sorting by name first gives the shuffle a fixed starting order, so the result does not
    // depend on how the previous round left cardsPool_.
    std::vector<Card*> sorted = cardsPool_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Card* left, const Card* right) { return left->name() < right->name(); });
    const std::vector<int> order = Randomizer::GetRandomDeckFromSeed(seed, static_cast<int>(sorted.size()));
    if (order.size() == sorted.size()) {
        std::vector<Card*> reordered(sorted.size());
        // Each entry of order is the sorted index of the card for that place: order {2, 0, 1}
        // turns A, B, C into C, A, B. If the sizes differ, the pool keeps its previous order.
        for (std::size_t i = 0; i < order.size(); ++i) reordered[i] = sorted[static_cast<std::size_t>(order[i])];
        cardsPool_ = std::move(reordered);
    }
    for (Card* card : cardsPool_) {
        if (card == nullptr) continue;
        InsertChild(*card, Count());  // the last card of the pool ends on top
        card->SetReversed(true);
    }
}

DealResult Deck::DealCards(const DealMessage& deal, const std::vector<Hand*>& handsToDeal, DiscardPile& discardPile) {
    DealResult result;
    const auto skip = [&](std::string why) {
        zt::Log::Warning("Rummy deal: skipped " + why);
        result.skippedEntries.push_back(std::move(why));
    };
    // Only cards still in the stock can be dealt, so an entry naming a card twice cannot pull it out of a hand.
    const auto deal_one = [&](const WireCard& data, CardHolder& target, const std::string& where) {
        Card* card = GetCardFromData(data, GetCardsFromZone());
        if (card == nullptr) {
            // The second lookup, over the whole pack, only picks the reason to report: a card
            // found there has already left the stock.
            const bool known = GetCardFromData(data, cardsPool_) != nullptr;
            skip(where + ": " + Describe(data) + (known ? " was already dealt" : " matches no card"));
            return;
        }
        result.moves.push_back(target.Receive(*card));
    };

    // A stand-in for a hidden card is a stock card the deal names nowhere, so every named card is still there.
    const auto named = [&](const Card* card) {
        if (card->Matches(deal.lastCard)) return true;
        return std::any_of(deal.players.begin(), deal.players.end(), [&](const DealPlayer& player) {
            return std::any_of(player.cards.begin(), player.cards.end(),
                               [&](const WireCard& data) { return card->Matches(data); });
        });
    };
    const auto deal_stand_in = [&](CardHolder& target, const std::string& where) {
        const auto& stock = GetCardsFromZone();
        // Searches from the top of the stock down, passing over named cards, since taking one
        // would make its own entry fail later in the deal.
        const auto found = std::find_if(stock.rbegin(), stock.rend(), [&](const Card* card) { return !named(card); });
        if (found == stock.rend()) return skip(where + ": no card left to stand in for it");
        result.moves.push_back(target.Receive(**found));
    };
    // A hidden hand never holds more cards than a hand can.
    constexpr std::size_t kMaxHidden = 14;
    const auto sizeOf = [&](const DealPlayer& player) {
        // The hidden count matters only when no cards are listed: a count of 20 is cut to 14,
        // while a listed hand uses its own size.
        return player.cards.empty() ? std::min(player.hiddenCount, kMaxHidden) : player.cards.size();
    };
    // The first player's hand size sets the number of rounds; each round gives one card to every
    // hand in turn.
    const std::size_t count = deal.players.empty() ? 0 : sizeOf(deal.players.front());
    for (std::size_t i = 0; i < count; ++i) {
        for (Hand* hand : handsToDeal) {
            if (hand == nullptr) continue;
            const auto entry = std::find_if(deal.players.begin(), deal.players.end(), [&](const DealPlayer& player) {
                return player.playerId == hand->playerId();
            });
            if (entry == deal.players.end()) {
                // Reported in the first round only, so an absent player gives one skipped entry
                // instead of one per round.
                if (i == 0) skip("player \"" + hand->playerId() + "\": no entry in the deal");
                continue;
            }
            if (entry->cards.empty() && i < sizeOf(*entry)) {
                deal_stand_in(*hand, "player \"" + hand->playerId() + "\" hidden card " + std::to_string(i));
                continue;
            }
            // A shorter hand reports each card it lacks: with 10 rounds and 8 listed cards, rounds
            // 8 and 9 (counted from 0) are skipped. A hidden hand past its count ends up here too.
            if (i >= entry->cards.size()) {
                skip("player \"" + hand->playerId() + "\" card " + std::to_string(i) + ": missing");
                continue;
            }
            deal_one(entry->cards[i], *hand, "player \"" + hand->playerId() + "\" card " + std::to_string(i));
        }
    }
    // Dealt after the hands, so when it succeeds the discard is the last move in the result.
    deal_one(deal.lastCard, discardPile, "lastCard");
    return result;
}

std::optional<CardMove> Deck::TakeCard(Hand& hand) {
    auto move = CardsExtensions::TakeCard(*this, hand);
    if (move) move->card->NormalColorCard();
    return move;
}

bool Deck::SetCardOnTop(const WireCard& cardData) {
    // Scanning from the top down, every card with the code goes to the top (the pack holds one of each).
    bool found = false;
    // Works on a copy of the list, because InsertChild reorders the stock while the loop is
    // running.
    const std::vector<Card*> cards = GetCardsFromZone();
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        if ((*it)->cardCode() == cardData.code) {
            InsertChild(**it, Count());
            found = true;
        }
    }
    if (!found) zt::Log::Warning("Rummy stock: the fetched card \"" + cardData.code + "\" is not in the stock");
    return found;
}

Card* Deck::GetCardFromData(const WireCard& cardData, const std::vector<Card*>& list) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const Card* card) { return card != nullptr && card->Matches(cardData); });
    return found == list.end() ? nullptr : *found;
}

// An empty stock gives an empty text rather than "0".
std::string Deck::GetCardsCountText() const {
    return IsEmpty() ? std::string{} : std::to_string(Count());
}

void Deck::FadeDeckCards(bool fade) {
    FadeCards(fade);
}

}  // namespace Rummy
