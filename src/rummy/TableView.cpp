/*
 * Turns the table's logical state into card positions on screen. PoseOf derives a card's rest pose
 * from its holder and its index there, and the rest leans on it: Relayout slides idle cards to
 * that pose, Animate and PlayDeal fly cards to it, and SnapIntoPlace jumps them there. The table
 * must therefore have moved a card before its animation is asked for, since the target is read
 * from the new holder. Bind has to follow CreateCards and fills viewOf_, the lookup from a card to
 * its node. Cards in flight or being dragged are left alone by the per-frame layout.
 */
#include "rummy/TableView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"
#include "rummy/CardArt.h"
#include "rummy/GameManager.h"
#include "rummy/HandInput.h"
#include "rummy/PlayerUI.h"
#include "rummy/SoundManager.h"
#include "rummy/TableLayout.h"
#include "rummy/TurnController.h"
#include "rummy/rules/Card.h"
#include "rummy/rules/CardPool.h"

namespace Rummy {

namespace {

constexpr int kLocal = RoundState::kLocalSeat;
constexpr int kOpponent = RoundState::kOpponentSeat;

using zt::Vec2;
// How many cards from the top of a pile are drawn (the untidy discard pile shows the edges of a few).
constexpr std::size_t kVisiblePileDepth = 3;

// Back-to-front rank for the sort in Relayout: a lower number is drawn further back. A card in
// none of the five holders gets 5 and so lies over the ones at rest in them.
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

void TableView::CreateCards(zt::Node* layer) {
    // A second call finds views_ filled and changes nothing, so view pointers already handed out
    // stay valid. The nodes stay inactive until something such as ShowAllAtRest shows them.
    if (layer == nullptr || !views_.empty()) return;
    for (std::size_t i = 0; i < CardPool::kCardCount; ++i) {
        CardView* view = CardView::Create(layer);
        view->node()->SetActive(false);
        views_.push_back(view);
    }
}

void TableView::Bind(const std::vector<Card*>& cards) {
    // Both containers hold card pointers of the previous pack, so they are emptied before the new
    // cards are entered. An empty lastOrder_ also makes the next Relayout set the sibling indexes
    // afresh.
    viewOf_.clear();
    lastOrder_.clear();
    for (std::size_t i = 0; i < views_.size(); ++i) {
        // With fewer cards than views the surplus views are bound to null and get no input
        // handler. Loops over views_ have to skip such views.
        Card* card = i < cards.size() ? cards[i] : nullptr;
        views_[i]->Bind(card, card != nullptr ? &manager_.input() : nullptr);
        if (card != nullptr) viewOf_[card] = views_[i];
    }
}

void TableView::ShowAllAtRest() {
    for (CardView* view : views_) {
        if (view->card() == nullptr) continue;
        // Cards deep in a pile are switched on here too; the next Relayout hides those that are
        // covered.
        view->node()->SetActive(true);
        view->ForceFaceUp(false);
        view->SnapTo(PoseOf(*view->card()), Facing::Down);
    }
}

void TableView::HideStock() {
    const CardTable* table = manager_.table();
    if (table == nullptr) return;
    for (Card* card : table->deck.GetCardsFromZone()) {
        if (CardView* view = ViewOf(card)) view->node()->SetActive(false);
    }
}

CardView* TableView::ViewOf(const Card* card) const {
    // Null for a card that is not in the bound pack, so callers test the result.
    const auto found = viewOf_.find(card);
    return found == viewOf_.end() ? nullptr : found->second;
}

std::vector<float> TableView::HandRowPositions(const Hand& hand) {
    const auto& cards = hand.GetCardsFromZone();
    constexpr float w = TableLayout::CARD_WIDTH;
    const float n = static_cast<float>(cards.size());
    const float melds = static_cast<float>(hand.sequencesList().size());
    // Starts half the row's width left of zero. Each of the n - 1 steps is w/2, and a meld widens
    // its step by w/2 + kMeldGap. Two loose cards before a meld of three, with gap g: the width is
    // 2w + w/2 + g, so x starts at -1.25w - g/2 and the cards land at -1.25w - g/2, -0.75w - g/2,
    // 0.25w + g/2, 0.75w + g/2 and 1.25w + g/2.
    float x = -(w / 2.0F * (n - 1.0F) + (w / 2.0F + TableLayout::kMeldGap) * melds) / 2.0F;
    std::vector<float> xs(cards.size(), 0.0F);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const CardsSequence* sequence = cards[i]->inSequence();
        // The membership test comes first and short-circuits, so sequence is followed only for a
        // card that is in one of this hand's melds.
        const bool startsMeld = hand.IsInThisHandsSequence(cards[i]) && sequence->cardsInSequence().front() == cards[i];
        if (startsMeld) {
            x += w + TableLayout::kMeldGap;
        } else if (i > 0) {
            x += w / 2.0F;
        }
        xs[i] = x;
    }
    return xs;
}

std::size_t TableView::PlaceholderSlot(const std::vector<float>& xs, const std::vector<bool>& melded, float cardX) {
    bool passedMeld = false;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const bool isMelded = i < melded.size() && melded[i];
        // Once a melded card lies left of the drag, later melded cards are no candidates, so the
        // slot does not fall inside that meld. With xs = {-10, 0, 30, 40, 50} and the last three
        // melded, cardX 20 gives slot 2, before the meld, while cardX 35 passes 30, skips 40 and
        // 50 and gives slot 5, the end.
        if (isMelded && passedMeld) continue;
        if (xs[i] > cardX) return i;
        if (isMelded) passedMeld = true;
    }
    return xs.size();
}

std::size_t TableView::PlaceholderSlotAt(float canvasX) const {
    const Hand& hand = manager_.table()->playerHand;
    // The inverse of what PoseOf does with a hand position: take off the row's origin, then divide
    // by the hand's scale, because HandRowPositions works in unscaled units. A table must exist
    // when this is called.
    const float cardX = (canvasX - TableLayout::kPlayerHand.x) / TableLayout::kPlayerHandScale;
    const auto& cards = hand.GetCardsFromZone();
    std::vector<bool> melded;
    for (const Card* card : cards) melded.push_back(hand.IsInThisHandsSequence(card));
    return PlaceholderSlot(HandRowPositions(hand), melded, cardX);
}

void TableView::Animate(const CardMove& move, float time, std::function<void()> onLanded) {
    CardView* view = ViewOf(move.card);
    if (view == nullptr) {
        // Without a view there is nothing to fly, but the callback still runs at once: the turn
        // controller finishes a move from it, and the round would otherwise stay waiting.
        if (onLanded) onLanded();
        return;
    }
    // Relayout may have switched the card off deep in a pile, and it has to be visible before it
    // flies.
    view->node()->SetActive(true);
    if (auto* sound = SoundManager::Instance()) sound->PlayPickCardSound();
    view->MoveCard(PoseOf(*move.card), time, FacingOf(*move.card), [onLanded = std::move(onLanded)] {
        if (auto* sound = SoundManager::Instance()) sound->PlayDropCardSound();
        if (onLanded) onLanded();
    });
}

// The list is taken by value so that it lives in the coroutine's own frame across the waits. The
// table already holds the dealt cards in their new places; only the views lag behind on the stock.
zt::Task<void> TableView::PlayDeal(std::vector<CardMove> moves) {
    // Every dealt card waits on the stock until its turn to fly.
    for (const CardMove& move : moves) {
        if (CardView* view = ViewOf(move.card)) {
            view->SnapTo(CardPose{TableLayout::kStock, TableLayout::kPileScale, 0}, Facing::Down);
        }
    }
    co_await zt::Wait(TableLayout::TIME_BETWEEN_DEAL_CARD);
    std::vector<zt::Tween> landings;
    for (const CardMove& move : moves) {
        CardView* view = ViewOf(move.card);
        if (view == nullptr) continue;
        if (auto* sound = SoundManager::Instance()) sound->PlayPickCardSound();
        // The flight is collected, not awaited here: the next card leaves after one interval even
        // if this one is still in the air.
        landings.push_back(view->MoveCard(PoseOf(*move.card), TableLayout::DEAL_ANIM_TIME, FacingOf(*move.card)));
        co_await zt::Wait(TableLayout::TIME_BETWEEN_DEAL_CARD);
    }
    // Done once every dealt card has landed (or been moved on meanwhile).
    for (const zt::Tween& landing : landings) co_await landing;
}

void TableView::SnapIntoPlace(const std::vector<CardMove>& moves) {
    for (const CardMove& move : moves) {
        // The pose depends on the row as it stands now, so the table has to have applied the whole
        // list before this is called.
        if (CardView* view = ViewOf(move.card)) view->SnapTo(PoseOf(*move.card), FacingOf(*move.card));
    }
}

void TableView::Shake(zt::Node* pile) {
    if (pile == nullptr) return;
    zt::App::Current()
        ->Tweens()
        .To(
            pile, [] { return 0.0F; },
            [pile](float t) {
                // Three full sine swings while t runs from 0 to 1, damped by 1 - t. The first
                // peak, at t = 1/12, gives 1 + 0.12 * 11/12 = 1.11; at t = 1 the swing is zero.
                // Relayout reads this scale and passes it on to the pile's cards.
                const float s = 1.0F + 0.12F * std::sin(t * 3.0F * 2.0F * 3.14159265F) * (1.0F - t);
                pile->localScale = {s, s, 1};
            },
            1.0F, 1.0F)
        .OnComplete([pile] {
            pile->localScale = {1, 1, 1};
        });
}

void TableView::Update() {
    RefreshPanels();
    Relayout();
}

CardPose TableView::PoseOf(const Card& card) const {
    const CardTable* table = manager_.table();
    if (table == nullptr) return {};
    const CardHolder* holder = card.GetHolder();
    const std::size_t index = holder != nullptr ? holder->IndexOf(&card).value_or(0) : 0;
    const float i = static_cast<float>(index);
    if (holder == &table->deck) {
        return {TableLayout::kStock + Vec2{0, i * TableLayout::kPileStep}, TableLayout::kPileScale, 0};
    }
    if (holder == &table->discardPile) {
        // A slightly untidy pile: each card turned a little, by its place.
        const float angle = static_cast<float>(static_cast<int>((index * 37) % 11) - 5);
        // The angle depends only on the index, so a card does not jitter from frame to frame. It
        // stays within -5 to 5: indexes 0, 1, 2 and 3 turn by -5, -1, 3 and -4.
        return {TableLayout::kDiscardPile + Vec2{0, i * TableLayout::kPileStep}, TableLayout::kPileScale, angle};
    }
    if (holder == &table->finishPile) {
        return {TableLayout::kFinishPile + Vec2{0, i * TableLayout::kPileStep}, TableLayout::kPileScale, 0};
    }
    if (holder == &table->opponentHand) {
        const float n = static_cast<float>(holder->Count());
        // Centres the fan: with 13 cards the first sits at -6 steps, the seventh at 0 and the last
        // at 6.
        const float x = (i - (n - 1.0F) / 2.0F) * TableLayout::kEnemyCardStep;
        return {TableLayout::kEnemyHand + Vec2{x, 0}, TableLayout::kEnemyHandScale, 0};
    }
    if (holder == &table->playerHand) {
        const Hand& hand = table->playerHand;
        // Before the game starts (while dealing) a card sits at its deal slot: x = 0.7 card widths per slot,
        // the seventh slot in the middle.
        constexpr float kDealStep = 0.7F * TableLayout::CARD_WIDTH;
        float x = hand.gameIsStarted() ? HandRowPositions(hand)[index] : kDealStep * i - kDealStep * 6.0F;
        // Cards from the slot on shift right by a quarter card and those before it shift left by a
        // quarter, which widens the space at the slot by half a card.
        if (manager_.input().draggedCard() != nullptr) {
            // The placeholder keeps an empty slot where the dragged card would go.
            x += (index >= manager_.input().placeholderSlot() ? 1.0F : 0.0F) * TableLayout::CARD_WIDTH / 2.0F -
                 TableLayout::CARD_WIDTH / 4.0F;
        }
        float scale = TableLayout::kPlayerHandScale;
        if (hand.IsInThisHandsSequence(&card)) scale *= TableLayout::SEQUENCED_CARDS_SCALE_FACTOR;
        return {TableLayout::kPlayerHand + Vec2{x * TableLayout::kPlayerHandScale, 0}, scale, 0};
    }
    // A card held by none of these keeps the pose it was last sent to; the default pose would pull
    // it away.
    if (const CardView* view = ViewOf(&card)) return view->targetPose();
    return {};
}

void TableView::Relayout() {
    const CardTable* table = manager_.table();
    // During the round-end layout nothing is slid or reordered, so the cards keep the places they
    // were given for it.
    if (table == nullptr || manager_.turns().ShowsRoundEnd()) return;
    const bool dealing = manager_.IsDealing();
    // Computed once for the frame. While the deal runs or the turn controller has the hand locked,
    // no resting card takes the pointer.
    const bool handInput = table->playerHand.takesPointerInput() && !manager_.turns().HandLocked() && !dealing;
    const GameManager::Nodes& nodes = manager_.nodes();
    for (CardView* view : views_) {
        const Card* card = view->card();
        if (card == nullptr || view->IsMoving() || view->isOnDrag()) continue;
        // PlayDeal has parked this card at kStock although its holder has already changed; sliding
        // it now would deal it before its turn.
        if (dealing && card->GetHolder() != &table->deck && view->targetPose().position == TableLayout::kStock) {
            continue;  // still waiting on the stock for its turn in the deal
        }
        view->SlideTo(PoseOf(*card), TableLayout::CARD_FIT_TIME);
        view->SetCatchesInput(handInput && card->GetHolder() == &table->playerHand && !card->isReversed());
        // A shaking pile shakes its cards with it.
        const CardHolder* holder = card->GetHolder();
        float shake = 1.0F;
        if (holder == &table->deck && nodes.stock != nullptr) shake = nodes.stock->localScale.x;
        if (holder == &table->discardPile && nodes.discardPile != nullptr) shake = nodes.discardPile->localScale.x;
        view->SetShake(shake);
        // Deep in a pile a card is covered by the ones above it: it is not drawn at all.
        if (holder == &table->deck || holder == &table->discardPile) {
            // Depth counts from the top: in a pile of 10, index 9 has depth 0 and index 7 depth 2,
            // so both are drawn, while index 6 has depth 3 and is hidden. Stock cards are also
            // hidden while the stock's node is inactive.
            const std::size_t depth = holder->Count() - 1 - holder->IndexOf(card).value_or(0);
            const bool visible = depth < kVisiblePileDepth &&
                                 (holder != &table->deck || nodes.stock == nullptr || nodes.stock->ActiveSelf());
            if (view->node()->ActiveSelf() != visible) view->node()->SetActive(visible);
        }
    }
    // Drawing order: piles, then hands, in their own order; moving and dragged cards on top.
    std::vector<CardView*> order = views_;
    // Moving cards compare by their current sibling index and so keep their order among
    // themselves. Unbound views sort to the back of the resting ones, and equal views keep their
    // order from views_.
    std::stable_sort(order.begin(), order.end(), [table](const CardView* a, const CardView* b) {
        const bool aTop = a->IsMoving() || a->isOnDrag();
        const bool bTop = b->IsMoving() || b->isOnDrag();
        if (aTop != bTop) return bTop;
        if (aTop) return a->node()->SiblingIndex() < b->node()->SiblingIndex();
        if (a->card() == nullptr || b->card() == nullptr) return b->card() != nullptr;
        const int ra = HolderRank(*a->card(), *table);
        const int rb = HolderRank(*b->card(), *table);
        if (ra != rb) return ra < rb;
        const auto* holder = a->card()->GetHolder();
        if (holder == nullptr) return false;
        return holder->IndexOf(a->card()).value_or(0) < holder->IndexOf(b->card()).value_or(0);
    });
    std::vector<const Card*> now;
    now.reserve(order.size());
    for (const CardView* view : order) now.push_back(view->card());
    // Sibling indexes are rewritten only when the order has changed, not in every frame.
    if (now == lastOrder_) return;
    lastOrder_ = std::move(now);
    for (std::size_t i = 0; i < order.size(); ++i) order[i]->node()->SetSiblingIndex(static_cast<int>(i));
}

void TableView::UpdateDiscardButton() {
    zt::Button* button = manager_.nodes().discardButton;
    if (button == nullptr) return;
    // Runs with the panels and also straight from a phase change, so the button does not wait for
    // the next refresh.
    button->node()->SetActive(manager_.turns().IsValidTimeToDiscard() && !manager_.turns().ShowsRoundEnd());
}

void TableView::RefreshPanels() {
    const CardTable* table = manager_.table();
    const RoundState* round = manager_.round();
    if (table == nullptr || round == nullptr) return;
    const GameManager::Nodes& nodes = manager_.nodes();
    const std::vector<Player>& players = manager_.playerList();
    for (int seat : {kLocal, kOpponent}) {
        // Seats index the player list, so a list still too short ends the loop before it is read
        // past its end.
        if (seat >= static_cast<int>(players.size())) break;
        PlayerUI* ui = players[static_cast<std::size_t>(seat)].playerUI;
        if (ui == nullptr) continue;
        const TurnTimer& timer = round->seat(seat).turnTimer;
        ui->ShowTimer(timer.isTimerRunning() ? PlayerUI::Timer::Running : PlayerUI::Timer::Stopped, timer.GetFill());
    }
    if (nodes.cardsOnDeckText != nullptr) nodes.cardsOnDeckText->text = table->deck.GetCardsCountText();
    if (nodes.discardCountText != nullptr) {
        const std::size_t count = table->discardPile.Count();
        nodes.discardCountText->text = count == 0 ? std::string{} : std::to_string(count);
    }
    if (nodes.deadwoodStatusTxt != nullptr) {
        nodes.deadwoodStatusTxt->text = table->playerHand.deadwood().deadwoodStatusTxt();
    }
    if (nodes.declarationHint != nullptr) {
        // The round-end test comes first, so no declaration is looked for then. With no hint the
        // text is set to empty, which clears an earlier one.
        const Card* hint = manager_.turns().ShowsRoundEnd() ? nullptr : manager_.turns().DeclarationHint();
        nodes.declarationHint->text = hint != nullptr ? std::string{"Drop "} + CardArt::RankText(hint->cardValue()) +
                                                            SuitMark(hint->cardColor()) + " here to win"
                                                      : std::string{};
    }
    UpdateDiscardButton();
}

}  // namespace Rummy
