#include "ludo/rules/LudoRules.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ludo/rules/OddsController.h"
#include "platform/log/Log.h"

// A seat's turn (PlayerControls, DiceController, TokenMovement): its two timer periods, the dice pressed and
// rolled, the tokens its roll makes selectable, the token chosen (or forced when time runs out) and moved, a miss
// counted, and a turn ended when the player left.

namespace zt::ludo {
namespace {

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void LudoRules::StartTurn(int index) {
    SeatState& seat = seats_[index];
    seat.diceRolled = false;
    seat.tokenMoved = false;
    seat.activeTokens.clear();
    seat.pendingRelayedMove.reset();
    seat.moveGraceLeft = -1.0;
    seat.heldRunout = false;  // an automatic action held in an earlier turn belongs to that turn
    if (config_.mode == GameMode::Turbo) {
        seat.diceActive = true;
        if (seat.hasAuthority) TimerRunout(index);  // presses the dice: the roll comes from the drawer
        StartTimer(index);
        return;
    }
    StartTimer(index);
    seat.Odds = OddsController::SetOdds(board_, seat.section);
    seat.diceActive = true;
}

void LudoRules::StartTimer(int index) {
    const TurnTimerTick tick = seats_[index].timer.Start(TurnPeriod());
    Emit(LudoEventKind::TimerStarted, index);
    if (tick.warning) Emit(LudoEventKind::TimerWarning, index);
}

void LudoRules::StopTimer(int index) {
    SeatState& seat = seats_[index];
    if (!seat.timer.IsRunning()) return;
    seat.timer.Stop();
    Emit(LudoEventKind::TimerStopped, index);
}

void LudoRules::TimerRunout(int index) {
    SeatState& seat = seats_[index];
    if (seat.currentState != LudoPlayerState::Turn) return;
    if (seat.hasAuthority && LocalSeatHeld()) {
        seat.heldRunout = true;
        return;
    }
    if (!seat.diceRolled) {
        // The dice is pressed for the player; on a remote seat nothing listens and the relayed roll is awaited.
        if (seat.hasAuthority) PressDice(index);
        return;
    }
    if (!seat.tokenMoved && !seat.diceBusy) {
        // The roll's result is known (a remote roll still being shown has no tokens to choose from yet). A remote
        // seat's own client forces the same token at the same moment and relays it; its choice made at the last
        // moment may still be on its way, so a remote seat gets a grace before this client forces the move itself.
        // A server that settles timeouts decides instead: its Turn_Timeout moves the token on every client.
        if (!seat.hasAuthority) {
            if (!settlesTimeouts_) seat.moveGraceLeft = TRemoteMoveGrace;
            return;
        }
        ForceMove(index);
    }
    if (seat.hasAuthority) {  // the choosing period ran out: a missed turn
        ReduceMisstry(index);
        Send(LudoTurnMissed{seat.id});
    }
}

void LudoRules::ForceMove(int index) {
    const SeatState& seat = seats_[index];
    if (const std::optional<int> token = board_.ForceToken(seat.section, seat.activeTokens)) {
        OnMoveToken(index, *token, MoveChoice::Chosen);
    }
}

void LudoRules::AdvanceMoveGrace(int index, double seconds) {
    SeatState& seat = seats_[index];
    if (seat.moveGraceLeft < 0.0) return;
    seat.moveGraceLeft -= seconds;
    if (seat.moveGraceLeft > 0.0) return;
    seat.moveGraceLeft = -1.0;
    if (ending_ || seat.currentState != LudoPlayerState::Turn || !seat.diceRolled || seat.tokenMoved || seat.diceBusy) {
        return;
    }
    Log::Warning("LudoRules: no relayed move from " + seat.id + " within the grace; moving its forced token");
    ForceMove(index);
}

bool LudoRules::OnLocalDicePressed() {
    for (int i = 0; i < SeatCount(); ++i) {
        if (seats_[i].hasAuthority) return PressDice(i);
    }
    return false;
}

bool LudoRules::PressDice(int index) {
    SeatState& seat = seats_[index];
    if (ending_ || LocalSeatHeld() || !seat.hasAuthority || seat.currentState != LudoPlayerState::Turn ||
        !seat.diceActive || seat.diceBusy) {
        return false;
    }
    if (serverDice_) {
        // The server draws the value; the roll is shown until it comes back.
        if (!StartRoll(index, 0)) return false;
        seat.awaitingServerRoll = true;
        Send(LudoDiceClicked{seat.id, std::nullopt});
        return true;
    }
    int value = 0;
    if (config_.mode == GameMode::Turbo) {
        const std::optional<int> drawn = drawer_.GetCurrentValue();
        if (!drawn) {
            Log::Warning("LudoRules: the dice drawer has no value left");
            return false;
        }
        value = *drawn;
    } else {
        value = seat.dice.GetDiceRollValue(seat.Odds, random_);
    }
    if (!StartRoll(index, value)) return false;
    Send(LudoDiceClicked{seat.id, value});
    return true;
}

bool LudoRules::StartRoll(int index, int value) {
    SeatState& seat = seats_[index];
    if (!seat.diceActive || seat.diceBusy) return false;
    seat.diceBusy = true;
    seat.rollingValue = value;
    if (value > 0) seat.dice.Record(value);
    Emit(LudoEventKind::RollStarted, index, value);
    return true;
}

void LudoRules::RollFinished(int index) {
    if (!ValidSeat(index) || !seats_[index].diceBusy || seats_[index].awaitingServerRoll) {
        Log::Warning("LudoRules: RollFinished without a roll on seat " + std::to_string(index));
        return;
    }
    SeatState& seat = seats_[index];
    seat.diceBusy = false;
    seat.diceActive = false;
    if (seat.currentState == LudoPlayerState::Turn && !ending_) OnDiceRolled(index, seat.rollingValue);
    Pump();
}

void LudoRules::OnDiceRolled(int index, int value) {
    SeatState& seat = seats_[index];
    seat.diceRolled = true;
    StopTimer(index);
    seat.activeTokens = board_.LegalTokens(seat.section, value);
    LudoEvent activated;
    activated.kind = LudoEventKind::TokensActivated;
    activated.seat = index;
    activated.value = value;
    activated.tokens = seat.activeTokens;
    events_.push_back(std::move(activated));

    const std::optional<int> pending = std::exchange(seat.pendingRelayedMove, std::nullopt);
    if (seat.activeTokens.empty()) {
        // No legal token: the turn ends; a 6 without a move gives no extra turn.
        Emit(LudoEventKind::DiceReset, index);
        FinishPlayerTurn(index);
        TurnFinished(index);
        return;
    }
    if (seat.activeTokens.size() == 1) {
        // A single choice is made by every client on its own and is not sent.
        const int only = seat.activeTokens.front();
        if (pending && *pending != only) {
            Log::Warning("LudoRules: relayed move of token " + std::to_string(*pending) + " dropped; token " +
                         std::to_string(only) + " is the only legal one");
        }
        OnMoveToken(index, only, MoveChoice::Automatic);
        return;
    }
    StartTimer(index);  // the second period: choosing a token
    if (pending) {
        if (!OnMoveToken(index, *pending, MoveChoice::Chosen)) {
            Log::Warning("LudoRules: relayed move of token " + std::to_string(*pending) + " dropped");
        }
    }
}

bool LudoRules::OnLocalTokenPressed(int tokenId) {
    if (LocalSeatHeld()) return false;  // the move would reach the server late and be refused
    for (int i = 0; i < SeatCount(); ++i) {
        if (seats_[i].hasAuthority) return OnMoveToken(i, tokenId, MoveChoice::Chosen);
    }
    return false;
}

bool LudoRules::OnMoveToken(int index, int tokenId, MoveChoice choice) {
    SeatState& seat = seats_[index];
    // A seat moves at most once per turn, and only a token its roll made selectable.
    if (ending_ || seat.currentState != LudoPlayerState::Turn || !seat.diceRolled || seat.tokenMoved || seat.diceBusy ||
        !Contains(seat.activeTokens, tokenId)) {
        return false;
    }
    if (seat.hasAuthority && choice == MoveChoice::Chosen) Send(LudoTokenMoved{seat.id, tokenId});
    StopTimer(index);
    DeactivateTokens(index);
    seat.diceRolled = false;
    seat.tokenMoved = true;
    seat.moveGraceLeft = -1.0;
    const int value = seat.dice.LastValue().value_or(0);
    MoveResult result = board_.MoveToken(seat.section, tokenId, value, config_.mode);
    if (!result.moved) {
        // Cannot happen for an active token; end the turn rather than leave the seat waiting for a move end.
        Log::Error("LudoRules: an active token could not move on seat " + std::to_string(index));
        Emit(LudoEventKind::DiceReset, index);
        FinishPlayerTurn(index);
        TurnFinished(index);
        return false;
    }
    if (result.extraTurn) seat.ExtraTurn = true;
    seat.moving = true;
    const bool captured = result.capture.has_value();
    LudoEvent started;
    started.kind = LudoEventKind::MoveStarted;
    started.seat = index;
    started.value = value;
    started.move = std::move(result);
    events_.push_back(std::move(started));
    if (captured) RefreshAllPoints();
    return true;
}

void LudoRules::MoveFinished(int index) {
    if (!ValidSeat(index) || !seats_[index].moving) {
        Log::Warning("LudoRules: MoveFinished without a move on seat " + std::to_string(index));
        return;
    }
    seats_[index].moving = false;
    if (!ending_) {
        Emit(LudoEventKind::DiceReset, index);
        FinishPlayerTurn(index);
        TurnFinished(index);
    }
    Pump();
}

void LudoRules::DeactivateTokens(int index) {
    SeatState& seat = seats_[index];
    if (seat.activeTokens.empty()) return;
    seat.activeTokens.clear();
    Emit(LudoEventKind::TokensDeactivated, index);
}

void LudoRules::ReduceMisstry(int index) {
    SeatState& seat = seats_[index];
    seat.Mistries += 1;
    Emit(LudoEventKind::MissCounted, index, seat.Mistries);
}

void LudoRules::EndTurnDisconnected(int index) {
    SeatState& seat = seats_[index];
    Emit(LudoEventKind::SeatDisconnected, index);
    Emit(LudoEventKind::DiceReset, index);
    StopTimer(index);
    DeactivateTokens(index);
    seat.diceRolled = false;
    seat.tokenMoved = true;
    seat.pendingRelayedMove.reset();
    seat.moveGraceLeft = -1.0;
}

}  // namespace zt::ludo
