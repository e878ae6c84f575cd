#include "rummy/rules/RoundState.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "rummy/rules/Card.h"
#include "rummy/rules/CardsExtensions.h"
#include "rummy/rules/Hand.h"
#include "rummy/rules/Randomizer.h"

namespace Rummy {

RoundState::RoundState(std::string localPlayerId, std::string opponentId) {
    seats_[kLocalSeat].playerId = std::move(localPlayerId);
    seats_[kOpponentSeat].playerId = std::move(opponentId);
}

void RoundState::StartNewGame() {
    if (gamePhase_ != GamePhase::GameEnded) CloseThisGame();
    SetPhase(GamePhase::CardsDealing);
    hasFetchedCard_ = false;
    turnFinished_ = false;
    roundEndShown_ = false;
    roundWinner_.reset();
    StartNewMatch();
}

void RoundState::StartNewMatch() {
    if (gamePhase_ == GamePhase::GameEnded) return;
    turnPhases_ = {GamePhase::TakeStockPile, GamePhase::Discard};
    indexOfCurrentPlayer_ = kLocalSeat;
    for (Seat& seat : seats_) {
        seat.inAction = false;
        seat.lastCardIsTakenFromDeck = false;
        seat.cardOnAction.clear();
        seat.cardTakenFromDiscard.clear();
        seat.turnTimer.StopTimer();
    }
}

void RoundState::OnDealFinished() {
    Send(RoundMessage::cards_received);
}

void RoundState::CloseThisGame() {
    for (Seat& seat : seats_) seat.turnTimer.StopTimer();
    SetPhase(GamePhase::GameEnded);
}

void RoundState::GameEndged(std::optional<int> winnerSeat, EndReason reason) {
    if (IsOver()) return;  // a second end changes nothing
    endReason_ = reason;
    winType_ = reason == EndReason::Declared ? WinType::Gin : WinType::Knock;
    roundWinner_ = winnerSeat.value_or(indexOfCurrentPlayer_);
    SetPhase(GamePhase::RoundEnded);
    EndThisGame();
}

void RoundState::EndThisGame() {
    for (Seat& seat : seats_) seat.turnTimer.StopTimer();
    // A move landing after the end must not open the round-end screen a second time.
    if (roundEndShown_) return;
    roundEndShown_ = true;
    Emit(RoundEvent{.kind = RoundEventKind::RoundEnded});
}

std::optional<int> RoundState::SeatOf(std::string_view playerId) const {
    for (int index : {kLocalSeat, kOpponentSeat}) {
        if (seat(index).playerId == playerId) return index;
    }
    return std::nullopt;
}

bool RoundState::StartTurn(std::string_view playerId) {
    return BeginTurn(playerId, TurnOrder::First);
}

bool RoundState::NextTurn(std::string_view playerId) {
    return BeginTurn(playerId, TurnOrder::Later);
}

bool RoundState::BeginTurn(std::string_view playerId, TurnOrder order) {
    // A finished table stays finished: a turn message that comes after the end (or after leaving) starts nothing.
    if (IsOver()) {
        zt::Log::Info("Rummy turn for \"" + std::string{playerId} + "\" after the game ended; ignored");
        return false;
    }
    if (playerId == seat(kLocalSeat).playerId && !hasFetchedCard_) Send(RoundMessage::request_card);
    const auto index = SeatOf(playerId);
    if (!index) {
        zt::Log::Warning("Rummy turn: \"" + std::string{playerId} + "\" is neither seat of this table");
        return false;
    }
    indexOfCurrentPlayer_ = *index;
    turnFinished_ = false;
    ++turnNumber_;
    for (Seat& seat : seats_) {
        seat.turnTimer.StopTimer();
        // A move of the turn before that is still on its way lands in no turn: it holds no seat in action.
        seat.inAction = false;
    }
    Seat& current = MutableSeat(*index);
    current.cardTakenFromDiscard.clear();
    current.turnTimer.StartTimer();
    if (order == TurnOrder::Later) turnPhases_ = {GamePhase::TakeCard, GamePhase::Discard};
    StartNextPhase();
    return true;
}

void RoundState::StartNextPhase() {
    if (gamePhase_ == GamePhase::RoundEnded) {
        EndThisGame();
        return;
    }
    // A move that lands after its turn was finished (or settled by the server) starts nothing more.
    if (turnFinished_) return;
    if (turnPhases_.empty()) {
        FinishTurn();
        return;
    }
    const GamePhase next = turnPhases_.front();
    turnPhases_.pop_front();
    SetPhase(next);
    if (seat(indexOfCurrentPlayer_).turnTimer.IsTimeOver()) PerformAction(indexOfCurrentPlayer_);
}

void RoundState::FinishTurn() {
    // Until the server's next turn message nothing more may be played: a second discard would part this table
    // from the server's.
    turnFinished_ = true;
    MutableSeat(indexOfCurrentPlayer_).turnTimer.StopTimer();
    if (indexOfCurrentPlayer_ == kLocalSeat) Send(RoundMessage::end_turn);
}

void RoundState::SettleLocalTurnByServer() {
    Seat& local = MutableSeat(kLocalSeat);
    local.inAction = false;
    local.cardOnAction.clear();
    local.cardTakenFromDiscard.clear();
    local.turnTimer.StopTimer();
    if (indexOfCurrentPlayer_ != kLocalSeat || IsOver()) return;
    turnPhases_.clear();
    turnFinished_ = true;
}

void RoundState::TurnPassed() {
    MutableSeat(indexOfCurrentPlayer_).turnTimer.StopTimer();
}

void RoundState::Update(float deltaTime) {
    for (int index : {kLocalSeat, kOpponentSeat}) {
        switch (MutableSeat(index).turnTimer.Update(deltaTime)) {
            case TimerTick::Ending:
                ShakeValidDeck();
                break;
            case TimerTick::Finished:
                PerformAction(index);
                break;
            case TimerTick::None:
                break;
        }
    }
}

bool RoundState::IsThisGamePlayerAndTimeIsNotOver() const {
    return indexOfCurrentPlayer_ == kLocalSeat && !turnFinished_ && !LocalSeatHeld() &&
           !seat(kLocalSeat).turnTimer.IsTimeOver();
}

bool RoundState::CanTakeFromStock() const {
    // Until this turn's card_fetched has arrived the client does not know which card the server will put in the
    // hand, so a quick tap must not draw whatever lies on top of the stock here.
    return (gamePhase_ == GamePhase::TakeCard || gamePhase_ == GamePhase::TakeStockPile) && hasFetchedCard_ &&
           IsThisGamePlayerAndTimeIsNotOver();
}

bool RoundState::CanTakeFromDiscardPile() const {
    return (gamePhase_ == GamePhase::TakeCard || gamePhase_ == GamePhase::PassTakeDiscard) &&
           IsThisGamePlayerAndTimeIsNotOver();
}

bool RoundState::IsValidTimeToDiscard() const {
    return gamePhase_ == GamePhase::Discard && IsThisGamePlayerAndTimeIsNotOver();
}

bool RoundState::IsValidDiscard(int seatIndex, std::string_view cardCode) const {
    const Seat& s = seat(seatIndex);
    return !cardCode.empty() && (s.cardTakenFromDiscard.empty() || s.cardTakenFromDiscard != cardCode);
}

bool RoundState::IsStockGreyed() const {
    if (indexOfCurrentPlayer_ != kLocalSeat) return true;
    return gamePhase_ == GamePhase::Discard || gamePhase_ == GamePhase::PassTakeDiscard;
}

bool RoundState::IsDiscardPileGreyed() const {
    if (indexOfCurrentPlayer_ != kLocalSeat) return true;
    return gamePhase_ == GamePhase::TakeStockPile;
}

void RoundState::TakeCard(int seatIndex, Pile pile, std::optional<std::string> cardCode) {
    Seat& s = MutableSeat(seatIndex);
    const bool fromStock = pile == Pile::Stock;
    // A take from the discard pile is reported whether tapped or automatic: otherwise the server and the
    // opponent would still see the card on the pile.
    if (seatIndex == kLocalSeat && !fromStock && cardCode) Send(RoundMessage::card_taken_from_discard, *cardCode);
    // The fetched card has been drawn; the next stock take needs a new card_fetched.
    if (seatIndex == kLocalSeat && fromStock && cardCode) hasFetchedCard_ = false;
    s.lastCardIsTakenFromDeck = fromStock;
    s.inAction = true;
    if (!cardCode) return;  // an empty pile: the seat stays in action
    s.cardOnAction = *cardCode;
    if (!fromStock) s.cardTakenFromDiscard = *cardCode;
}

void RoundState::DiscardCard(int seatIndex, std::string_view cardCode) {
    Seat& s = MutableSeat(seatIndex);
    s.cardOnAction = std::string{cardCode};
    s.inAction = true;
    if (indexOfCurrentPlayer_ == kLocalSeat) Send(RoundMessage::drop_card, std::string{cardCode});
}

void RoundState::DeclareCard(std::string_view cardCode) {
    Seat& s = MutableSeat(kLocalSeat);
    s.cardOnAction = std::string{cardCode};
    s.inAction = true;
    Send(RoundMessage::game_ended, std::string{cardCode});
}

void RoundState::FinishMove(int seatIndex, std::optional<int> turn) {
    if (turn && *turn != turnNumber_) return;
    MutableSeat(seatIndex).inAction = false;
    if (seatIndex == kLocalSeat) StartNextPhase();
}

AutomaticAction RoundState::PerformAction(int seatIndex) {
    // The opponent's timer only shows the time: its cards move on this table only by the server's messages,
    // or the two tables would part ways whenever the opponent is a little slow.
    if (seatIndex != kLocalSeat) return AutomaticAction::None;
    if (seat(seatIndex).inAction || IsOver() || indexOfCurrentPlayer_ != kLocalSeat || turnFinished_) {
        return AutomaticAction::None;
    }
    AutomaticAction action = AutomaticAction::None;
    switch (gamePhase_) {
        case GamePhase::TakeStockPile:
            action = AutomaticAction::TakeFromStock;
            break;
        case GamePhase::TakeCard:
            action =
                Randomizer::GetRandomDecision() ? AutomaticAction::TakeFromStock : AutomaticAction::TakeFromDiscardPile;
            break;
        case GamePhase::Discard:
            action = AutomaticAction::DiscardRandomCard;
            break;
        default:
            break;
    }
    if (action != AutomaticAction::None) Emit(RoundEvent{.kind = RoundEventKind::AutomaticAction, .action = action});
    return action;
}

Card* RoundState::ChooseRandomDiscard(int seatIndex, const Hand& hand) const {
    const auto valid = [&](const Card* card) { return IsValidDiscard(seatIndex, card->cardCode()); };
    std::vector<Card*> candidates = hand.GetNotSequencedCards();
    std::erase_if(candidates, [&](const Card* card) { return !valid(card); });
    if (candidates.empty()) {
        // Only valid cards are drawn from, so a hand whose one card may not be discarded cannot loop forever.
        candidates = hand.GetCardsFromZone();
        std::erase_if(candidates, [&](const Card* card) { return !valid(card); });
    }
    return CardsExtensions::GetRandomElementFromList(candidates).value_or(nullptr);
}

void RoundState::SetPhase(GamePhase phase) {
    gamePhase_ = phase;
    Emit(RoundEvent{.kind = RoundEventKind::PhaseChanged, .phase = phase});
}

void RoundState::Send(RoundMessage event, std::string cardCode) {
    if (IsOver()) return;  // nothing more goes to the server once the game is over here
    Emit(RoundEvent{.kind = RoundEventKind::Send, .message = OutgoingMessage{event, std::move(cardCode)}});
}

void RoundState::ShakeValidDeck() {
    RoundEvent shake{.kind = RoundEventKind::ShakePiles};
    switch (gamePhase_) {
        case GamePhase::PassTakeDiscard:
        case GamePhase::Discard:
            shake.shakeDiscardPile = true;
            break;
        case GamePhase::TakeCard:
            shake.shakeStock = shake.shakeDiscardPile = true;
            break;
        case GamePhase::TakeStockPile:
            shake.shakeStock = true;
            break;
        default:
            return;
    }
    Emit(shake);
}

}  // namespace Rummy
