/*
 * Keeps a hand's row of cards, its melds and its deadwood in step. Once the hand is unlocked,
 * adding, removing or sorting cards leads to AutomaticFindSequences, which rebuilds the melds from
 * the current row, groups the row around them and then recounts the deadwood. Melds are therefore
 * short-lived: pointers to them do not survive the next search. While the hand is locked, the
 * search and the sort return at once, so cards stay where they were inserted and earlier melds may
 * linger.
 */
#include "rummy/rules/Hand.h"

#include <algorithm>
#include <array>
#include <bit>

#include "rummy/rules/Card.h"
#include "rummy/rules/CardsExtensions.h"
#include "rummy/rules/MeldEvaluator.h"
#include "rummy/rules/MeldSearch.h"
#include "rummy/rules/TableConstants.h"

namespace Rummy {

namespace {

// Tests neighbours of a sorted list. A run link is directional: 5 then 6 of one suit links, while
// 6 then 5, or 5 then 7, does not, so the list must ascend by rank within each suit.
bool Links(const Card* first, const Card* second, TypeOfSequence type) {
    if (type == TypeOfSequence::Set) return first->cardValue() == second->cardValue();
    return first->cardColor() == second->cardColor() && second->Rank() == first->Rank() + 1;
}

}  // namespace

Hand::Hand(std::string playerId, std::string name) : Hand(std::move(playerId), std::move(name), Holder::Player) {}

Hand::Hand(std::string playerId, std::string name, Holder holder)
    : CardHolder(HolderKind::Hand, std::move(name)),
      playerId_(std::move(playerId)),
      isBot_(holder == Holder::Opponent) {}

Hand::~Hand() {
    // Clears the stripes as well as the back-pointers, so the cards must still be alive when the
    // hand is destroyed.
    DiscardSequences();
}

void Hand::AutomaticFindSequences() {
    if (!gameIsStarted_) return;
    const std::vector<Card*>& cards = GetCardsFromZone();
    // The order matters: the row can be grouped only once the new melds exist, and the deadwood
    // count depends on which cards those melds hold.
    ApplyArrangement(cards, MeldSearch::BestArrangement(MeldEvaluator::MaskOf(cards)));
    SortDeckBySequences();
    ReorderChildren();
}

int Hand::NextColorSlot() const {
    // Read before the new meld is appended, so the first meld gets slot 0; the slots wrap around
    // once every colour is in use.
    return static_cast<int>(sequencesList_.size() % TableConstants::MELD_COLOR_COUNT);
}

void Hand::ApplyArrangement(const std::vector<Card*>& cards, const MeldSearch::Arrangement& arrangement) {
    DiscardSequences();
    std::array<Card*, 52> byBit{};
    // Indexes the hand by mask bit, so a meld given as a bit mask can be turned back into card
    // pointers. Entries for cards not held stay null.
    for (Card* card : cards)
        byBit[static_cast<std::size_t>(MeldSearch::BitOf(card->cardColor(), card->cardValue()))] = card;
    std::vector<Card*> members;
    for (int i = 0; i < arrangement.meldCount; ++i) {
        const MeldSearch::Meld& meld = arrangement.melds[static_cast<std::size_t>(i)];
        members.clear();
        if (meld.type == TypeOfSequence::Set && arrangement.origin == MeldSearch::Origin::SetsFirst) {
            // Sets first sorts the row by rank alone, so a set's cards keep their row order.
            for (Card* card : cards) {
                if (meld.cards & MeldSearch::MaskOf(card->cardColor(), card->cardValue())) members.push_back(card);
            }
        } else {
            // Otherwise the suit-then-rank order: runs low to high, sets by suit.
            for (CardMask rest = meld.cards; rest != 0; rest &= rest - 1U) {
                if (Card* card = byBit[static_cast<std::size_t>(std::countr_zero(rest))]) members.push_back(card);
            }
        }
        sequencesList_.push_back(std::make_unique<CardsSequence>(members, NextColorSlot(), meld.type));
    }
}

// Greedy search that replaces the current melds and returns their points. Runs choose first and
// their cards leave the list, so a 7 that fits both 5-6-7 and a set of sevens goes to the run;
// FindSequencesByValueFirst would give it to the set.
int Hand::FindSequencesByColorFirst(const std::vector<Card*>& cards) {
    DiscardSequences();
    std::vector<Card*> list = CardsExtensions::SortCardsByColor(cards);
    SearchSequences(list, TypeOfSequence::Run);
    list = CardsExtensions::SortCardsByValue(list);
    SearchSequences(list, TypeOfSequence::Set);
    return GetSequencesScore();
}

int Hand::FindSequencesByValueFirst(const std::vector<Card*>& cards) {
    DiscardSequences();
    std::vector<Card*> list = CardsExtensions::SortCardsByValue(cards);
    SearchSequences(list, TypeOfSequence::Set);
    list = CardsExtensions::SortCardsByColor(list);
    SearchSequences(list, TypeOfSequence::Run);
    return GetSequencesScore();
}

int Hand::GetSequencesScore() const {
    int points = 0;
    for (const auto& sequence : sequencesList_) points += sequence->GetSequenceDeadwoodScore();
    return points;
}

void Hand::SearchSequences(std::vector<Card*>& list, TypeOfSequence type) {
    std::vector<Card*> chain;
    std::vector<Card*> taken;
    const auto closeChain = [&] {
        // Cards that already belong to a meld of this hand are dropped before the length check, so
        // they can't count towards a second one.
        std::erase_if(chain, [&](const Card* card) { return IsInThisHandsSequence(card); });
        if (chain.size() >= static_cast<std::size_t>(TableConstants::MIN_NUMBER_OF_CARDS_IN_SEQUENCE)) {
            sequencesList_.push_back(std::make_unique<CardsSequence>(chain, NextColorSlot(), type));
            taken.insert(taken.end(), chain.begin(), chain.end());
        }
        chain.clear();
    };
    // Writing the bound as k + 1 keeps an empty list from underflowing. For 4, 5, 6, 8 of one
    // suit, the first two pairs build the chain 4-5-6 and the pair 6, 8 closes it; the unique add
    // stops the 5 from entering twice.
    for (std::size_t k = 0; k + 1 < list.size(); ++k) {
        if (Links(list[k], list[k + 1], type)) {
            CardsExtensions::AddUniqueValue(chain, list[k]);
            CardsExtensions::AddUniqueValue(chain, list[k + 1]);
        } else {
            closeChain();
        }
    }
    // A chain that reaches the end of the list meets no breaking pair, so it is closed here.
    // Melded cards are removed only after the loop, because erasing earlier would shift the
    // indexes; the caller's next pass then sees just the leftovers.
    closeChain();
    CardsExtensions::RemoveCardsFromList(list, taken);
}

bool Hand::IsInThisHandsSequence(const Card* card) const {
    const CardsSequence* sequence = card->inSequence();
    if (sequence == nullptr) return false;
    // Compares addresses without dereferencing the card's pointer, so a card marked by a different
    // hand's meld counts as loose here.
    return std::any_of(sequencesList_.begin(), sequencesList_.end(),
                       [&](const auto& own) { return own.get() == sequence; });
}

void Hand::DiscardSequences() {
    // Must precede the clear: destroying the objects alone would leave the stripes showing.
    for (const auto& sequence : sequencesList_) sequence->DestroySequence();
    sequencesList_.clear();
}

std::vector<Card*> Hand::GetSequencedCards() const {
    std::vector<Card*> cards;
    for (Card* card : GetCardsFromZone()) {
        if (IsInThisHandsSequence(card)) cards.push_back(card);
    }
    return cards;
}

std::vector<Card*> Hand::GetNotSequencedCards() const {
    std::vector<Card*> cards;
    for (Card* card : GetCardsFromZone()) {
        if (!IsInThisHandsSequence(card)) cards.push_back(card);
    }
    // Highest rank first; cards of equal rank keep their row order.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const Card* left, const Card* right) { return left->Rank() > right->Rank(); });
    return cards;
}

int Hand::GetDeadwoodScore() {
    deadwood_.RefreshDeadwoodPoints(*this);
    return deadwood_.deadwoodPoints();
}

void Hand::ChangeSortingType(SortingMethod method) {
    sortingMethod_ = method;
    SortCards();
}

void Hand::SortCards() {
    if (!gameIsStarted_) return;
    const TypeOfSequence first = sortingMethod_ == SortingMethod::Values ? TypeOfSequence::Set : TypeOfSequence::Run;
    std::stable_partition(sequencesList_.begin(), sequencesList_.end(),
                          [&](const auto& sequence) { return sequence->sequenceType() == first; });
    std::vector<Card*> others;
    for (Card* card : GetCardsFromZone()) {
        if (!IsInThisHandsSequence(card)) others.push_back(card);
    }
    others = sortingMethod_ == SortingMethod::Values ? CardsExtensions::SortCardsByValue(others)
                                                     : CardsExtensions::SortCardsByColor(others);
    for (const auto& sequence : sequencesList_) {
        for (Card* card : sequence->cardsInSequence()) {
            // A meld kept from before a lock can still list a card that has since left, and it
            // must not be put back into the row.
            if (Contains(card)) others.push_back(card);
        }
    }
    SetChildren(std::move(others));
    // The row order set above feeds this search: loose cards keep their sorted order, and a
    // sets-first arrangement takes the order within each set from the row.
    AutomaticFindSequences();
}

void Hand::UnlockHand() {
    // Set before sorting, since SortCards does nothing while the flag is false.
    gameIsStarted_ = true;
    takesPointerInput_ = true;
    SortCards();
}

void Hand::LockHand() {
    // Melds and the deadwood count stay as they are; ResetState is the one that drops them.
    gameIsStarted_ = false;
    takesPointerInput_ = false;
}

void Hand::ResetState() {
    gameIsStarted_ = false;
    takesPointerInput_ = false;
    DiscardSequences();
    deadwood_.ResetState();
}

std::size_t Hand::GetLastAvailableBeforeSequencesPosition() const {
    if (sequencesList_.empty()) return Count();
    const auto& cards = GetCardsFromZone();
    if (sequenceHorizontalPosition_ == HorizontalPosition::Right) {
        // With melds on the right, the first melded card marks the slot: seven loose cards
        // followed by a meld give 7, so a new card lands at the end of the loose ones.
        for (std::size_t i = 0; i < cards.size(); ++i) {
            if (IsInThisHandsSequence(cards[i])) return i;
        }
    } else {
        for (std::size_t i = cards.size(); i-- > 0;) {
            if (IsInThisHandsSequence(cards[i])) return i;
        }
    }
    return Count();
}

std::size_t Hand::GetNextAvailableSlot() const {
    return GetLastAvailableBeforeSequencesPosition();
}

void Hand::AssignNewChild(Card& card) {
    InsertChild(card, GetLastAvailableBeforeSequencesPosition());
    // The card must already be in the row, because the search reads the row. The full sort then
    // moves it to its place under the current sorting method.
    AutomaticFindSequences();
    SortCards();
}

void Hand::AssignNewChild(Card& card, std::size_t index) {
    InsertChild(card, index);
    // No sort follows here, so a loose card keeps its chosen place relative to the other loose
    // cards; melds are still regrouped.
    AutomaticFindSequences();
}

void Hand::UnparentChild(Card& /*card*/) {
    AutomaticFindSequences();
}

void Hand::SortDeckBySequences() {
    // Relies on melds freshly built from this row: their cards are appended unchecked, so a stale
    // meld would bring back a card that has left.
    std::vector<Card*> melded;
    for (const auto& sequence : sequencesList_) {
        for (Card* card : sequence->cardsInSequence()) melded.push_back(card);
    }
    std::vector<Card*> others;
    for (Card* card : GetCardsFromZone()) {
        if (!IsInThisHandsSequence(card)) others.push_back(card);
    }
    std::vector<Card*> row;
    row.reserve(melded.size() + others.size());
    if (sequenceHorizontalPosition_ == HorizontalPosition::Right) {
        row.insert(row.end(), others.begin(), others.end());
        row.insert(row.end(), melded.begin(), melded.end());
    } else {
        row.insert(row.end(), melded.begin(), melded.end());
        row.insert(row.end(), others.begin(), others.end());
    }
    SetChildren(std::move(row));
}

void Hand::ReorderChildren() {
    deadwood_.RefreshDeadwoodPoints(*this);
}

}  // namespace Rummy
