// The round controller's view side: where each card rests, the drawing order, the panels, the frame update.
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
#include "rummy/CardArt.h"
#include "rummy/DecisionPopup.h"
#include "rummy/FullscreenTextMessage.h"
#include "rummy/PlayerUI.h"
#include "rummy/RoundEndScreen.h"
#include "rummy/SoundManager.h"
#include "rummy/TableLayout.h"
#include "rummy/UIManager.h"
#include "rummy/rules/Card.h"
#include "rummy/rules/SortingBtn.h"
#include "rummy/rules/TableConstants.h"
#include "ui/AlertSlider.h"

namespace Rummy {

namespace {

// Each frame Update advances the round, refreshes the panels and then lays out the cards, so what
// is drawn follows from the current holders. PoseOf turns a card's holder and its index there into
// a position, scale and angle. Relayout sends resting cards to those poses and sorts the nodes for
// drawing. Moving and dragged cards are left to whatever moves them. Once roundEndLayout_ is set,
// Relayout leaves the cards alone while the panels still refresh.
constexpr int kLocal = RoundState::kLocalSeat;
constexpr int kOpponent = RoundState::kOpponentSeat;

using zt::Vec2;
// How many cards from the top of a pile are drawn (the untidy discard pile shows the edges of a few).
constexpr std::size_t kVisiblePileDepth = 3;

// A lower rank is drawn further below. Rank 5 covers a card in no holder and one in a holder not
// named here, such as the drag holder.
int HolderRank(const Card& card, const CardTable& table) {
    const CardHolder* holder = card.GetHolder();
    if (holder == &table.deck) return 0;
    if (holder == &table.discardPile) return 1;
    if (holder == &table.finishPile) return 2;
    if (holder == &table.opponentHand) return 3;
    if (holder == &table.playerHand) return 4;
    return 5;
}

// The suit's mark for texts ("K♣").
const char* SuitMark(CardColor suit) {
    switch (suit) {
        case CardColor::clubs:
            return "\u2663";
        case CardColor::diamonds:
            return "\u2666";
        case CardColor::hearts:
            return "\u2665";
        case CardColor::spades:
            return "\u2660";
    }
    return "";
}

}  // namespace

// --- layout ---------------------------------------------------------------------------------------------------

CardPose GameManager::PoseOf(const Card& card) const {
    if (!table_) return {};
    const CardHolder* holder = card.GetHolder();
    // Without a holder, or when the holder does not find the card, the index falls back to 0.
    const std::size_t index = holder != nullptr ? holder->IndexOf(&card).value_or(0) : 0;
    const float i = static_cast<float>(index);
    if (holder == &table_->deck) {
        // Index 0 lies at the bottom of the pile and each later card one step further along, so
        // the highest index is the top card.
        return {TableLayout::kStock + Vec2{0, i * TableLayout::kPileStep}, TableLayout::kPileScale, 0};
    }
    if (holder == &table_->discardPile) {
        // A slightly untidy pile: each card turned a little, by its place.
        const float angle = static_cast<float>(static_cast<int>((index * 37) % 11) - 5);
        // The angle stays between -5 and 5 and depends on the index alone, so it does not change
        // from frame to frame: index 0 gives -5, index 1 gives 37 % 11 - 5 = -1, index 2 gives 74
        // % 11 - 5 = 3.
        return {TableLayout::kDiscardPile + Vec2{0, i * TableLayout::kPileStep}, TableLayout::kPileScale, angle};
    }
    if (holder == &table_->finishPile) {
        return {TableLayout::kFinishPile + Vec2{0, i * TableLayout::kPileStep}, TableLayout::kPileScale, 0};
    }
    if (holder == &table_->opponentHand) {
        const float n = static_cast<float>(holder->Count());
        // Centres the fan on the hand's anchor: three cards stand at -1, 0 and 1 steps, fourteen
        // from -6.5 to 6.5.
        const float x = (i - (n - 1.0F) / 2.0F) * TableLayout::kEnemyCardStep;
        return {TableLayout::kEnemyHand + Vec2{x, 0}, TableLayout::kEnemyHandScale, 0};
    }
    if (holder == &table_->playerHand) {
        const Hand& hand = table_->playerHand;
        // The stored positions are indexed only when there is one for each held card; otherwise
        // the slot formula below is used, which works for any index.
        const auto& xs = hand.cardPositions();
        // Before the game starts (while dealing) a card sits at its deal slot: x = 210 x slot - 1260.
        float x = hand.gameIsStarted() && xs.size() == hand.Count() ? xs[index] : 210.0F * i - 1260.0F;
        // Cards before the placeholder move a quarter card width left, the others a quarter right,
        // so the gap is half a card wide and stays centred on its place.
        if (dragged_ != nullptr) {
            // The placeholder keeps an empty slot where the dragged card would go.
            x += (index >= placeHolderSiblingIndex_ ? 1.0F : 0.0F) * TableConstants::CARD_WIDTH / 2.0F -
                 TableConstants::CARD_WIDTH / 4.0F;
        }
        float scale = TableLayout::kPlayerHandScale;
        if (hand.IsInThisHandsSequence(&card)) scale *= TableConstants::SEQUENCED_CARDS_SCALE_FACTOR;
        // x is in the hand's own unscaled units and is scaled only here; OnCardDrag divides by the
        // same factor to get back. The factor for melded cards changes a card's size, not its
        // place.
        return {TableLayout::kPlayerHand + Vec2{x * TableLayout::kPlayerHandScale, 0}, scale, 0};
    }
    // A card in any other holder, such as one being dragged, keeps the target it already has.
    if (const CardView* view = ViewOf(&card)) return view->targetPose();
    return {};
}

void GameManager::Relayout() {
    if (!table_ || roundEndLayout_) return;
    // The whole hand stops catching input while a move of the local seat is in flight or the cards
    // are being dealt.
    const bool handInput = table_->playerHand.takesPointerInput() && !handLocked_ && !dealing_;
    for (CardView* view : views_) {
        const Card* card = view->card();
        // A new slide would compete with the flight or the finger. A skipped card also keeps its
        // input, shake and visibility settings until it rests again.
        if (card == nullptr || view->IsMoving() || view->isOnDrag()) continue;
        // A dealt card changes holder before it flies, so its target still being the stock shows
        // that its turn has not come. Without this test it would slide to the hand ahead of its
        // turn.
        if (dealing_ && card->GetHolder() != &table_->deck && view->targetPose().position == TableLayout::kStock) {
            continue;  // still waiting on the stock for its turn in the deal
        }
        view->SlideTo(PoseOf(*card), Hand::cardFitSpeed);
        view->SetCatchesInput(handInput && card->GetHolder() == &table_->playerHand && !card->isReversed());
        // A shaking pile shakes its cards with it.
        const CardHolder* holder = card->GetHolder();
        // Cards outside the two piles get 1, which also ends the shake of a card that has just
        // left a shaking pile.
        float shake = 1.0F;
        if (holder == &table_->deck && nodes_.stock != nullptr) shake = nodes_.stock->localScale.x;
        if (holder == &table_->discardPile && nodes_.discardPile != nullptr) shake = nodes_.discardPile->localScale.x;
        view->SetShake(shake);
        // Deep in a pile a card is covered by the ones above it: it is not drawn at all.
        if (holder == &table_->deck || holder == &table_->discardPile) {
            // Depth counts from the top: in a pile of ten, index 9 has depth 0 and index 7 depth
            // 2, both drawn; index 6 has depth 3 and is hidden.
            const std::size_t depth = holder->Count() - 1 - holder->IndexOf(card).value_or(0);
            const bool visible = depth < kVisiblePileDepth &&
                                 (holder != &table_->deck || nodes_.stock == nullptr || nodes_.stock->ActiveSelf());
            // Only pile cards are switched here. A hidden card that leaves its pile is switched on
            // again by Animate.
            if (view->node()->ActiveSelf() != visible) view->node()->SetActive(visible);
        }
    }
    // Drawing order: piles, then hands, in their own order; moving and dragged cards on top.
    std::vector<CardView*> order = views_;
    std::stable_sort(order.begin(), order.end(), [this](const CardView* a, const CardView* b) {
        const bool aTop = a->IsMoving() || a->isOnDrag();
        const bool bTop = b->IsMoving() || b->isOnDrag();
        if (aTop != bTop) return bTop;
        // Cards on top keep the order they already have among themselves, so two flying cards do
        // not swap places in mid-air.
        if (aTop) return a->node()->SiblingIndex() < b->node()->SiblingIndex();
        // Views without a card go to the bottom, and two of them count as equal, which keeps the
        // comparison consistent for the sort.
        if (a->card() == nullptr || b->card() == nullptr) return b->card() != nullptr;
        const int ra = HolderRank(*a->card(), *table_);
        const int rb = HolderRank(*b->card(), *table_);
        if (ra != rb) return ra < rb;
        const auto* holder = a->card()->GetHolder();
        if (holder == nullptr) return false;
        return holder->IndexOf(a->card()).value_or(0) < holder->IndexOf(b->card()).value_or(0);
    });
    std::vector<const Card*> now;
    now.reserve(order.size());
    for (const CardView* view : order) now.push_back(view->card());
    // On most frames nothing has changed places, and the nodes are then left untouched.
    if (now == lastOrder_) return;
    lastOrder_ = std::move(now);
    // Set in rising order from 0, so each node placed later ends up above the earlier ones.
    for (std::size_t i = 0; i < order.size(); ++i) order[i]->node()->SetSiblingIndex(static_cast<int>(i));
}

void GameManager::ClosePromptWhenTooLate() {
    // Runs on each refresh; clearing the pointer makes the hiding happen once.
    if (declarePrompt_ == nullptr || IsValidTimeToDiscard()) return;
    // The turn moved on (the time ran out, the game ended): the choice is gone.
    declarePrompt_->Hide();
    declarePrompt_ = nullptr;
}

void GameManager::UpdateDiscardButton() {
    if (nodes_.discardButton == nullptr) return;
    nodes_.discardButton->node()->SetActive(IsValidTimeToDiscard() && !roundEndLayout_);
}

void GameManager::RefreshPanels() {
    if (!table_ || !round_) return;
    for (int seat : {kLocal, kOpponent}) {
        // The list can hold fewer than two players, and the seats beyond its end are skipped.
        if (seat >= static_cast<int>(playerList_.size())) break;
        PlayerUI* ui = playerList_[static_cast<std::size_t>(seat)].playerUI;
        if (ui == nullptr) continue;
        const TurnTimer& timer = round_->seat(seat).turnTimer;
        ui->ShowTimer(timer.isTimerRunning(), timer.GetFill());
    }
    if (nodes_.cardsOnDeckText != nullptr) nodes_.cardsOnDeckText->text = table_->deck.GetCardsCountText();
    if (nodes_.discardCountText != nullptr) {
        const std::size_t count = table_->discardPile.Count();
        nodes_.discardCountText->text = count == 0 ? std::string{} : std::to_string(count);
    }
    if (nodes_.deadwoodStatusTxt != nullptr) {
        nodes_.deadwoodStatusTxt->text = table_->playerHand.deadwood().deadwoodStatusTxt();
    }
    if (nodes_.declarationHint != nullptr) {
        // DeclarationHint gives null unless one discard would complete the hand, which clears the
        // text. For the king of clubs it reads "Drop K♣ here to win".
        const Card* hint = roundEndLayout_ ? nullptr : DeclarationHint();
        nodes_.declarationHint->text = hint != nullptr ? std::string{"Drop "} + CardArt::RankText(hint->cardValue()) +
                                                             SuitMark(hint->cardColor()) + " here to win"
                                                       : std::string{};
    }
    UpdateDiscardButton();
    ClosePromptWhenTooLate();
}

void GameManager::Update(float deltaTime) {
    if (!round_) return;
    round_->Update(deltaTime);
    // Tested again because the round may be gone after its own step; the panels and the layout
    // need one that still exists.
    if (!round_) return;
    RefreshPanels();
    Relayout();
}

}  // namespace Rummy
