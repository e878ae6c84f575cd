#include "rummy/rules/MeldSearch.h"

#include <algorithm>
#include <bit>

#include "rummy/rules/Card.h"

namespace Rummy {

namespace {

using Meld = MeldSearch::Meld;
using Arrangement = MeldSearch::Arrangement;

constexpr int kRanks = 13;
constexpr uint32_t kRowMask = (1U << kRanks) - 1U;

// Points of every subset of one suit's thirteen ranks (bit r = rank r + 1): the rank capped at ten.
constexpr std::array<uint8_t, 1U << kRanks> kRowPoints = [] {
    std::array<uint8_t, 1U << kRanks> table{};
    for (uint32_t row = 0; row <= kRowMask; ++row) {
        int points = 0;
        for (int r = 0; r < kRanks; ++r) {
            if ((row >> r) & 1U) points += std::min(r + 1, 10);
        }
        table[row] = static_cast<uint8_t>(points);
    }
    return table;
}();

constexpr uint32_t Row(CardMask cards, int suit) {
    return static_cast<uint32_t>(cards >> (suit * kRanks)) & kRowMask;
}

// The ranks of one suit that lie in a stretch of three or more consecutive ranks.
constexpr uint32_t RunBits(uint32_t row) {
    const uint32_t starts = row & (row >> 1U) & (row >> 2U);
    return (starts | (starts << 1U) | (starts << 2U)) & kRowMask;
}

// The ranks held in at least three suits.
constexpr uint32_t SetRanks(CardMask cards) {
    const uint32_t a = Row(cards, 0);
    const uint32_t b = Row(cards, 1);
    const uint32_t c = Row(cards, 2);
    const uint32_t d = Row(cards, 3);
    return (a & b & c) | (a & b & d) | (a & c & d) | (b & c & d);
}

constexpr CardMask RankColumn(int rank) {
    CardMask column = 0;
    for (int suit = 0; suit < 4; ++suit) column |= CardMask{1} << (suit * kRanks + rank);
    return column;
}

// The cards that belong to at least one run or set of the hand; the others are deadwood in every split.
CardMask Meldable(CardMask hand) {
    CardMask meldable = 0;
    for (int suit = 0; suit < 4; ++suit) meldable |= CardMask{RunBits(Row(hand, suit))} << (suit * kRanks);
    for (uint32_t ranks = SetRanks(hand); ranks != 0; ranks &= ranks - 1U) {
        meldable |= hand & RankColumn(std::countr_zero(ranks));
    }
    return meldable;
}

void Add(Arrangement& arrangement, TypeOfSequence type, CardMask cards) {
    if (arrangement.meldCount < static_cast<int>(arrangement.melds.size())) {
        arrangement.melds[static_cast<std::size_t>(arrangement.meldCount++)] = Meld{type, cards};
    }
}

// Every unbroken stretch of three or more of each suit becomes one run; returns what is left.
CardMask TakeRuns(CardMask rest, Arrangement& arrangement) {
    for (int suit = 0; suit < 4; ++suit) {
        uint32_t bits = RunBits(Row(rest, suit));
        while (bits != 0) {
            const uint32_t low = bits & (~bits + 1U);
            const uint32_t stretch = bits & ~(bits + low);
            const CardMask cards = CardMask{stretch} << (suit * kRanks);
            Add(arrangement, TypeOfSequence::Run, cards);
            rest &= ~cards;
            bits &= ~stretch;
        }
    }
    return rest;
}

// All cards of each rank held three or four times become one set; returns what is left.
CardMask TakeSets(CardMask rest, Arrangement& arrangement) {
    for (uint32_t ranks = SetRanks(rest); ranks != 0; ranks &= ranks - 1U) {
        const CardMask cards = rest & RankColumn(std::countr_zero(ranks));
        Add(arrangement, TypeOfSequence::Set, cards);
        rest &= ~cards;
    }
    return rest;
}

Arrangement Finish(Arrangement arrangement, CardMask rest, MeldSearch::Origin origin) {
    arrangement.deadwoodCards = rest;
    arrangement.deadwood = MeldSearch::Points(rest);
    arrangement.origin = origin;
    return arrangement;
}

// Branch and bound over the melds of the hand, always placing its lowest card: in a run that starts at it (no
// lower card of its suit is left), in a set with higher suits of its rank, or in the deadwood. It stops as soon
// as a split melds every card.
class Search {
  public:
    // What a search keeps of the best split: its melded points only, or its melds too.
    enum class Keep { Points, Melds };
    explicit Search(Keep keep) : keepMelds_(keep == Keep::Melds) {}

    int Run(CardMask cards) {
        total_ = MeldSearch::Points(cards);
        Visit(cards, 0, 0);
        return best_;
    }
    [[nodiscard]] const std::array<Meld, 5>& bestMelds() const { return bestMelds_; }
    [[nodiscard]] int bestCount() const { return bestCount_; }

  private:
    void Visit(CardMask rest, int melded, int depth) {
        if (melded > best_) {
            best_ = melded;
            if (keepMelds_) {
                bestMelds_ = path_;
                bestCount_ = depth;
            }
        }
        if (rest == 0 || best_ == total_ || melded + MeldSearch::Points(rest) <= best_) return;
        const int low = std::countr_zero(rest);
        const int suit = low / kRanks;
        const int rank = low % kRanks;
        const CardMask lowBit = CardMask{1} << low;
        if (depth < static_cast<int>(path_.size())) {
            // Runs from the lowest card, longest first.
            int length = 0;
            while (rank + length < kRanks && (rest >> (low + length)) & 1U) ++length;
            for (int k = length; k >= 3; --k) {
                const CardMask run = ((CardMask{1} << k) - 1U) << low;
                Place(rest, run, TypeOfSequence::Run, melded, depth);
                if (best_ == total_) return;
            }
            // Sets with two or three of the higher suits of its rank.
            std::array<CardMask, 3> others{};
            int count = 0;
            for (int s = suit + 1; s < 4; ++s) {
                const CardMask bit = CardMask{1} << (s * kRanks + rank);
                if (rest & bit) others[static_cast<std::size_t>(count++)] = bit;
            }
            if (count == 3) {
                Place(rest, lowBit | others[0] | others[1] | others[2], TypeOfSequence::Set, melded, depth);
                if (best_ == total_) return;
            }
            for (int i = 0; i < count; ++i) {
                for (int j = i + 1; j < count; ++j) {
                    Place(rest, lowBit | others[static_cast<std::size_t>(i)] | others[static_cast<std::size_t>(j)],
                          TypeOfSequence::Set, melded, depth);
                    if (best_ == total_) return;
                }
            }
        }
        Visit(rest & ~lowBit, melded, depth);  // the lowest card stays deadwood
    }

    void Place(CardMask rest, CardMask meld, TypeOfSequence type, int melded, int depth) {
        path_[static_cast<std::size_t>(depth)] = Meld{type, meld};
        Visit(rest & ~meld, melded + MeldSearch::Points(meld), depth + 1);
    }

    bool keepMelds_;
    int total_ = 0;
    int best_ = 0;
    std::array<Meld, 5> path_{};
    std::array<Meld, 5> bestMelds_{};
    int bestCount_ = 0;
};

// Runs first (suit by suit, low to high), then sets (low rank first): the order the table colours them in.
void OrderMelds(Arrangement& arrangement) {
    const auto key = [](const Meld& meld) {
        const int low = std::countr_zero(meld.cards);
        return meld.type == TypeOfSequence::Run ? low : 100 + low % kRanks;
    };
    const auto count = static_cast<std::size_t>(std::clamp(arrangement.meldCount, 0, 5));
    std::sort(arrangement.melds.begin(), arrangement.melds.begin() + static_cast<std::ptrdiff_t>(count),
              [&](const Meld& a, const Meld& b) { return key(a) < key(b); });
}

}  // namespace

std::optional<CardMask> MeldSearch::MaskOfCodes(const std::vector<std::string_view>& codes) {
    CardMask mask = 0;
    for (std::string_view code : codes) {
        const auto identity = Card::ParseCardCode(code);
        if (!identity) return std::nullopt;
        const CardMask bit = MaskOf(identity->color, identity->value);
        if (mask & bit) return std::nullopt;
        mask |= bit;
    }
    return mask;
}

int MeldSearch::Points(CardMask cards) {
    return kRowPoints[Row(cards, 0)] + kRowPoints[Row(cards, 1)] + kRowPoints[Row(cards, 2)] +
           kRowPoints[Row(cards, 3)];
}

MeldSearch::Arrangement MeldSearch::RunsFirst(CardMask hand) {
    Arrangement arrangement;
    const CardMask rest = TakeSets(TakeRuns(hand, arrangement), arrangement);
    return Finish(arrangement, rest, Origin::RunsFirst);
}

MeldSearch::Arrangement MeldSearch::SetsFirst(CardMask hand) {
    Arrangement arrangement;
    const CardMask rest = TakeRuns(TakeSets(hand, arrangement), arrangement);
    return Finish(arrangement, rest, Origin::SetsFirst);
}

MeldSearch::Arrangement MeldSearch::BestArrangement(CardMask hand) {
    const Arrangement runsFirst = RunsFirst(hand);
    const Arrangement setsFirst = SetsFirst(hand);
    // The greedy choice: the more points melded, runs first on a tie (the same as the lesser deadwood).
    const Arrangement& greedy = runsFirst.deadwood <= setsFirst.deadwood ? runsFirst : setsFirst;
    // No split can meld a card that is in no run or set of the hand: when the greedy choice leaves only those,
    // nothing beats it.
    const CardMask meldable = Meldable(hand);
    if (greedy.deadwood == Points(hand & ~meldable)) return greedy;
    Search search(Search::Keep::Melds);
    const int melded = search.Run(meldable);
    const int deadwood = Points(hand) - melded;
    if (deadwood >= greedy.deadwood) return greedy;
    Arrangement best;
    best.meldCount = search.bestCount();
    best.melds = search.bestMelds();
    CardMask rest = hand;
    for (int i = 0; i < best.meldCount; ++i) rest &= ~best.melds[static_cast<std::size_t>(i)].cards;
    OrderMelds(best);
    return Finish(best, rest, Origin::Search);
}

int MeldSearch::BestDeadwood(CardMask hand) {
    const CardMask meldable = Meldable(hand);
    const int loose = Points(hand & ~meldable);
    if (meldable == 0) return loose;
    Search search(Search::Keep::Points);
    return Points(hand) - search.Run(meldable);
}

bool MeldSearch::IsCompleteWithout(CardMask hand, int card) {
    if (card < 0 || card >= 52) return false;
    const CardMask rest = hand & ~(CardMask{1} << card);
    if (rest == hand || Meldable(rest) != rest) return false;
    Search search(Search::Keep::Points);
    return search.Run(rest) == Points(rest);
}

std::optional<int> MeldSearch::DeclarationCard(CardMask hand, CardMask forbidden) {
    // Every card but the one that leaves must be in a meld: two cards that fit no meld rule it out at once.
    const CardMask loose = hand & ~Meldable(hand);
    if (std::popcount(loose) > 1) return std::nullopt;
    CardMask candidates = (loose != 0 ? loose : hand) & ~forbidden;
    std::optional<int> found;
    int foundPoints = -1;
    for (; candidates != 0; candidates &= candidates - 1U) {
        const int card = std::countr_zero(candidates);
        const int points = Points(CardMask{1} << card);
        if (points <= foundPoints) continue;
        if (IsCompleteWithout(hand, card)) {
            found = card;
            foundPoints = points;
        }
    }
    return found;
}

}  // namespace Rummy
