/*
 * Carries the match from seating to its end: it changes the seats, board and clock and queues what
 * happened in events_, which the caller drains with TakeEvents. A turn opens in StartPlayerTurn
 * and is reported to the server by TurnFinished. The next one opens only when the server's
 * NextTurn comes out of inbox_ into ApplyNextTurn, which first closes every seat's turn. Seats
 * must be added before CompleteSetup, and that must run before Initialize. Once ending_ is set, no
 * turn starts and most server messages are ignored.
 */
#include "ludo/rules/LudoRules.h"

#include <algorithm>
#include <utility>

#include "ludo/rules/GameModeRules.h"
#include "ludo/rules/TableSetup.h"
#include "platform/log/Log.h"

namespace zt::ludo {

LudoRules::LudoRules(LudoRulesConfig config, IUniformRandom& random)
    : config_(config), random_(random), drawer_(config.drawerMoves) {}

// ---------------------------------------------------------------------------------------------------------------
// Setting up

int LudoRules::AddSeat(std::string id, BoardColors color, int section, SeatOwner owner) {
    // Checked before anything changes, so a refused seat leaves neither a SeatState nor tokens
    // behind. SeatOfSection is tested for having a value, so a section held by seat 0 counts as
    // taken too.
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
    // The board knows tokens by section, not by seat number, so later board calls pass
    // seat.section.
    board_.CreateTokens(section, color);
    return SeatCount() - 1;
}

void LudoRules::SetSeatId(int seat, std::string id) {
    if (ValidSeat(seat)) seats_[seat].id = std::move(id);
}

// Returns each seat exactly once. With seats A, B, C, D and the list C, X, A, C, the first loop
// gives 2, 0 (X is unknown, the second C a duplicate) and the second loop appends 1 and 3.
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
        // Has to follow the forced moves, since the points are calculated from the token
        // positions.
        RefreshAllPoints();
    }
    if (config_.mode == GameMode::Turbo) {
        drawer_.GenerateNumbers(random_);
        Emit(LudoEventKind::MovesLeftChanged, -1, drawer_.GetRemainingMoves());
    }
    // Three seats get the four-seat time. The clock is only set here; Initialize starts it.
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
    // Set before the id is looked up: after an unknown id the match still counts as started, and a
    // second call is refused.
    started_ = true;
    if (config_.mode == GameMode::Timer) clock_.StartTimer();
    const std::optional<int> first = SeatOf(firstPlayerId);
    if (!first) {
        Log::Error("LudoRules: start_match names no seat of this table: " + firstPlayerId);
        return false;
    }
    StartPlayerTurn(*first);
    // Messages held from before the start are applied only after the first turn is open, because
    // ApplyRelayedRoll drops a roll for a seat that is not in its turn.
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

// Leaves events_ empty, so each event is delivered once; whatever is queued while the caller
// handles this batch goes into the next one.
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

// Outgoing messages share the queue with the display events, so the caller sees both in the order
// they arose.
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
        // Runs ahead of the timer check, so a seat whose timer has stopped still counts down its
        // wait for a relayed move.
        AdvanceMoveGrace(i, seconds);
        if (!seat.timer.IsRunning()) continue;
        const TurnTimerTick tick = seat.timer.Advance(seconds);
        if (tick.warning) Emit(LudoEventKind::TimerWarning, i);
        if (tick.ranOut) TimerRunout(i);
    }
    if (clock_.IsRunning()) {
        const GameClockTick tick = clock_.Advance(seconds);
        if (tick.oneMinuteLeft) Emit(LudoEventKind::OneMinuteLeft, -1);
        // ShowDisconnectionView does not stop clock_ itself, so ending_ is tested here to keep a
        // clock that finishes later from sending a verdict.
        if (tick.finished && !ending_) OnTimerRunout();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Turns (Gamemanager and LudoPlayer)

void LudoRules::StartPlayerTurn(int index) {
    if (!ValidSeat(index) || ending_) return;
    SeatState& seat = seats_[index];
    // Once the Timer clock is at zero no new turn starts here; the table waits for the server's Game_Finished. The
    // turn the server gave still counts: each table's clock reaches zero at its own moment, and every table must
    // count the same turns.
    if (timeUp_ && config_.mode == GameMode::Timer) {
        seat.moves += 1;
        return;
    }
    // Must be cleared before the Turbo branch below: with the flag still set from the seat's last
    // turn, TurnFinished would return at once and the server would get no report.
    seat.turnReported = false;
    // moves counts turns already started. With a limit of 30, a seat at 29 plays and goes to 30;
    // at its next turn it is reported finished without entering the Turn state.
    if (config_.mode == GameMode::Turbo && seat.moves >= TotalNumberMoved) {
        TurnFinished(index);  // its thirty turns are used: it does not play
        return;
    }
    if (config_.mode == GameMode::Turbo) Emit(LudoEventKind::MovesLeftChanged, -1, drawer_.GetRemainingMoves());
    seat.currentState = LudoPlayerState::Turn;
    // Arms the one drawer advance that FinishPlayerTurn makes for this turn.
    seat.markNext = true;
    Emit(LudoEventKind::TurnStarted, index);
    seat.moves += 1;
    StartTurn(index);
}

// Closes the turn on this client only and sends nothing. It can be called for any seat at any
// time: a second call finds markNext false and the state Waiting, and does nothing.
void LudoRules::FinishPlayerTurn(int index) {
    if (!ValidSeat(index)) return;
    SeatState& seat = seats_[index];
    // The drawer belongs to the local player, so a remote seat's turn must not advance it.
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

// Reports the turn to the server but leaves currentState alone; closing the turn is
// FinishPlayerTurn's part.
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

// Looks at every seat, not just the one that finished. Sending a verdict does not stop the game
// here; that waits for OnGameFinished, so a condition that still holds at the next reported turn
// is sent again.
void LudoRules::CheckForGameover() {
    for (const SeatState& seat : seats_) {
        if (seat.Mistries == kMaxMistries) SendVerdict(seat.id, LudoVerdictReason::Misstry);
        // A section without tokens also has none in play, so HasTokens keeps it from counting as a
        // win.
        if (board_.HasTokens(seat.section) && board_.TokensInPlay(seat.section).empty()) {
            SendVerdict(seat.id, LudoVerdictReason::Won);
        }
    }
    if (config_.mode == GameMode::Turbo && GameModeRules::TurboTurnsUsedUp(seats_)) OnTimerRunout();
}

// Reached from the Timer clock in Advance and from CheckForGameover in Turbo. It leaves ending_
// false, so server messages are still accepted while the table waits for the result.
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
            // Separators go only between entries, and a missing token is written as 0: seat A at
            // 1, 0, 5, 12 and seat B all at 0 give "A:1,0,5,12;B:0,0,0,0".
            board += (id ? "," : "") + std::to_string(token ? token->index : 0);
        }
    }
    Send(LudoVerdict{playerId, reason, board});
}

void LudoRules::OnNextTurn(const std::string& lastPlayerId) {
    if (ending_) return;
    inbox_.ReceiveNextTurn(lastPlayerId);
}

// `last` must be a valid seat; Apply makes sure of that through SeatOf.
void LudoRules::ApplyNextTurn(int last) {
    SeatState& lastSeat = seats_[last];
    if (UsesPoints()) {
        lastSeat.points = board_.CalculatePoints(lastSeat.section);
        // Built by hand because Emit cannot fill `amount`, which carries the seat's last dice
        // value, or 0 if it has none.
        LudoEvent event;
        event.kind = LudoEventKind::PointsChanged;
        event.seat = last;
        event.value = lastSeat.points;
        event.amount = lastSeat.dice.LastValue().value_or(0);
        events_.push_back(std::move(event));
    }
    // Every seat is closed, not just `last`, so that no other seat is left in the Turn state when
    // the next turn starts.
    for (int i = 0; i < SeatCount(); ++i) {
        StopTimer(i);
        FinishPlayerTurn(i);
    }
    if (GameModeRules::OnlineCount(seats_) <= 1) return;  // the disconnection view ends the game
    if (lastSeat.ExtraTurn && lastSeat.online) {
        // Cleared before the turn starts, so one earned extra turn gives one more turn and not an
        // endless run.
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
    // Read before EndTurnDisconnected, so the answer does not depend on what that call does to the
    // seat's state.
    const bool wasPlaying = seat.currentState == LudoPlayerState::Turn;
    EndTurnDisconnected(*index);
    if (wasPlaying) {
        FinishPlayerTurn(*index);
        // The departed seat's turn is reported from here; the next seat still starts only on the
        // server's NextTurn.
        TurnFinished(*index);
    }
    if (GameModeRules::OnlineCount(seats_) <= 1) {
        ShowDisconnectionView();
        return;
    }
    Pump();
}

// finished_ stays false, so a Game_Finished that arrives afterwards is still taken by
// OnGameFinished.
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
        // Comes after AdoptBoard, which recalculates all points and would overwrite the server's
        // numbers. A seat the verdict gives no points for keeps its own count.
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

// Setting finished_ makes a later Game_Finished a no-op, and calledOff_ makes Initialize refuse to
// start. No GameEnded event is queued; CalledOff() tells the caller.
void LudoRules::CallOff() {
    if (finished_) return;
    finished_ = true;
    calledOff_ = true;
    EndEverySeatsTurn();
    ending_ = true;
    inbox_.Clear();
    clock_.StopTimer();
}

// Calls FinishPlayerTurn without TurnFinished, so ending the game sends no turn report or verdict
// from here.
void LudoRules::EndEverySeatsTurn() {
    for (int i = 0; i < SeatCount(); ++i) {
        StopTimer(i);
        DeactivateTokens(i);
        FinishPlayerTurn(i);
    }
}

}  // namespace zt::ludo
