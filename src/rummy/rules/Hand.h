#pragma once
// Hand is a player's row of cards and its automatic meld finder. Whenever its cards change it finds the split into
// melds that leaves the least deadwood (MeldSearch: the greedy orders' own choice, runs first or sets first,
// whenever that is among the best), stripes each meld with the colour of its finding order, lays the row out with the
// unmelded cards on one side and the melds on the other, and refreshes its deadwood. The player never declares melds;
// moving cards only changes their order. Owned by the CardTable; the table lays the row out from its order and its
// melds (HandRowLayout). Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "rummy/rules/CardHolder.h"
#include "rummy/rules/CardsSequence.h"
#include "rummy/rules/Deadwood.h"
#include "rummy/rules/MeldSearch.h"
#include "rummy/rules/RummyTypes.h"

namespace Rummy {

class Hand : public CardHolder {
  public:
    explicit Hand(std::string playerId = {}, std::string name = "PlayerHand");
    ~Hand() override;

    // The seat's user id.
    [[nodiscard]] const std::string& playerId() const { return playerId_; }
    [[nodiscard]] bool isBot() const { return isBot_; }
    [[nodiscard]] bool ArrivesFaceDown() const override { return isBot_; }

    // The meld finder and the relayout; does nothing until the game has started.
    void AutomaticFindSequences();
    // Each discards the current melds, runs one greedy order, leaves its melds and returns the points melded.
    int FindSequencesByColorFirst(const std::vector<Card*>& cards);
    int FindSequencesByValueFirst(const std::vector<Card*>& cards);
    [[nodiscard]] int GetSequencesScore() const;

    // The melded cards in row order.
    [[nodiscard]] std::vector<Card*> GetSequencedCards() const;
    // The unmelded cards, highest rank first (row order among equal ranks).
    [[nodiscard]] std::vector<Card*> GetNotSequencedCards() const;
    // Recomputes the deadwood and returns its points.
    int GetDeadwoodScore();
    [[nodiscard]] Card* GetCardFromHand(std::string_view cardCode) const { return GetCardFromHolder(cardCode); }
    [[nodiscard]] bool IsInThisHandsSequence(const Card* card) const;

    [[nodiscard]] SortingMethod sortingMethod() const { return sortingMethod_; }
    void ChangeSortingType(SortingMethod method);
    // Values: sets, then by rank; Colors: runs, then by suit and rank. Only while the game has started.
    void SortCards();

    // The stock's deal has finished: the game starts, the hand takes input, sorts and searches.
    virtual void UnlockHand();
    // The game has finished: no more searching, no input.
    void LockHand();
    // Start of a round: not started, no input, all melds dissolved, deadwood zero.
    void ResetState();

    // The row index where a card entering the hand goes: before the melds.
    [[nodiscard]] std::size_t GetLastAvailableBeforeSequencesPosition() const;
    // The slot a dealt or taken card flies to.
    [[nodiscard]] virtual std::size_t GetNextAvailableSlot() const;

    [[nodiscard]] const std::vector<std::unique_ptr<CardsSequence>>& sequencesList() const { return sequencesList_; }
    [[nodiscard]] const Deadwood& deadwood() const { return deadwood_; }
    [[nodiscard]] bool gameIsStarted() const { return gameIsStarted_; }
    [[nodiscard]] bool takesPointerInput() const { return takesPointerInput_; }
    [[nodiscard]] HorizontalPosition sequenceHorizontalPosition() const { return sequenceHorizontalPosition_; }
    void SetSequenceHorizontalPosition(HorizontalPosition side) { sequenceHorizontalPosition_ = side; }

  protected:
    // Who holds the cards: the local player, or the opponent (a bot's hand, whose cards arrive face down).
    enum class Holder { Player, Opponent };
    Hand(std::string playerId, std::string name, Holder holder);

    void AssignNewChild(Card& card) override;
    void AssignNewChild(Card& card, std::size_t index) override;
    void UnparentChild(Card& card) override;

    bool takesPointerInput_ = false;

  private:
    void DiscardSequences();
    // The stripe of the next meld found: the finding order, round the meld colours.
    [[nodiscard]] int NextColorSlot() const;
    // Melds the search found where the greedy orders fall short.
    void ApplyArrangement(const std::vector<Card*>& cards, const MeldSearch::Arrangement& arrangement);
    void SearchSequences(std::vector<Card*>& list, TypeOfSequence type);
    void SortDeckBySequences();
    void ReorderChildren();

    std::string playerId_;
    bool isBot_ = false;
    SortingMethod sortingMethod_ = SortingMethod::Values;
    std::vector<std::unique_ptr<CardsSequence>> sequencesList_;
    Deadwood deadwood_;
    bool gameIsStarted_ = false;
    HorizontalPosition sequenceHorizontalPosition_ = HorizontalPosition::Right;
};

}  // namespace Rummy
