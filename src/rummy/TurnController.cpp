/*
 * Plays turns by passing them between the round's rules, the table, the server and the view. A
 * move changes the CardTable, is reported to RoundState and is animated; when the card lands,
 * AnimateMoveOf tells the round that the move is finished. The round answers with queued events,
 * which Pump hands to Apply, so local moves and turn changes call Pump after the round.
 * handLocked_ holds the local hand from the start of a move until its landing. Delayed work
 * remembers the game counter, and the turn number where it belongs to a turn, and drops out when
 * they have changed.
 */
#include "rummy/TurnController.h"

#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"
#include "platform/log/Log.h"
#include "rummy/GameManager.h"
#include "rummy/HandInput.h"
#include "rummy/RoundEndScreen.h"
#include "rummy/ServerAdapter.h"
#include "rummy/TableLayout.h"
#include "rummy/TableView.h"
#include "rummy/rules/Card.h"
#include "rummy/rules/MeldEvaluator.h"
#include "rummy/rules/TableConstants.h"

namespace Rummy {

namespace {

constexpr int kLocal = RoundState::kLocalSeat;
constexpr int kOpponent = RoundState::kOpponentSeat;

}  // namespace

void TurnController::NewRound() {
    // A waiting automatic move is stopped first, so that it cannot wake up in the new round with
    // an action meant for the old one.
    StopAutomaticMove();
    handLocked_ = false;
    roundEndLayout_ = false;
}

void TurnController::NewGame() {
    NewRound();
    // The count runs over all rounds of a game, hence it is reset here and not in NewRound.
    serverSettledTurns_ = 0;
}

void TurnController::StopAutomaticMove() {
    manager_.node()->StopRoutine(automaticRoutine_);
}

// --- what the round asks for ----------------------------------------------------------------------------------

void TurnController::Pump() {
    // Handlers may call into the round again; their events join the queue and are applied in order here.
    if (pumping_) return;
    pumping_ = true;
    // The round is looked up again for each batch, because a handler may have changed it. Events
    // raised while a batch is applied come in the next one: if A in the batch A, B raises C, the
    // order is A, B, C. An empty batch ends the loop.
    while (RoundState* round = manager_.round()) {
        std::vector<RoundEvent> events = round->TakeEvents();
        if (events.empty()) break;
        for (const RoundEvent& event : events) Apply(event);
    }
    pumping_ = false;
}

void TurnController::Apply(const RoundEvent& event) {
    switch (event.kind) {
        case RoundEventKind::Send:
            manager_.server().Send(event.message);
            break;
        case RoundEventKind::PhaseChanged:
            OnPhaseChanged(event.phase);
            break;
        case RoundEventKind::AutomaticAction:
            OnAutomaticAction(event.action);
            break;
        case RoundEventKind::ShakePiles:
            if (event.shakeStock) TableView::Shake(manager_.nodes().stock);
            if (event.shakeDiscardPile) TableView::Shake(manager_.nodes().discardPile);
            break;
        case RoundEventKind::RoundEnded:
            EndThisGame();
            break;
    }
}

void TurnController::OnPhaseChanged(GamePhase phase) {
    if (manager_.nodes().passBtn != nullptr) manager_.nodes().passBtn->SetActive(false);
    CardTable* table = manager_.table();
    if (RoundState* round = manager_.round(); table != nullptr && round != nullptr) {
        table->deck.FadeDeckCards(round->IsStockGreyed());
        // The card just taken from the discard pile keeps its grey in the hand; the pile's own cards follow.
        table->discardPile.FadeDiscardCards(round->IsDiscardPileGreyed());
    }
    manager_.view().UpdateDiscardButton();
    // Emitted last, so that listeners find the piles' grey and the discard button already in the
    // new phase's state.
    manager_.gameStateUpdated.Emit(phase);
}

void TurnController::OnAutomaticAction(AutomaticAction action) {
    if (action == AutomaticAction::None) return;
    // A card being dragged goes back into the hand before the automatic move picks its card. The
    // lock set below then keeps the player from making a move of their own during the delay.
    manager_.input().CancelDrag();
    manager_.input().UnzoomAll();
    handLocked_ = true;
    // Only one automatic move may wait at a time, and the next line overwrites the handle needed
    // to stop the earlier one.
    StopAutomaticMove();
    automaticRoutine_ = manager_.node()->StartRoutine(AutomaticRoutine(action));
}

zt::Task<void> TurnController::AutomaticRoutine(AutomaticAction action) {
    // Both are read before the first wait, so they name the game and the turn the action was meant
    // for.
    const uint64_t game = manager_.gameCounter();
    const int turn = manager_.round()->turnNumber();
    co_await zt::Wait(TableConstants::AUTOTURN_DELAY);
    // The order of the tests matters: the counter and IsClosed() come before round() is followed,
    // so a replaced or closed game ends the test without touching its round.
    const auto gone = [this, game] {
        return game != manager_.gameCounter() || manager_.IsClosed() ||
               manager_.round()->gamePhase() == GamePhase::RoundEnded;
    };
    // The move belongs to the turn whose time ran out: once the server has moved on to another turn it plays
    // nothing (on this table alone it would take or discard a card the server and the other table never see),
    // and the hand it locked is free again.
    const auto turnOver = [this, turn] { return manager_.round()->turnNumber() != turn; };
    // Held while the line is down: once it is back, the replay of what was missed comes first, and when the server
    // settled this turn meanwhile (TakeServerTurn) this routine is stopped before it plays.
    co_await zt::WaitUntil(
        [this, gone, turnOver] { return gone() || turnOver() || !manager_.round()->LocalSeatHeld(); });
    // A game that is gone leaves the lock untouched, as handLocked_ may by then belong to what
    // follows; NewRound clears it. When only the turn has passed, the lock is released here, since
    // no card of this routine will land to do it.
    if (gone()) co_return;
    if (turnOver()) {
        handLocked_ = false;
        co_return;
    }
    switch (action) {
        case AutomaticAction::TakeFromDiscardPile:
            if (!manager_.table()->discardPile.IsEmpty()) {
                // Taking from the discard pile does not wait for card_fetched, which concerns only
                // the stock's top card.
                TakeCard(Pile::DiscardPile);
                break;
            }
            [[fallthrough]];  // nothing to take there: the stock instead
        case AutomaticAction::TakeFromStock:
            // The stock's top card is the server's only once this turn's card_fetched is in.
            co_await zt::WaitUntil([this, gone, turnOver] {
                // The line may drop during this second wait as well, so the fetched card and a
                // seat that is not held are required at the same moment.
                return gone() || turnOver() ||
                       (manager_.round()->HasFetchedCard() && !manager_.round()->LocalSeatHeld());
            });
            if (gone()) co_return;
            if (turnOver()) {
                handLocked_ = false;
                co_return;
            }
            TakeCard(Pile::Stock);
            break;
        case AutomaticAction::DiscardRandomCard: {
            // Null means there is nothing to discard. No card then flies, so no landing would
            // release the lock set in OnAutomaticAction, and the else branch does it.
            Card* card = manager_.round()->ChooseRandomDiscard(kLocal, manager_.table()->playerHand);
            if (card != nullptr) {
                DiscardSelectedCard(*card);
            } else {
                handLocked_ = false;
            }
            break;
        }
        case AutomaticAction::None:
            break;
    }
}

void TurnController::SyncLine() {
    // Copies the connection's state into the round, whose LocalSeatHeld() the automatic routine
    // waits on.
    if (RoundState* round = manager_.round()) round->SetLineDown(manager_.server().LineIsDown());
}

void TurnController::AnimateMoveOf(int seat, const CardMove& move, float time) {
    const uint64_t game = manager_.gameCounter();
    // The callers make sure a round exists. The turn is read at the start of the flight, not at
    // the landing: a card that leaves in turn 7 and lands in turn 8 finds 7 != 8 and finishes
    // nothing.
    const int turn = manager_.round()->turnNumber();
    manager_.view().Animate(move, time, [this, game, seat, turn] {
        RoundState* round = manager_.round();
        // A move that lands after its turn is over (the server settled it) plays nothing on.
        if (game != manager_.gameCounter() || round == nullptr || turn != round->turnNumber()) return;
        // The release has to come before Pump: if the round now asks for an automatic action,
        // OnAutomaticAction locks the hand again, and a release after that would undo its lock. An
        // opponent's landing leaves the local lock alone.
        if (seat == kLocal) handLocked_ = false;
        round->FinishMove(seat, turn);
        Pump();
    });
}

void TurnController::EndThisGame() {
    manager_.OnGameFinishedCB.Emit();
    // From here on nothing may still play a card: the waiting routine, a drag and both hands are
    // stopped before the end screen takes over.
    StopAutomaticMove();
    manager_.input().CancelDrag();
    manager_.input().UnzoomAll();
    manager_.table()->playerHand.LockHand();
    manager_.table()->opponentHand.LockHand();
    // Set before EndRound runs, so that the view's per-frame layout no longer pulls cards to their
    // rest poses once the end screen is up.
    roundEndLayout_ = true;
    const GameManager::Nodes& nodes = manager_.nodes();
    if (nodes.discardButton != nullptr) nodes.discardButton->node()->SetActive(false);
    if (nodes.roundEndScreen != nullptr) nodes.roundEndScreen->EndRound(manager_);
}

// --- the server's word ----------------------------------------------------------------------------------------

void TurnController::StartTurn(const std::string& playerId) {
    RoundState* round = manager_.round();
    if (round == nullptr) return;
    manager_.input().UnzoomAll();
    // The line state goes in before the turn starts, so the round judges the new turn by the
    // current connection.
    SyncLine();
    round->StartTurn(playerId);
    Pump();
}

void TurnController::NextTurn(const std::string& playerId) {
    RoundState* round = manager_.round();
    if (round == nullptr) return;
    manager_.input().UnzoomAll();
    SyncLine();
    round->NextTurn(playerId);
    Pump();
}

void TurnController::CardFetched(const WireCard& card) {
    RoundState* round = manager_.round();
    if (round == nullptr) return;
    std::vector<CardMove> swaps;
    // The table goes first: CardFetched() on the round is what a waiting automatic take looks for,
    // and that take then reads the stock's top card. Any swaps the table had to make are shown at
    // once, without a flight.
    manager_.table()->CardFetched(card, &swaps);
    manager_.view().SnapIntoPlace(swaps);
    round->CardFetched();
}

void TurnController::TurnPassed() {
    if (RoundState* round = manager_.round()) round->TurnPassed();
}

void TurnController::OpponentTookFromStock(const std::string& cardCode) {
    RoundState* round = manager_.round();
    if (round == nullptr) return;
    CardTable& table = *manager_.table();
    // Without a move the round is told nothing and nothing flies. Otherwise the round gets the
    // code of the card that really moved, not the parameter.
    auto move = table.OpponentTookFromDeck(cardCode);
    if (!move) return;
    round->TakeCard(kOpponent, Pile::Stock, move->card->cardCode());
    if (table.deck.cachedCard && table.deck.cachedCard->code == move->card->cardCode()) {
        // The card fetched for the local player is gone with the opponent: its next draw waits for a new one.
        table.deck.cachedCard.reset();
        round->ForgetFetchedCard();
    }
    AnimateMoveOf(kOpponent, *move, TableLayout::DEAL_ANIM_TIME);
}

void TurnController::OpponentDiscarded(const std::string& cardCode) {
    RoundState* round = manager_.round();
    if (round == nullptr) return;
    CardTable& table = *manager_.table();
    std::vector<CardMove> swaps;
    // The swaps are snapped even when no discard comes of it, because the table has already
    // applied them. They come before the flight, so that the card leaves from its proper place in
    // the fan.
    auto move = table.DiscardFromHand(table.opponentHand, cardCode, &swaps);
    manager_.view().SnapIntoPlace(swaps);
    if (!move) return;
    round->DiscardCard(kOpponent, cardCode);
    AnimateMoveOf(kOpponent, *move, TableLayout::MOVE_ANIM_TIME);
}

void TurnController::OpponentTookFromDiscardPile() {
    RoundState* round = manager_.round();
    if (round == nullptr) return;
    CardTable& table = *manager_.table();
    // The top card is read before the table moves it; afterwards the pile's top would be the card
    // below, and the round would record the wrong code.
    Card* top = table.discardPile.GetFirstAvailableCard();
    round->TakeCard(kOpponent, Pile::DiscardPile, top ? std::optional<std::string>{top->cardCode()} : std::nullopt);
    auto move = table.OpponentTookFromDiscardPile();
    if (!move) {
        zt::Log::Warning("Rummy card_taken_from_discard_confirm with an empty discard pile; ignored");
        return;
    }
    AnimateMoveOf(kOpponent, *move, TableLayout::DEAL_ANIM_TIME);
}

void TurnController::TakeServerTurn(const std::vector<std::string>& hand, const std::vector<std::string>& discard,
                                    const std::string& cardCode) {
    RoundState* round = manager_.round();
    CardTable* table = manager_.table();
    // A round that is over is left as it ended, and a missing round or table makes the call do
    // nothing.
    if (round == nullptr || table == nullptr || round->IsOver()) return;
    // Whatever this table was playing in that turn stops first: a card being dragged goes back into the hand, an
    // automatic move waiting for its delay never runs.
    StopAutomaticMove();
    manager_.input().CancelDrag();
    manager_.input().UnzoomAll();
    // The two lists decide what the table looks like; cardCode goes only into the log. The cards
    // jump into place, with no flight whose landing would have to finish a move.
    const auto moves = table->TakeServerTurn(hand, discard);
    if (!moves) return;
    manager_.view().SnapIntoPlace(*moves);
    // A flight of the local seat that is still in the air returns early once the turn has moved on
    // and so would not clear this lock; it is cleared here instead.
    handLocked_ = false;
    ++serverSettledTurns_;
    zt::Log::Info("Rummy: the server played this seat's turn (" + cardCode + " discarded); the table follows");
    round->SettleLocalTurnByServer();
    Pump();
}

void TurnController::ShufflePile(const std::string& topCode) {
    CardTable* table = manager_.table();
    if (table == nullptr) return;
    // No landing callback is passed: a reshuffle is not a move of either seat, so there is nothing
    // to finish in the round.
    for (const CardMove& move : table->ShufflePile(topCode)) manager_.view().Animate(move, TableLayout::DEAL_ANIM_TIME);
}

void TurnController::ShowRoundEnd(const std::optional<std::string>& winnerId, EndReason reason,
                                  const std::string& finishCode, const std::vector<DealPlayer>& hands) {
    // Both tables lay out the same hands: the finish card the server names and, when it reveals them, its hands.
    std::vector<CardMove> swaps;
    // A table and a round must exist here. The swaps go into place before the moves, and both
    // before the Pump below, since the end layout stops the per-frame sliding that would otherwise
    // bring stray cards home.
    const std::vector<CardMove> moves = manager_.table()->ShowEnd(finishCode, hands, swaps);
    manager_.view().SnapIntoPlace(swaps);
    manager_.view().SnapIntoPlace(moves);
    RoundState& round = *manager_.round();
    std::optional<int> winner;
    if (winnerId) {
        // No id means a round without a winner; an id that fits neither seat is logged and then
        // treated the same way, so the round ends in either case.
        winner = round.SeatOf(*winnerId);
        if (!winner) zt::Log::Warning("Rummy round end names " + *winnerId + ", neither seat");
    }
    round.GameEndged(winner, reason);
    Pump();
}

// --- local moves ----------------------------------------------------------------------------------------------

void TurnController::TakeCard(Pile from) {
    const bool fromStock = from == Pile::Stock;
    CardTable& table = *manager_.table();
    Hand& hand = table.playerHand;
    CardHolder& pile = fromStock ? static_cast<CardHolder&>(table.deck) : table.discardPile;
    Card* top = pile.GetFirstAvailableCard();
    // A difference from the fetched card is only logged; the take goes on with the card that lies
    // on top.
    if (fromStock && top != nullptr && table.deck.cachedCard && top->cardCode() != table.deck.cachedCard->code) {
        zt::Log::Warning("Rummy stock take: the top card " + top->cardCode() + " is not the fetched " +
                         table.deck.cachedCard->code);
    }
    // The round hears of the take before the table changes, with no code when the pile is empty.
    // The Pump that follows delivers whatever it queued, messages to the server included, without
    // waiting for the flight.
    manager_.round()->TakeCard(kLocal, from, top ? std::optional<std::string>{top->cardCode()} : std::nullopt);
    Pump();
    RunLockCooldown();
    if (top == nullptr) {
        // An empty pile gives nothing; the seat stays in action until a later move of its own lands.
        zt::Log::Warning(std::string{"Rummy take: the "} + (fromStock ? "stock" : "discard pile") + " is empty");
        return;
    }
    auto move = fromStock ? table.deck.TakeCard(hand) : table.discardPile.TakeCard(hand);
    if (!move) return;
    // Only a card from the discard pile is greyed in the hand; DiscardSelectedCard gives it its
    // colour back.
    if (!fromStock) move->card->DisableColorCard();
    handLocked_ = true;
    AnimateMoveOf(kLocal, *move, TableLayout::DEAL_ANIM_TIME);
}

void TurnController::DiscardSelectedCard(Card& card) {
    // Tested here as well as in TryDiscardCard, because the automatic routine calls this directly.
    // A card the round refuses changes nothing.
    if (!IsValidDiscard(card)) return;
    manager_.input().UnzoomAll();
    handLocked_ = true;
    CardTable& table = *manager_.table();
    // The grey of a card taken from the discard pile lasts until this discard. The whole hand is
    // reset, as the greyed card may well be one that stays in it.
    for (Card* held : table.playerHand.GetCardsFromZone()) held->NormalColorCard();
    const std::string code = card.cardCode();
    // The card leaves the hand for the pile before the round is told, so handlers run by Pump
    // already see the table after the move.
    CardMove move = table.discardPile.Receive(card);
    card.NormalColorCard();
    manager_.round()->DiscardCard(kLocal, code);
    Pump();
    AnimateMoveOf(kLocal, move, TableLayout::MOVE_ANIM_TIME);
}

void TurnController::TryDiscardCard(Card& card) {
    // The inAction test in LocalMayMove turns away a second press while an earlier move is
    // unfinished, and the holder test rejects a card that has already left the hand.
    if (!LocalMayMove(card) || card.GetHolder() != &manager_.table()->playerHand) return;
    DiscardSelectedCard(card);
}

// Makes no checks of its own, so the caller must know that this card may be declared. The order is
// that of a discard: lock, table, round, Pump, then the flight whose landing finishes the move.
void TurnController::DeclareLocal(Card& card) {
    manager_.input().UnzoomAll();
    handLocked_ = true;
    CardMove move = manager_.table()->Declare(card);
    manager_.round()->DeclareCard(card.cardCode());
    Pump();
    AnimateMoveOf(kLocal, move, TableLayout::MOVE_ANIM_TIME);
}

void TurnController::RunLockCooldown() {
    CardTable& table = *manager_.table();
    // Both piles are locked whichever one was taken from, so a quick second press cannot take from
    // the other one either.
    table.deck.lockTakeCard = true;
    table.discardPile.lockTakeCard = true;
    const uint64_t game = manager_.gameCounter();
    zt::App::Current()->Tweens().Delay(manager_.node(), TableConstants::LOCK_HAND_TIME).OnComplete([this, game] {
        // The table is fetched anew when the delay ends, since the one locked above may be gone by
        // then. After a change of game the locks of the new table are left alone.
        CardTable* now = manager_.table();
        if (game != manager_.gameCounter() || now == nullptr) return;
        now->deck.lockTakeCard = false;
        now->discardPile.lockTakeCard = false;
    });
}

// --- queries --------------------------------------------------------------------------------------------------

bool TurnController::IsThisGamePlayerAndTimeIsNotOver() const {
    const RoundState* round = manager_.round();
    return round != nullptr && round->IsThisGamePlayerAndTimeIsNotOver();
}

bool TurnController::IsValidTimeToDiscard() const {
    const RoundState* round = manager_.round();
    return round != nullptr && round->IsValidTimeToDiscard();
}

bool TurnController::IsValidDiscard(const Card& card) const {
    const RoundState* round = manager_.round();
    return round != nullptr && round->IsValidDiscard(kLocal, card.cardCode());
}

bool TurnController::LocalMayMove(const Card& card) const {
    // IsValidTimeToDiscard comes first because it is false without a round, which keeps the direct
    // use of round() after it from following null.
    return IsValidTimeToDiscard() && !manager_.round()->seat(kLocal).inAction && IsValidDiscard(card);
}

const Card* TurnController::DeclarationHint() const {
    const CardTable* table = manager_.table();
    const RoundState* round = manager_.round();
    // A hint needs the hand of 13 plus the card drawn this turn; with 13 cards, before the draw,
    // there is none. The test for a missing round also comes before the search, which reads the
    // local seat's record.
    if (table == nullptr || round == nullptr || !IsValidTimeToDiscard() || table->playerHand.Count() != 14) {
        return nullptr;
    }
    return MeldEvaluator::DeclarationCard(table->playerHand.GetCardsFromZone(),
                                          round->seat(kLocal).cardTakenFromDiscard);
}

}  // namespace Rummy
