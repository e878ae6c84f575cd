#pragma once
// HandInput turns the local player's taps and drags at the Rummy table into moves: a tap on a pile takes from it
// (or discards the selected card there), a tap on a card of the hand selects it and a second tap discards it, a
// card dragged within the row finds its new slot, a card dropped on the discard pile is discarded and one dropped
// on the finish pile declares (after a question when the rest of the hand would hold deadwood). The moves
// themselves are the turn controller's; this class keeps only what the pointer holds: the selected card, the
// dragged card and its slot, and the open question.
//
// Owned by the GameManager; the card nodes and pile zones report to it. Main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "rummy/rules/CardHolder.h"

namespace zt {
class AlertSlider;
}

namespace Rummy {

class CardView;
class GameManager;

class HandInput {
  public:
    explicit HandInput(GameManager& manager);
    ~HandInput();

    // A new game or round: no card is dragged or selected.
    void Reset();
    // A card being dragged goes back into the hand.
    void CancelDrag();
    // No card of the table stays selected.
    void UnzoomAll();
    // The table is going: the open question closes without reaching it.
    void CloseQuestion();
    // The moment to declare has passed (the time ran out, the game ended): the open question closes.
    void CloseQuestionWhenTooLate();

    // --- from the table's nodes ---
    void OnPileTapped(HolderKind pile);
    void OnDropOnPile(HolderKind pile, CardView& view);
    void OnCardTapped(CardView& view);
    bool OnCardBeginDrag(CardView& view);
    void OnCardDrag(CardView& view);
    void OnCardEndDrag(CardView& view);
    void OnSortingButton();
    // The discard button: discards the selected card.
    void DiscardCard();

    // Records `view` as the local seat's selected card (and raises it).
    void TryAddThisCardAsThisPlayerZoomedCard(CardView* view);
    [[nodiscard]] CardView* selectedCard() const;
    [[nodiscard]] CardView* draggedCard() const { return dragged_; }
    // The row slot a dragged card would drop into.
    [[nodiscard]] std::size_t placeholderSlot() const { return placeHolderSiblingIndex_; }

  private:
    // A card dropped on the finish pile while the rest would hold deadwood: ask first.
    void AskBeforeDeclaring(CardView& view);
    void ReturnDraggedCard(CardView& view);

    GameManager& manager_;
    std::unique_ptr<CardHolder> dragHolder_;  // "CardHolder": where a dragged card lies while it is out of the hand
    CardView* dragged_ = nullptr;
    std::size_t placeHolderSiblingIndex_ = 0;
    // The open "declaring now loses" prompt, until one of its buttons or the table closes it.
    zt::AlertSlider* declarePrompt_ = nullptr;
};

}  // namespace Rummy
