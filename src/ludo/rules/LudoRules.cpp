#include "ludo/rules/LudoRules.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "ludo/rules/GameModeRules.h"
#include "ludo/rules/OddsController.h"
#include "ludo/rules/TableSetup.h"
#include "platform/log/Log.h"

namespace zt::ludo {
namespace {

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

LudoRules::LudoRules(LudoRulesConfig config, IUniformRandom& random)
    : config_(config), random_(random), drawer_(config.drawerMoves) {}

// ---------------------------------------------------------------------------------------------------------------
// Setting up

int LudoRules::AddSeat(std::string id, BoardColors color, int section, SeatOwner owner) {
    if (section < 0 || section >= kSectionCount || SeatOfSection(section)) {
        Log::Error("LudoRules: cannot seat a player on section " + std::to_string(section));
        return -1;
    }
    SeatState seat;
    seat.id = std::move(id);
    seat.color = color;
    seat.section = section;
    seat.hasAuthority = owner == SeatOwner::Local;
    seats_.push_back(std::move(seat));
    board_.CreateTokens(section, color);
    return SeatCount() - 1;
}

void LudoRules::SetSeatId(int seat, std::string id) {
    if (ValidSeat(seat)) seats_[seat].id = std::move(id);
}

std::vector<int> LudoRules::SeatsInMatchOrder() const {
    std::vector<int> order;
    for (const std::string& id : matchOrder_) {
        const std::optional<int> seat = SeatOf(id);
        if (seat && std::find(order.begin(), order.end(), *seat) == order.end()) order.push_back(*seat);
    }
    for (int i = 0; i < SeatCount(); ++i) {
        if (std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
    }
    return order;
}

void LudoRules::CompleteSetup() {
    if (config_.mode != GameMode::Classic) {
        for (const SeatState& seat : seats_) {
            for (int id = 0; id < kTokensPerPlayer; ++id) board_.MoveTokenForce(seat.section, id, 1);
        }
        RefreshAllPoints();
    }
    if (config_.mode == GameMode::Turbo) {
        drawer_.GenerateNumbers(random_);
        Emit(LudoEventKind::MovesLeftChanged, -1, drawer_.GetRemainingMoves());
    }
    if (config_.mode == GameMode::Timer) clock_.Initialize(TableSetup::GameClockSeconds(SeatCount() > 2 ? 4 : 2));
}

bool LudoRules::Initialize(const std::string& firstPlayerId) {
    if (calledOff_) {
        Log::Warning("LudoRules: the match was called off; start_match ignored");
        return false;
    }
    if (started_) {
        Log::Warning("LudoRules: the match has already started; start_match ignored");
        return false;
    }
    started_ = true;
    if (config_.mode == GameMode::Timer) clock_.StartTimer();
    const std::optional<int> first = SeatOf(firstPlayerId);
    if (!first) {
        Log::Error("LudoRules: start_match names no seat of this table: " + firstPlayerId);
        return false;
    }
    StartPlayerTurn(*first);
    Pump();
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Queries and helpers

std::optional<int> LudoRules::SeatOf(const std::string& playerId) const {
    for (int i = 0; i < SeatCount(); ++i) {
        if (seats_[i].id == playerId) return i;
    }
    return std::nullopt;
}

std::optional<int> LudoRules::SeatOfSection(int section) const {
    for (int i = 0; i < SeatCount(); ++i) {
        if (seats_[i].section == section) return i;
    }
    return std::nullopt;
}

std::optional<int> LudoRules::TurnSeat() const {
    for (int i = 0; i < SeatCount(); ++i) {
        if (seats_[i].currentState == LudoPlayerState::Turn) return i;
    }
    return std::nullopt;
}

std::vector<LudoEvent> LudoRules::TakeEvents() {
    return std::exchange(events_, {});
}

void LudoRules::Emit(LudoEventKind kind, int seat, int value) {
    LudoEvent event;
    event.kind = kind;
    event.seat = seat;
    event.value = value;
    events_.push_back(std::move(event));
}

void LudoRules::Send(LudoOutgoing message) {
    LudoEvent event;
    event.kind = LudoEventKind::Send;
    event.message = std::move(message);
    events_.push_back(std::move(event));
}

// ---------------------------------------------------------------------------------------------------------------
// Time

void LudoRules::Advance(double seconds) {
    RunHeldRunouts();
    for (int i = 0; i < SeatCount(); ++i) {
        SeatState& seat = seats_[i];
        AdvanceMoveGrace(i, seconds);
        if (!seat.timer.IsRunning()) continue;
        const TurnTimerTick tick = seat.timer.Advance(seconds);
        if (tick.warning) Emit(LudoEventKind::TimerWarning, i);
        if (tick.ranOut) TimerRunout(i);
    }
    if (clock_.IsRunning()) {
        const GameClockTick tick = clock_.Advance(seconds);
        if (tick.oneMinuteLeft) Emit(LudoEventKind::OneMinuteLeft, -1);
        if (tick.finished && !ending_) OnTimerRunout();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Turns (Gamemanager and LudoPlayer)

void LudoRules::StartPlayerTurn(int index) {
    // Once the Timer clock is at zero no new turn starts here; the table waits for the server's Game_Finished.
    if (!ValidSeat(index) || ending_ || (timeUp_ && config_.mode == GameMode::Timer)) return;
    SeatState& seat = seats_[index];
    seat.turnReported = false;
    if (config_.mode == GameMode::Turbo && seat.moves >= TotalNumberMoved) {
        TurnFinished(index);  // its thirty turns are used: it does not play
        return;
    }
    if (config_.mode == GameMode::Turbo) Emit(LudoEventKind::MovesLeftChanged, -1, drawer_.GetRemainingMoves());
    seat.currentState = LudoPlayerState::Turn;
    seat.markNext = true;
    Emit(LudoEventKind::TurnStarted, index);
    seat.moves += 1;
    StartTurn(index);
}

void LudoRules::FinishPlayerTurn(int index) {
    if (!ValidSeat(index)) return;
    SeatState& seat = seats_[index];
    if (config_.mode == GameMode::Turbo && seat.hasAuthority && seat.markNext) {
        drawer_.MarkNextActive();  // once per turn, although the turn end may run more than once
        Emit(LudoEventKind::DrawerAdvanced, -1, drawer_.currentMove);
    }
    seat.markNext = false;
    if (seat.currentState == LudoPlayerState::Turn) {
        seat.currentState = LudoPlayerState::Waiting;
        Emit(LudoEventKind::TurnEnded, index);
    }
}

void LudoRules::TurnFinished(int index) {
    if (!ValidSeat(index) || ending_) return;
    SeatState& seat = seats_[index];
    if (seat.turnReported) return;  // one report per turn, however the turn ended
    seat.turnReported = true;
    if (config_.mode == GameMode::Turbo && seat.hasAuthority) {
        Emit(LudoEventKind::MovesLeftChanged, -1, drawer_.GetRemainingMoves());
    }
    CheckForGameover();  // its Game_Finished messages go out before Turn_Finished2
    Send(LudoTurnFinished{seat.id});
}

void LudoRules::CheckForGameover() {
    for (const SeatState& seat : seats_) {
        if (seat.Mistries == kMaxMistries) SendVerdict(seat.id, LudoVerdictReason::Misstry);
        if (board_.HasTokens(seat.section) && board_.TokensInPlay(seat.section).empty()) {
            SendVerdict(seat.id, LudoVerdictReason::Won);
        }
    }
    if (config_.mode == GameMode::Turbo && GameModeRules::TurboTurnsUsedUp(seats_)) OnTimerRunout();
}

void LudoRules::OnTimerRunout() {
    if (timeUp_) return;  // the verdict goes out once
    timeUp_ = true;
    for (int i = 0; i < SeatCount(); ++i) {
        StopTimer(i);
        FinishPlayerTurn(i);
    }
    // Points are counted from the board as it stands, so that the last turn before the decision counts too (the
    // refresh at the next turn change would come after the verdict).
    RefreshAllPoints();
    const int winner = GameModeRules::TimeRunoutWinner(seats_, config_.mode, SeatsInMatchOrder());
    if (winner < 0) return;
    Emit(LudoEventKind::TimeRunout, winner);
    SendVerdict(seats_[winner].id, LudoVerdictReason::TimeRunout);
}

void LudoRules::SendVerdict(const std::string& playerId, LudoVerdictReason reason) {
    // `board` is this client's board ("id:i0,i1,i2,i3;..." with each token's position on its own path): a server
    // that keeps its own board compares the two; one that only relays ignores the extra member.
    std::string board;
    for (const SeatState& seat : seats_) {
        if (!board.empty()) board += ';';
        board += seat.id + ':';
        for (int id = 0; id < kTokensPerPlayer; ++id) {
            const TokenState* token = board_.Token(seat.section, id);
            board += (id ? "," : "") + std::to_string(token ? token->index : 0);
        }
    }
    Send(LudoVerdict{playerId, reason, board});
}

void LudoRules::OnNextTurn(const std::string& lastPlayerId) {
    if (ending_) return;
    inbox_.ReceiveNextTurn(lastPlayerId);
}

void LudoRules::ApplyNextTurn(int last) {
    SeatState& lastSeat = seats_[last];
    if (UsesPoints()) {
        lastSeat.points = board_.CalculatePoints(lastSeat.section);
        LudoEvent event;
        event.kind = LudoEventKind::PointsChanged;
        event.seat = last;
        event.value = lastSeat.points;
        event.amount = lastSeat.dice.LastValue().value_or(0);
        events_.push_back(std::move(event));
    }
    for (int i = 0; i < SeatCount(); ++i) {
        StopTimer(i);
        FinishPlayerTurn(i);
    }
    if (GameModeRules::OnlineCount(seats_) <= 1) return;  // the disconnection view ends the game
    if (lastSeat.ExtraTurn && lastSeat.online) {
        lastSeat.ExtraTurn = false;
        Emit(LudoEventKind::ExtraRoll, last);
        StartPlayerTurn(last);
        return;
    }
    if (const std::optional<int> next = GameModeRules::NextSeat(seats_, last)) StartPlayerTurn(*next);
}

void LudoRules::RefreshAllPoints() {
    if (!UsesPoints()) return;
    for (int i = 0; i < SeatCount(); ++i) {
        seats_[i].points = board_.CalculatePoints(seats_[i].section);
        Emit(LudoEventKind::PointsChanged, i, seats_[i].points);
    }
}

void LudoRules::OnTurnMissed(const std::string& playerId) {
    if (ending_) return;
    const std::optional<int> seat = SeatOf(playerId);
    if (!seat) {
        Log::Warning("LudoRules: Turn_Missed for an unknown player dropped: " + playerId);
        return;
    }
    // The local player's misses are counted by the local turn timer.
    if (!seats_[*seat].hasAuthority) ReduceMisstry(*seat);
}

void LudoRules::OnPlayerDisconnected(const std::string& playerId) {
    if (ending_) return;
    const std::optional<int> index = SeatOf(playerId);
    if (!index || seats_[*index].hasAuthority) return;
    SeatState& seat = seats_[*index];
    if (!seat.online) return;  // already handled
    if (SeatCount() <= 2) {
        ShowDisconnectionView();
        return;
    }
    seat.online = false;
    const bool wasPlaying = seat.currentState == LudoPlayerState::Turn;
    EndTurnDisconnected(*index);
    if (wasPlaying) {
        FinishPlayerTurn(*index);
        TurnFinished(*index);
    }
    if (GameModeRules::OnlineCount(seats_) <= 1) {
        ShowDisconnectionView();
        return;
    }
    Pump();
}

void LudoRules::ShowDisconnectionView() {
    EndEverySeatsTurn();
    ending_ = true;
    inbox_.Clear();
    Emit(LudoEventKind::DisconnectionView, -1);
}

void LudoRules::OnGameFinished(ServerVerdict verdict) {
    if (finished_) return;  // the game ends once
    finished_ = true;
    verdict_ = std::move(verdict);
    // The end of a timed game is the server's board as it stands (Classic ends on a verdict the boards agree on).
    if (UsesPoints() && verdict_.board && AdoptBoard(*verdict_.board)) {
        Log::Info("LudoRules: the game ended on the server's board, which differed from this one");
    }
    // The points every table shows are the server's.
    for (int i = 0; UsesPoints() && i < SeatCount(); ++i) {
        const std::optional<int> points = verdict_.PointsOf(seats_[i].id);
        if (!points || *points == seats_[i].points) continue;
        Log::Warning("LudoRules: the server counts " + std::to_string(*points) + " points for " + seats_[i].id +
                     ", this table " + std::to_string(seats_[i].points));
        seats_[i].points = *points;
        Emit(LudoEventKind::PointsChanged, i, *points);
    }
    EndEverySeatsTurn();
    ending_ = true;
    inbox_.Clear();
    clock_.StopTimer();
    Emit(LudoEventKind::GameEnded, -1);
}

void LudoRules::CallOff() {
    if (finished_) return;
    finished_ = true;
    calledOff_ = true;
    EndEverySeatsTurn();
    ending_ = true;
    inbox_.Clear();
    clock_.StopTimer();
}

void LudoRules::EndEverySeatsTurn() {
    for (int i = 0; i < SeatCount(); ++i) {
        StopTimer(i);
        DeactivateTokens(i);
        FinishPlayerTurn(i);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// A seat's turn (PlayerControls, DiceController, TokenMovement)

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
