// The round controller's local side: the table's taps and drags, and the moves of the local seat they start.
#include "rummy/GameManager.h"

#include <algorithm>
#include <cmath>

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/DeviceHooks.h"
#include "core/ProfilePhotoHelper.h"
#include "core/models/User.h"
#include "net/RummySocketServer.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"
#include "platform/log/Log.h"
#include "rummy/DecisionPopup.h"
#include "rummy/FullscreenTextMessage.h"
#include "rummy/PlayerUI.h"
#include "rummy/RoundEndScreen.h"
#include "rummy/SoundManager.h"
#include "rummy/TableLayout.h"
#include "rummy/UIManager.h"
#include "rummy/rules/Card.h"
#include "rummy/rules/MeldSearch.h"
#include "rummy/rules/SortingBtn.h"
#include "rummy/rules/TableConstants.h"
#include "ui/AlertSlider.h"

namespace Rummy {

namespace {

// Taps, drags and buttons become the takes, discards and declarations of the local seat. A move is
// checked against the round, applied to the table's holders, reported to the round and animated,
// and the landing callback calls FinishMove. handLocked_ keeps the hand shut during the flight.
// Each delayed callback compares gameCounter_ with the value it captured, so one left over from an
// earlier game does nothing. A dragged card waits in dragHolder_ until a pile takes it or it
// returns to the hand.
constexpr int kLocal = RoundState::kLocalSeat;
constexpr int kOpponent = RoundState::kOpponentSeat;

}  // namespace

// --- local moves ----------------------------------------------------------------------------------------------

void GameManager::TakeCard(bool fromStock, bool automatic) {
    // Makes no check of whose turn it is; OnPileTapped does that before calling. The round is told
    // before the card moves, with the code of the top card or with none when the pile is empty.
    Hand& hand = table_->playerHand;
    CardHolder& pile = fromStock ? static_cast<CardHolder&>(table_->deck) : table_->discardPile;
    Card* top = pile.GetFirstAvailableCard();
    // A mismatch is only logged: the take goes on with the card that lies on top.
    if (fromStock && top != nullptr && table_->deck.cachedCard && top->cardCode() != table_->deck.cachedCard->code) {
        zt::Log::Warning("Rummy stock take: the top card " + top->cardCode() + " is not the fetched " +
                         table_->deck.cachedCard->code);
    }
    round_->TakeCard(kLocal, fromStock, top ? std::optional<std::string>{top->cardCode()} : std::nullopt, automatic);
    // Starts before the test for an empty pile, so repeated taps on an empty stock are held back
    // too.
    RunLockCooldown();
    if (top == nullptr) {
        // An empty pile gives nothing; the seat stays in action until a later move of its own lands.
        zt::Log::Warning(std::string{"Rummy take: the "} + (fromStock ? "stock" : "discard pile") + " is empty");
        return;
    }
    auto move = fromStock ? table_->deck.TakeCard(hand) : table_->discardPile.TakeCard(hand);
    if (!move) return;
    // A card from the discard pile is shown in its disabled colour until DiscardSelectedCard
    // restores the colours of the hand.
    if (!fromStock) move->card->DisableColorCard();
    handLocked_ = true;
    const uint64_t game = gameCounter_;
    Animate(*move, TableConstants::DEAL_ANIM_TIME, [this, game] {
        // The counter is compared first: after a new game has begun, the lock and the round belong
        // to that game and must stay as they are.
        if (game != gameCounter_ || !round_) return;
        handLocked_ = false;
        round_->FinishMove(kLocal);
    });
}

void GameManager::DiscardSelectedCard(Card& card) {
    // Tested here as well as in the callers, before anything is changed, so a refused card leaves
    // the hand and the zoom as they were.
    if (!IsValidDiscard(card)) return;
    UnzoomAll();
    handLocked_ = true;
    for (Card* held : table_->playerHand.GetCardsFromZone()) held->NormalColorCard();
    const std::string code = card.cardCode();
    // The card is on the pile before the round hears of the discard, so anything the round sets
    // off already finds it there.
    CardMove move = table_->discardPile.Receive(card);
    // A card dropped by a drag comes from the drag holder, where the loop over the hand does not
    // reach it, so its colour is restored separately.
    card.NormalColorCard();
    round_->DiscardCard(kLocal, code);
    const uint64_t game = gameCounter_;
    Animate(move, TableConstants::MOVE_ANIM_TIME, [this, game] {
        if (game != gameCounter_ || !round_) return;
        handLocked_ = false;
        round_->FinishMove(kLocal);
    });
}

void GameManager::DeclareLocal(Card& card) {
    // Does not ask whether the hand is complete. It is reached with a complete hand from
    // OnDropOnPile, or with an incomplete one after the player has confirmed the loss.
    UnzoomAll();
    handLocked_ = true;
    CardMove move = table_->Declare(card);
    round_->DeclareCard(card.cardCode());
    const uint64_t game = gameCounter_;
    Animate(move, TableConstants::MOVE_ANIM_TIME, [this, game] {
        if (game != gameCounter_ || !round_) return;
        handLocked_ = false;
        round_->FinishMove(kLocal);
    });
}

void GameManager::AskBeforeDeclaring(CardView& view) {
    // The card goes back to the hand while the player decides; the choice is checked again when made.
    ReturnDraggedCard(view);
    // The card and the game number are captured together: the pointer is used in the answer only
    // if the game is still the same.
    Card* card = view.card();
    const uint64_t game = gameCounter_;
    // Only the two buttons close it (the table closes it too when the moment to declare has passed).
    declarePrompt_ = zt::AlertSlider::Instance()
                         ->Show("Your hand is not complete: declaring now loses the game.", "Declare", "Cancel")
                         ->LockBackdrop()
                         ->OnSecondaryAction([this] { declarePrompt_ = nullptr; })
                         ->OnPrimaryAction([this, game, card] {
                             // Cleared first, so that ClosePromptWhenTooLate does not try to hide
                             // a prompt that has been answered.
                             declarePrompt_ = nullptr;
                             // The order matters: the card may belong to a game that is gone, so
                             // it is not touched until the counter has matched.
                             if (game != gameCounter_ || !round_ || card == nullptr) return;
                             if (!IsValidTimeToDiscard() || round_->seat(kLocal).inAction || !IsValidDiscard(*card)) {
                                 return;
                             }
                             // While the prompt was open the card may have left the hand, or
                             // another move or drag may have begun; declaring would then cut
                             // across it.
                             if (card->GetHolder() != &table_->playerHand || handLocked_ || dragged_ != nullptr) return;
                             DeclareLocal(*card);
                         });
}

bool GameManager::DeclarationHolds(const Card& card) const {
    if (!table_) return false;
    // The card's own bit is added because a dragged card is no longer in the hand; for a card
    // still held this changes nothing. With 13 cards held and one dragged, the mask names 14, and
    // the test is whether the 13 others are complete.
    const CardMask hand =
        Hand::MaskOf(table_->playerHand.GetCardsFromZone()) | MeldSearch::MaskOf(card.cardColor(), card.cardValue());
    return MeldSearch::IsCompleteWithout(hand, MeldSearch::BitOf(card.cardColor(), card.cardValue()));
}

const Card* GameManager::DeclarationHint() const {
    // Only a hand of 14, with the drawn card in it, can be completed by giving one up. During a
    // drag the hand holds 13, so the hint goes away until the card is back.
    if (!table_ || !round_ || !IsValidTimeToDiscard() || table_->playerHand.Count() != 14) return nullptr;
    const auto& cards = table_->playerHand.GetCardsFromZone();
    CardMask forbidden = 0;
    // The card taken from the discard pile this turn is passed as forbidden, so the hint does not
    // propose it. If no such card is in the hand, the mask stays 0 and excludes nothing.
    if (const Card* locked = table_->playerHand.GetCardFromHand(round_->seat(kLocal).cardTakenFromDiscard)) {
        forbidden = MeldSearch::MaskOf(locked->cardColor(), locked->cardValue());
    }
    const auto bit = MeldSearch::DeclarationCard(Hand::MaskOf(cards), forbidden);
    if (!bit) return nullptr;
    // The search answers with a bit, and this finds the held card it stands for.
    for (const Card* card : cards) {
        if (MeldSearch::BitOf(card->cardColor(), card->cardValue()) == *bit) return card;
    }
    return nullptr;
}

void GameManager::Animate(const CardMove& move, float time, std::function<void()> onLanded) {
    // Call it after the card has changed holder, since the target is the pose of its new place. A
    // card without a view counts as landed at once; otherwise the caller's lock would stay shut
    // and its move would never finish.
    CardView* view = ViewOf(move.card);
    if (view == nullptr) {
        if (onLanded) onLanded();
        return;
    }
    // Relayout switches off cards deep in a pile, so a card starting from there must be switched
    // on to be seen flying.
    view->node()->SetActive(true);
    if (auto* sound = SoundManager::Instance()) sound->PlayPickCardSound();
    view->MoveCard(PoseOf(*move.card), time, move.card->isReversed(), [onLanded = std::move(onLanded)] {
        if (auto* sound = SoundManager::Instance()) sound->PlayDropCardSound();
        if (onLanded) onLanded();
    });
}

void GameManager::RunLockCooldown() {
    // Both piles are shut whichever one was used. The lock runs for its own fixed time, separately
    // from the card's flight, and OnPileTapped ignores taps until it ends.
    table_->deck.lockTakeCard = true;
    table_->discardPile.lockTakeCard = true;
    const uint64_t game = gameCounter_;
    zt::App::Current()->Tweens().Delay(node(), TableConstants::LOCK_HAND_TIME).OnComplete([this, game] {
        // A delay from an earlier game must not open the piles of the current one.
        if (game != gameCounter_ || !table_) return;
        table_->deck.lockTakeCard = false;
        table_->discardPile.lockTakeCard = false;
    });
}

void GameManager::Shake(zt::Node* pile) {
    if (pile == nullptr) return;
    // A scale shake of 1 s, strength 0.12 with three swings, fading out.
    zt::App::Current()
        ->Tweens()
        .To(
            pile, [] { return 0.0F; },
            [pile](float t) {
                // The swing shrinks as t goes from 0 to 1: at t = 1/12 the sine is 1 and the scale
                // 1 + 0.12 x 11/12 = 1.11; at t = 1 it is back to 1. Relayout reads this scale and
                // passes it to the pile's cards.
                const float s = 1.0F + 0.12F * std::sin(t * 3.0F * 2.0F * 3.14159265F) * (1.0F - t);
                pile->localScale = {s, s, 1};
            },
            1.0F, 1.0F)
        .OnComplete([pile] {
            // Sets exactly 1, so no rounding remainder stays in the scale the cards copy.
            pile->localScale = {1, 1, 1};
        });
}

// --- the table's input ----------------------------------------------------------------------------------------

void GameManager::OnPileTapped(HolderKind pile) {
    if (!round_ || !table_ || dealing_ || roundEndLayout_) return;
    if (pile == HolderKind::Stock) {
        // An empty stock is not refused here; TakeCard reports it to the round and logs it.
        if (table_->deck.lockTakeCard || !round_->CanTakeFromStock() || round_->seat(kLocal).inAction) return;
        TakeCard(true, false);
        return;
    }
    if (pile != HolderKind::DiscardPile || table_->discardPile.lockTakeCard) return;
    if (round_->CanTakeFromDiscardPile() && !round_->seat(kLocal).inAction) {
        // Unlike the stock, an empty discard pile is refused before the round hears of a take.
        if (table_->discardPile.IsEmpty()) return;
        TakeCard(false, false);
        return;
    }
    // In the discarding phase the same tap throws the zoomed card, if there is one.
    if (round_->IsValidTimeToDiscard()) {
        if (CardView* selected = selectedCard()) TryDiscardCard(*selected->card());
    }
}

void GameManager::OnDropOnPile(HolderKind pile, CardView& view) {
    if (dragged_ != &view || !round_) return;
    Card& card = *view.card();
    // After a refusal dragged_ stays set, so OnCardEndDrag still sees its card and returns it to
    // the hand.
    if (!IsValidTimeToDiscard() || !IsValidDiscard(card) || round_->seat(kLocal).inAction) return;
    // Clearing it marks the card as taken: OnCardEndDrag, which comes after the drop, then does
    // nothing.
    dragged_ = nullptr;
    if (pile == HolderKind::DiscardPile) {
        DiscardSelectedCard(card);
    } else if (pile == HolderKind::FinishPile) {
        // An incomplete hand is declared only after a question, because that loses the game.
        if (DeclarationHolds(card)) {
            DeclareLocal(card);
        } else {
            AskBeforeDeclaring(view);
        }
    } else {
        dragged_ = &view;  // not a drop zone after all
    }
}

void GameManager::OnCardTapped(CardView& view) {
    if (!table_ || view.card() == nullptr || view.card()->GetHolder() != &table_->playerHand) return;
    if (handLocked_ || !table_->playerHand.takesPointerInput()) return;
    for (CardView* other : views_) {
        if (other != &view) other->SetZoomed(false);
    }
    Player& me = playerList_[kLocal];
    // The first tap zooms a card and the second throws it. The zoom is removed before the attempt,
    // so a refused discard leaves no card selected.
    if (view.isCardZoomed()) {
        view.SetZoomed(false);
        me.zoomedCard = nullptr;
        TryDiscardCard(*view.card());
        return;
    }
    // A card is zoomed only when it could be thrown right now, so the zoom also shows that a
    // second tap will work.
    if (IsValidTimeToDiscard() && IsValidDiscard(*view.card()) && !round_->seat(kLocal).inAction)
        TryAddThisCardAsThisPlayerZoomedCard(&view);
}

void GameManager::TryAddThisCardAsThisPlayerZoomedCard(CardView* view) {
    view->SetZoomed(true);
    playerList_[kLocal].zoomedCard = view;
}

void GameManager::UnzoomAll() {
    for (CardView* view : views_) view->SetZoomed(false);
    if (!playerList_.empty()) playerList_[kLocal].zoomedCard = nullptr;
}

CardView* GameManager::selectedCard() const {
    if (playerList_.empty()) return nullptr;
    CardView* view = playerList_[kLocal].zoomedCard;
    // The stored view can outlast its zoom: OnCardTapped unzooms the other cards without clearing
    // this pointer, so the view itself is asked too.
    return view != nullptr && view->isCardZoomed() ? view : nullptr;
}

bool GameManager::OnCardBeginDrag(CardView& view) {
    // Returning false refuses the drag. Only one card can be dragged at a time, and none while
    // another move is in flight.
    if (!table_ || dealing_ || roundEndLayout_ || handLocked_ || dragged_ != nullptr) return false;
    Card* card = view.card();
    if (card == nullptr || card->GetHolder() != &table_->playerHand || !table_->playerHand.takesPointerInput()) {
        return false;
    }
    UnzoomAll();
    // Must be read before the hand gives the card up; the gap then opens where the card was, and a
    // card let go at once returns to its old place.
    placeHolderSiblingIndex_ = table_->playerHand.IndexOf(card).value_or(0);
    dragged_ = &view;
    dragHolder_->Receive(*card);  // the hand lets it go and finds its melds without it
    if (auto* sound = SoundManager::Instance()) sound->PlayPickCardSound();
    return true;
}

// Finds the first card to the right of cardX but never a slot between melded cards: after the
// first melded card is passed, the other melded ones are skipped. With cards at 0, 100, 200 and
// 300, the first three melded, cardX = 50 gives slot 3, cardX = -10 gives slot 0 and cardX = 400
// gives slot 4, the end.
std::size_t GameManager::PlaceholderSlot(const std::vector<float>& xs, const std::vector<bool>& melded, float cardX) {
    bool passedMeld = false;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const bool isMelded = i < melded.size() && melded[i];
        if (isMelded && passedMeld) continue;
        if (xs[i] > cardX) return i;
        if (isMelded) passedMeld = true;
    }
    return xs.size();
}

void GameManager::OnCardDrag(CardView& view) {
    if (dragged_ != &view) return;
    const Hand& hand = table_->playerHand;
    // Brings the view's position into the hand's unscaled units, the reverse of what PoseOf does,
    // so it can be compared with the stored positions.
    const float cardX = (view.node()->anchoredPosition.x - TableLayout::kPlayerHand.x) / TableLayout::kPlayerHandScale;
    std::vector<float> xs = hand.cardPositions();
    const auto& cards = hand.GetCardsFromZone();
    // With no position for each card the last slot is kept. The stored positions leave out the gap
    // that PoseOf adds, so the gap does not influence the choice of slot.
    if (xs.size() != cards.size()) return;
    std::vector<bool> melded;
    for (const Card* card : cards) melded.push_back(hand.IsInThisHandsSequence(card));
    placeHolderSiblingIndex_ = PlaceholderSlot(xs, melded, cardX);
}

void GameManager::OnCardEndDrag(CardView& view) {
    if (dragged_ != &view) return;  // a pile took it
    ReturnDraggedCard(view);
}

void GameManager::ReturnDraggedCard(CardView& view) {
    // Cleared before PoseOf is asked, which would otherwise still leave a gap for the placeholder;
    // the card must also be back in the hand by then, or it has no place there to fly to.
    dragged_ = nullptr;
    Card& card = *view.card();
    table_->playerHand.Receive(card, placeHolderSiblingIndex_);
    view.MoveCard(PoseOf(card), TableConstants::MOVE_ANIM_TIME, card.isReversed());
}

// The callbacks given to Animate finish each move, so the landing itself needs nothing here.
void GameManager::OnCardLanded(CardView& /*view*/) {}

void GameManager::OnSortingButton() {
    // Refused during a drag, because the placeholder's index counts in the present order of the
    // hand.
    if (!sortingBtn_ || !table_ || !table_->playerHand.gameIsStarted() || dragged_ != nullptr) return;
    sortingBtn_->OnPress();
    if (nodes_.sortingButtonText != nullptr) nodes_.sortingButtonText->text = std::string{sortingBtn_->GetLabel()};
}

void GameManager::DiscardCard() {
    // Read before UnzoomAll, which clears the selection.
    CardView* selected = selectedCard();
    UnzoomAll();
    if (selected != nullptr) TryDiscardCard(*selected->card());
}

bool GameManager::IsThisGamePlayerAndTimeIsNotOver() const {
    return round_ && round_->IsThisGamePlayerAndTimeIsNotOver();
}

bool GameManager::IsValidTimeToDiscard() const {
    return round_ && round_->IsValidTimeToDiscard();
}

bool GameManager::IsValidDiscard(const Card& card) const {
    return round_ && round_->IsValidDiscard(kLocal, card.cardCode());
}

void GameManager::TryDiscardCard(Card& card) {
    if (!IsValidTimeToDiscard() || round_->seat(kLocal).inAction || !IsValidDiscard(card)) return;
    // Stops a card that has already left the hand. A dropped card lies in the drag holder and
    // would fail this test, so OnDropOnPile calls DiscardSelectedCard directly.
    if (card.GetHolder() != &table_->playerHand) return;
    DiscardSelectedCard(card);
}

bool GameManager::IsBusy() const {
    // Any sign of unfinished play counts: dealing, a drag, a locked hand, a local move the round
    // has not finished, or any card still flying, the opponent's included.
    if (dealing_ || dragged_ != nullptr || handLocked_) return true;
    if (round_ && round_->seat(kLocal).inAction) return true;
    return std::any_of(views_.begin(), views_.end(), [](const CardView* view) { return view->IsMoving(); });
}

CardView* GameManager::ViewOf(const Card* card) const {
    const auto found = viewOf_.find(card);
    return found == viewOf_.end() ? nullptr : found->second;
}

}  // namespace Rummy
