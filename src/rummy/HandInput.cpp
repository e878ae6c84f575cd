/*
 * Turns pointer events on the table into calls on the turn controller, after checking that the
 * round, the table and the hand permit them. A drag starts in OnCardBeginDrag, which moves the
 * card out of the hand into dragHolder_, goes on in OnCardDrag, which tracks the slot, and ends in
 * OnDropOnPile or OnCardEndDrag. Both of these act only on the view that dragged_ names, so once
 * one has cleared it the other leaves the card alone. A selection lives in two places, the local
 * player's zoomedCard and the view's zoom flag, and counts only while both agree.
 */
#include "rummy/HandInput.h"

#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "rummy/CardView.h"
#include "rummy/GameManager.h"
#include "rummy/SoundManager.h"
#include "rummy/TableLayout.h"
#include "rummy/TableView.h"
#include "rummy/TurnController.h"
#include "rummy/rules/Card.h"
#include "rummy/rules/MeldEvaluator.h"
#include "rummy/rules/SortingBtn.h"
#include "ui/AlertSlider.h"

namespace Rummy {

namespace {

constexpr int kLocal = RoundState::kLocalSeat;

}  // namespace

HandInput::HandInput(GameManager& manager)
    : manager_(manager), dragHolder_(std::make_unique<CardHolder>(HolderKind::Area, "CardHolder")) {}

HandInput::~HandInput() = default;

void HandInput::Reset() {
    // Cancelling comes before the pointer is cleared: OnCardEndDrag acts only on the view in
    // dragged_, so in the reverse order an end of drag reported here would leave the card outside
    // the hand.
    CancelDrag();
    dragged_ = nullptr;
}

void HandInput::CancelDrag() {
    if (dragged_ != nullptr) dragged_->ForceStopDrag();
}

void HandInput::CloseQuestion() {
    // The prompt lives above the scenes; its buttons must not reach this table once it is gone.
    if (declarePrompt_ != nullptr) declarePrompt_->Hide();
    declarePrompt_ = nullptr;
}

void HandInput::CloseQuestionWhenTooLate() {
    if (declarePrompt_ == nullptr || manager_.turns().IsValidTimeToDiscard()) return;
    CloseQuestion();
}

void HandInput::AskBeforeDeclaring(CardView& view) {
    // The card goes back to the hand while the player decides; the choice is checked again when made.
    ReturnDraggedCard(view);
    Card* card = view.card();
    // The answer may come much later, so the counter is captured by value and compared then; a
    // prompt answered in another game does nothing.
    const uint64_t game = manager_.gameCounter();
    // Only the two buttons close it (the table closes it too when the moment to declare has passed).
    declarePrompt_ =
        zt::AlertSlider::Instance()
            ->Show("Your hand is not complete: declaring now loses the game.", "Declare", "Cancel")
            ->LockBackdrop()
            ->OnSecondaryAction([this] { declarePrompt_ = nullptr; })
            ->OnPrimaryAction([this, game, card] {
                // Cleared before the checks, so that each early return below also leaves no prompt
                // recorded as open.
                declarePrompt_ = nullptr;
                if (game != manager_.gameCounter() || manager_.round() == nullptr || card == nullptr) {
                    return;
                }
                TurnController& turns = manager_.turns();
                if (!turns.LocalMayMove(*card)) return;
                if (card->GetHolder() != &manager_.table()->playerHand || turns.HandLocked() || dragged_ != nullptr) {
                    return;
                }
                turns.DeclareLocal(*card);
            });
}

// --- the table's input ----------------------------------------------------------------------------------------

void HandInput::OnPileTapped(HolderKind pile) {
    TurnController& turns = manager_.turns();
    turns.SyncLine();
    RoundState* round = manager_.round();
    CardTable* table = manager_.table();
    if (round == nullptr || table == nullptr || manager_.IsDealing() || turns.ShowsRoundEnd()) return;
    if (pile == HolderKind::Stock) {
        if (table->deck.lockTakeCard || !round->CanTakeFromStock() || round->seat(kLocal).inAction) return;
        turns.TakeCard(Pile::Stock);
        return;
    }
    if (pile != HolderKind::DiscardPile || table->discardPile.lockTakeCard) return;
    // Taking goes before discarding. When it is permitted this branch returns even for an empty
    // pile, so one tap never does both.
    if (round->CanTakeFromDiscardPile() && !round->seat(kLocal).inAction) {
        if (table->discardPile.IsEmpty()) return;
        turns.TakeCard(Pile::DiscardPile);
        return;
    }
    if (round->IsValidTimeToDiscard()) {
        if (CardView* selected = selectedCard()) turns.TryDiscardCard(*selected->card());
    }
}

void HandInput::OnDropOnPile(HolderKind pile, CardView& view) {
    TurnController& turns = manager_.turns();
    turns.SyncLine();
    if (dragged_ != &view || manager_.round() == nullptr) return;
    Card& card = *view.card();
    if (!turns.LocalMayMove(card)) return;
    // Cleared before the move is made, so that the end of this drag does not put the card back
    // into the hand. When LocalMayMove refuses above, dragged_ stays set and OnCardEndDrag returns
    // the card.
    dragged_ = nullptr;
    if (pile == HolderKind::DiscardPile) {
        turns.DiscardSelectedCard(card);
    } else if (pile == HolderKind::FinishPile) {
        // The card left the hand when the drag began, so the hand's cards here are already the
        // rest that has to meld without it.
        if (MeldEvaluator::DeclarationHolds(manager_.table()->playerHand.GetCardsFromZone(), card)) {
            turns.DeclareLocal(card);
        } else {
            AskBeforeDeclaring(view);
        }
    } else {
        dragged_ = &view;  // not a drop zone after all
    }
}

void HandInput::OnCardTapped(CardView& view) {
    TurnController& turns = manager_.turns();
    turns.SyncLine();
    CardTable* table = manager_.table();
    if (table == nullptr || view.card() == nullptr || view.card()->GetHolder() != &table->playerHand) return;
    if (turns.HandLocked() || !table->playerHand.takesPointerInput()) return;
    for (CardView* other : manager_.view().cardViews()) {
        if (other != &view) other->SetZoomed(false);
    }
    // A second tap on the selected card. The selection is dropped before the discard is tried, so
    // the card is lowered even if the turn controller refuses the move.
    if (view.isCardZoomed()) {
        view.SetZoomed(false);
        manager_.localPlayer().zoomedCard = nullptr;
        turns.TryDiscardCard(*view.card());
        return;
    }
    if (turns.LocalMayMove(*view.card())) TryAddThisCardAsThisPlayerZoomedCard(&view);
}

void HandInput::TryAddThisCardAsThisPlayerZoomedCard(CardView* view) {
    view->SetZoomed(true);
    manager_.localPlayer().zoomedCard = view;
}

void HandInput::UnzoomAll() {
    for (CardView* view : manager_.view().cardViews()) view->SetZoomed(false);
    if (!manager_.playerList().empty()) manager_.localPlayer().zoomedCard = nullptr;
}

CardView* HandInput::selectedCard() const {
    if (manager_.playerList().empty()) return nullptr;
    CardView* view = manager_.playerList()[kLocal].zoomedCard;
    // The record alone is not enough: OnCardTapped lowers the other cards without clearing
    // zoomedCard, so the recorded view may no longer be raised.
    return view != nullptr && view->isCardZoomed() ? view : nullptr;
}

bool HandInput::OnCardBeginDrag(CardView& view) {
    manager_.turns().SyncLine();
    CardTable* table = manager_.table();
    if (table == nullptr || manager_.IsDealing() || manager_.turns().ShowsRoundEnd() || manager_.turns().HandLocked() ||
        dragged_ != nullptr) {
        return false;
    }
    Card* card = view.card();
    if (card == nullptr || card->GetHolder() != &table->playerHand || !table->playerHand.takesPointerInput()) {
        return false;
    }
    UnzoomAll();
    // Read while the card is still in the hand, as it has no index there after Receive. If the
    // pointer never moves, this is the slot the card returns to.
    placeHolderSiblingIndex_ = table->playerHand.IndexOf(card).value_or(0);
    dragged_ = &view;
    dragHolder_->Receive(*card);  // the hand lets it go and finds its melds without it
    if (auto* sound = SoundManager::Instance()) sound->PlayPickCardSound();
    return true;
}

void HandInput::OnCardDrag(CardView& view) {
    if (dragged_ != &view) return;
    placeHolderSiblingIndex_ = manager_.view().PlaceholderSlotAt(view.node()->anchoredPosition.x);
}

void HandInput::OnCardEndDrag(CardView& view) {
    if (dragged_ != &view) return;  // a pile took it
    ReturnDraggedCard(view);
}

void HandInput::ReturnDraggedCard(CardView& view) {
    dragged_ = nullptr;
    Card& card = *view.card();
    manager_.table()->playerHand.Receive(card, placeHolderSiblingIndex_);
    view.MoveCard(manager_.view().PoseOf(card), TableLayout::MOVE_ANIM_TIME, FacingOf(card));
}

void HandInput::OnSortingButton() {
    SortingBtn* sorting = manager_.sortingBtn();
    CardTable* table = manager_.table();
    if (sorting == nullptr || table == nullptr || !table->playerHand.gameIsStarted() || dragged_ != nullptr) return;
    sorting->OnPress();
    manager_.ShowSortingLabel();
}

void HandInput::DiscardCard() {
    // Read before UnzoomAll, which clears both the record and the flags that selectedCard depends
    // on.
    CardView* selected = selectedCard();
    UnzoomAll();
    if (selected != nullptr) manager_.turns().TryDiscardCard(*selected->card());
}

}  // namespace Rummy
