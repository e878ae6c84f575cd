#include "ludo/rules/LudoRules.h"

#include <algorithm>
#include <utility>

#include "platform/log/Log.h"

// The turn flow's side of what the game server relays and decides: what a relayed roll or move, a NextTurn and a
// turn the server settled do to the game once the inbox (RelayInbox: reading, dropping, ordering) applies them, the
// server's board taken after a settled turn, the dice values and drawer it deals, and the state of the line.

namespace zt::ludo {
namespace {

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Relayed input and the inbox

void LudoRules::OnRelayedDiceClicked(const std::string& playerId, std::string_view value) {
    inbox_.ReceiveRoll(playerId, value);
}

void LudoRules::OnRelayedMoveToken(const std::string& playerId, std::string_view tokenId) {
    inbox_.ReceiveMove(playerId, tokenId);
}

bool LudoRules::IsLocalSeat(int seat) const {
    return ValidSeat(seat) && seats_[seat].hasAuthority;
}

int LudoRules::HighestRoll() const {
    return config_.mode == GameMode::Turbo ? 5 : 6;
}

bool LudoRules::AcceptsRelays() const {
    return started_ && !ending_;
}

bool LudoRules::ShowingRollOrMove() const {
    // The next turn waits until every roll and move this client is still showing has ended, so that no seat starts
    // a new turn (and possibly moves twice) under a move that is still running. It does not wait for a turn that is
    // merely undecided here: the server passes turns, and the relays of that turn were sent before its NextTurn.
    // A local roll that waits for the server's value is not shown to its end before the server has answered.
    for (const SeatState& seat : seats_) {
        if (seat.moving || (seat.diceBusy && !seat.awaitingServerRoll)) return true;
    }
    return false;
}

void LudoRules::Apply(const RelayInbox::Entry& entry) {
    switch (entry.kind) {
        case RelayInbox::Kind::Timeout:
            ApplyTimeout(entry);
            return;
        case RelayInbox::Kind::NextTurn:
            if (const std::optional<int> last = SeatOf(entry.playerId)) {
                ApplyNextTurn(*last);
            } else {
                Log::Warning("LudoRules: NextTurn for an unknown player dropped: " + entry.playerId);
            }
            return;
        case RelayInbox::Kind::Roll:
            ApplyRelayedRoll(entry);
            return;
        case RelayInbox::Kind::Move:
            ApplyRelayedMove(entry);
            return;
    }
}

void LudoRules::Pump() {
    inbox_.Pump();
}

void LudoRules::ApplyRelayedRoll(const RelayInbox::Entry& entry) {
    const std::optional<int> index = SeatOf(entry.playerId);
    if (!index) return;
    SeatState& seat = seats_[*index];
    if (!seat.online || seat.currentState != LudoPlayerState::Turn || seat.diceRolled || !seat.diceActive ||
        seat.diceBusy) {
        Log::Warning("LudoRules: Dice_Clicked dropped; it is not the turn of " + entry.playerId + " to roll");
        return;
    }
    seat.diceRolled = true;
    StartRoll(*index, entry.number);
}

void LudoRules::ApplyRelayedMove(const RelayInbox::Entry& entry) {
    const std::optional<int> index = SeatOf(entry.playerId);
    if (!index) return;
    SeatState& seat = seats_[*index];
    if (!seat.online || seat.currentState != LudoPlayerState::Turn || seat.tokenMoved || !seat.diceRolled) {
        Log::Warning("LudoRules: MoveToken dropped; " + entry.playerId + " has no roll to move with");
        return;
    }
    if (seat.diceBusy) {
        // The roll is still being shown here: keep the move for its end if the rolled value allows it.
        if (seat.pendingRelayedMove || !Contains(board_.LegalTokens(seat.section, seat.rollingValue), entry.number)) {
            Log::Warning("LudoRules: MoveToken dropped; token " + std::to_string(entry.number) + " may not move for " +
                         entry.playerId);
            return;
        }
        seat.pendingRelayedMove = entry.number;
        return;
    }
    if (!OnMoveToken(*index, entry.number, MoveChoice::Chosen)) {
        Log::Warning("LudoRules: MoveToken dropped; token " + std::to_string(entry.number) + " may not move for " +
                     entry.playerId);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// A server that settles timeouts, and the local line

void LudoRules::OnTurnTimeout(const std::string& playerId, TurnRoll roll, std::string_view tokenId,
                              std::string_view board) {
    inbox_.ReceiveTimeout(playerId, roll, tokenId, board);
}

void LudoRules::ApplyTimeout(const RelayInbox::Entry& entry) {
    const std::optional<int> index = entry.playerId.empty() ? TurnSeat() : SeatOf(entry.playerId);
    if (!index || seats_[*index].currentState != LudoPlayerState::Turn) {
        Log::Warning("LudoRules: Turn_Timeout dropped; no turn of " +
                     (entry.playerId.empty() ? std::string("anyone") : entry.playerId) + " is running here");
        if (index) AdoptSettledBoard(entry, *index, SettledTurn::EndedHere);
        return;
    }
    SeatState& seat = seats_[*index];
    seat.heldRunout = false;
    seat.moveGraceLeft = -1.0;
    seat.pendingRelayedMove.reset();
    if (seat.awaitingServerRoll) {
        // The press never counted on the server: stop the roll being shown.
        seat.awaitingServerRoll = false;
        seat.diceBusy = false;
        Emit(LudoEventKind::RollAbandoned, *index);
    }
    StopTimer(*index);
    const bool serverHadRoll = entry.number == 1;
    Log::Info("LudoRules: the server settled the turn of " + seat.id +
              (serverHadRoll ? " (forced move)" : " (no roll)"));
    ReduceMisstry(*index);
    if (serverHadRoll && seat.diceRolled && !seat.tokenMoved && !seat.activeTokens.empty()) {
        // The token the server moved, when it says which; else the one it forces by the same rule.
        std::optional<int> token = board_.ForceToken(seat.section, seat.activeTokens);
        if (entry.token >= 0 && Contains(seat.activeTokens, entry.token)) token = entry.token;
        if (token) {
            OnMoveToken(*index, *token, MoveChoice::Automatic);  // the server's decision: nothing to send
            AdoptSettledBoard(entry, *index, SettledTurn::RanHere);
            return;
        }
    }
    if (seat.tokenMoved) Log::Error("LudoRules: the server settled a turn this client had already moved on");
    // No roll reached the server (or it left no choice): the turn ends here without a move.
    DeactivateTokens(*index);
    seat.diceRolled = false;
    Emit(LudoEventKind::DiceReset, *index);
    FinishPlayerTurn(*index);
    TurnFinished(*index);
    AdoptSettledBoard(entry, *index, SettledTurn::RanHere);
}

void LudoRules::AdoptSettledBoard(const RelayInbox::Entry& entry, int index, SettledTurn turn) {
    if (entry.board.empty()) return;
    const std::optional<ServerBoard> board = ServerVerdict::ParseBoard(entry.board);
    if (!board) {
        Log::Warning("LudoRules: Turn_Timeout with an unusable board; this board stays as it is");
        return;
    }
    if (BoardMatches(*board)) return;
    Log::Warning("LudoRules: the server settled the turn of " + seats_[index].id +
                 " on another board than this one (a move it never counted); taking the server's board");
    AdoptBoard(*board);
    // The server counted a missed turn for a turn that had already ended here with a move of its own.
    if (turn == SettledTurn::EndedHere) ReduceMisstry(index);
}

bool LudoRules::BoardMatches(const ServerBoard& board) const {
    for (const SeatState& seat : seats_) {
        const auto it = board.find(seat.id);
        if (it == board.end()) continue;
        for (int id = 0; id < kTokensPerPlayer; ++id) {
            const TokenState* token = board_.Token(seat.section, id);
            if (token && token->index != it->second[id]) return false;
        }
    }
    return true;
}

bool LudoRules::AdoptBoard(const ServerBoard& board) {
    if (BoardMatches(board)) return false;
    for (const SeatState& seat : seats_) {
        const auto it = board.find(seat.id);
        if (it == board.end()) continue;
        for (int id = 0; id < kTokensPerPlayer; ++id) board_.PlaceToken(seat.section, id, it->second[id]);
    }
    RefreshAllPoints();
    Emit(LudoEventKind::BoardAdopted, -1);
    return true;
}

void LudoRules::LandLocalRoll(int index, int value) {
    SeatState& seat = seats_[index];
    if (!seat.awaitingServerRoll) {
        Log::Warning("LudoRules: the server's roll for the local player came with no roll waiting for it");
        return;
    }
    seat.awaitingServerRoll = false;
    seat.diceRolled = true;
    seat.rollingValue = value;
    seat.dice.Record(value);
    Emit(LudoEventKind::RollLanded, index, value);
}

bool LudoRules::OnDrawerDealt(std::string_view text) {
    if (ending_) return false;
    std::vector<int> values;
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::optional<int> v = RelayInbox::ParseInteger(text.substr(0, comma));
        if (!v) break;
        values.push_back(*v);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    }
    if (!text.empty() || !drawer_.SetValues(values)) {
        Log::Warning("LudoRules: an unusable Dice_Drawer was dropped");
        return false;
    }
    Emit(LudoEventKind::DrawerDealt, -1);
    Emit(LudoEventKind::MovesLeftChanged, -1, drawer_.GetRemainingMoves());
    return true;
}

void LudoRules::SetLine(Line line) {
    const bool down = line == Line::Down;
    if (lineDown_ == down) return;
    lineDown_ = down;
    Log::Info(std::string("LudoRules: the line to the game server is ") + (down ? "down" : "back"));
}

void LudoRules::RunHeldRunouts() {
    // Only once the replay of what was missed has been applied: the server may have settled the turn meanwhile.
    if (lineDown_ || !inbox_.Empty() || ending_) return;
    for (int i = 0; i < SeatCount(); ++i) {
        if (!std::exchange(seats_[i].heldRunout, false)) continue;
        if (seats_[i].currentState == LudoPlayerState::Turn) TimerRunout(i);
    }
}

}  // namespace zt::ludo
