// Hand analysis throughput: random 13- and 14-card hands through the best-arrangement search alone (MeldSearch,
// what the bot, the round score and the declaration check run), through the table's Hand (the search, its melds
// as stripes, the relayout and the deadwood), the declaration check of a 14-card hand, and a whole turn's worth of
// searching (a card enters, is sorted in, and another leaves). Figures are hands analysed per second
// (items_per_second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

#include "rummy/rules/Card.h"
#include "rummy/rules/CardPool.h"
#include "rummy/rules/Deck.h"
#include "rummy/rules/Hand.h"
#include "rummy/rules/MeldSearch.h"

namespace {

using Rummy::Card;
using Rummy::CardPool;
using Rummy::Hand;

// One pack per hand, so every hand can hold any cards.
struct Fixture {
    std::unique_ptr<CardPool> pool;
    std::unique_ptr<Rummy::Deck> deck;
    std::unique_ptr<Hand> hand;
};

std::vector<Fixture> MakeHands(int cardsPerHand, int count) {
    std::mt19937 random(20240601U + static_cast<unsigned>(cardsPerHand));
    std::vector<Fixture> hands;
    hands.reserve(static_cast<std::size_t>(count));
    for (int h = 0; h < count; ++h) {
        Fixture fixture;
        fixture.pool = std::make_unique<CardPool>();
        fixture.deck = std::make_unique<Rummy::Deck>(*fixture.pool);
        fixture.hand = std::make_unique<Hand>("bench");
        std::vector<int> order(52);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        for (int i = 0; i < cardsPerHand; ++i) {
            fixture.hand->Receive(
                *fixture.pool->GetCards()[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])]);
        }
        fixture.hand->UnlockHand();
        hands.push_back(std::move(fixture));
    }
    return hands;
}

void BM_AnalyseHand(benchmark::State& state) {
    const int cards = static_cast<int>(state.range(0));
    std::vector<Fixture> hands = MakeHands(cards, 512);
    std::size_t next = 0;
    long melds = 0;
    for (auto _ : state) {
        Hand& hand = *hands[next].hand;
        hand.AutomaticFindSequences();
        melds += static_cast<long>(hand.sequencesList().size());
        benchmark::DoNotOptimize(hand.deadwood().deadwoodPoints());
        next = (next + 1) % hands.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["melds_per_hand"] =
        benchmark::Counter(static_cast<double>(melds) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AnalyseHand)->Arg(13)->Arg(14);

std::vector<Rummy::CardMask> MakeMasks(int cardsPerHand, int count) {
    std::mt19937 random(20240601U + static_cast<unsigned>(cardsPerHand));
    std::vector<Rummy::CardMask> hands;
    for (int h = 0; h < count; ++h) {
        std::vector<int> order(52);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        Rummy::CardMask hand = 0;
        for (int i = 0; i < cardsPerHand; ++i) hand |= Rummy::CardMask{1} << order[static_cast<std::size_t>(i)];
        hands.push_back(hand);
    }
    return hands;
}

// The best arrangement (melds and deadwood) of random hands.
void BM_BestArrangement(benchmark::State& state) {
    const std::vector<Rummy::CardMask> hands = MakeMasks(static_cast<int>(state.range(0)), 4096);
    std::size_t next = 0;
    long searched = 0;
    for (auto _ : state) {
        const auto best = Rummy::MeldSearch::BestArrangement(hands[next]);
        benchmark::DoNotOptimize(best.deadwood);
        searched += best.origin == Rummy::MeldSearch::Origin::Search ? 1 : 0;
        next = (next + 1) % hands.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["searched_share"] =
        benchmark::Counter(static_cast<double>(searched) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BestArrangement)->Arg(13)->Arg(14);

// Whether a 14-card hand can declare, and with which card.
void BM_DeclarationCard(benchmark::State& state) {
    const std::vector<Rummy::CardMask> hands = MakeMasks(14, 4096);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Rummy::MeldSearch::DeclarationCard(hands[next]));
        next = (next + 1) % hands.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeclarationCard);

// A turn: the stock's top card enters the 13-card hand (search and sort), then a random card leaves (search).
void BM_TurnOfSearches(benchmark::State& state) {
    std::vector<Fixture> hands = MakeHands(13, 512);
    std::mt19937 random(7U);
    std::size_t next = 0;
    for (auto _ : state) {
        Fixture& fixture = hands[next];
        Card* top = fixture.deck->GetFirstAvailableCard();
        fixture.hand->Receive(*top);
        const auto& cards = fixture.hand->GetCardsFromZone();
        Card* leaving = cards[random() % cards.size()];
        fixture.deck->Receive(*leaving, 0);  // back under the stock, so the fixture keeps its size
        benchmark::DoNotOptimize(fixture.hand->deadwood().deadwoodPoints());
        next = (next + 1) % hands.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TurnOfSearches);

}  // namespace

BENCHMARK_MAIN();
