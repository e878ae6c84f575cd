#pragma once
// LudoRules runs one Ludo table's game on this client without a window: the board, every seat's turn from start to
// move (dice odds or the Turbo drawer, legal moves, the forced token, the two 15-second periods of the turn timer,
// automatic roll and move, missed turns), the turn order with extra turns, disconnections, the end-of-game check of
// each mode and the validation of the game server's relayed rolls and moves. It owns the rules half of the Gamemanager,
// PlayerControls, TokenMovement, DiceController and DiceDrawerController objects; the scene components around it
// only show its events and forward taps and server messages.
//
// Flow: the table adds its seats (seat 0 is the local player), calls CompleteSetup, and Initialize when the server
// starts the match. Each frame it calls Advance(deltaTime) and drains TakeEvents. A RollStarted event is answered by
// RollFinished(seat) when the dice animation ends, a MoveStarted event by MoveFinished(seat) when the token has
// landed; the board already holds the move's outcome from the moment it is applied, so any check made during an
// animation (odds, legal moves, points) sees the captured token back in its base or on its start square.
//
// Relayed input: a Dice_Clicked counts only for the remote seat whose turn it is, not yet rolled, with a value of 1-6
// (1-5 in Turbo); a MoveToken only after that seat's roll, for a token that may move, and only once per turn. Other
// relays are dropped and logged. Server messages enter through the RelayInbox, which reads them (unknown players,
// values out of range and the echo of the local player's own move are dropped there) and holds them while this
// client is still finishing a move, or before the match has started here; they are applied in order once it is
// ready, so a roll or a move relayed before this client has started that seat's turn is applied when the turn
// starts, not lost. A NextTurn waits for every roll and move still shown on this client, whether or not the seat
// earned an extra turn. The turn flow is in LudoRules.cpp; what an applied server message does to it, in
// LudoRulesRelays.cpp.
//
// What the rules send is a typed message (core/models/LudoMessages.h); the game-server connection names it on the
// wire.
//
// Remote timers: a remote seat's turn timer runs here too. When its choosing period runs out, this client does not
// move at once: the seat's own client forces the same token at the same moment and relays it, and a choice made at
// the last moment may still be on its way. The relayed move is awaited for TRemoteMoveGrace (4 s) more; only if none
// arrives (the player's client is gone) does this client move the forced token itself.
//
// A server that settles timeouts (start_match says so): then no client decides a silent seat's turn. Remote seats
// never get the forced move above; the server's Turn_Timeout ends the turn (no roll) or moves the forced token
// (after a roll) on every client, the seat's own included, and counts a missed turn. While the local line is down
// the local seat does nothing (taps refused, its timer's automatic action held): what it did would reach the
// server late and be refused. When the line is back, the replay of what was missed is applied first; only then
// does a held automatic action run, unless the server has settled the turn meanwhile. The same holds while any
// server message still waits in the inbox: a local turn that starts under a waiting replay may be one the server
// has already settled, and a roll sent for it would be counted there as the roll of the seat's next turn.
//
// A server that draws the dice (start_match says so): the local press sends Dice_Clicked without a value and starts
// a roll that lands on the value the server sends back to every client, the roller included; the Turbo drawer shows
// the values the server dealt. Against a server that does not say so, the client draws its own values as before.
//
// The end of time (Turbo after thirty turns, Timer at zero) ranks every seat still online above every seat that
// left; a departed seat earns no Turbo bonus for turns it never took; an equal score goes to the player earlier in
// the match's player list (SetMatchOrder), as the server breaks it. Once the Timer clock is at zero no new turn
// starts here and the verdict goes out once; the table waits for the server's Game_Finished.
//
// Owner: the Ludo table scene (or a test, or the bot). Main thread only; nothing here blocks or reads a clock.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ludo/rules/BoardModel.h"
#include "ludo/rules/DiceDrawer.h"
#include "ludo/rules/GameClock.h"
#include "ludo/rules/LudoEvent.h"
#include "ludo/rules/LudoTypes.h"
#include "ludo/rules/RelayInbox.h"
#include "ludo/rules/SeatState.h"
#include "ludo/rules/ServerVerdict.h"
#include "platform/random/IUniformRandom.h"

namespace zt::ludo {

struct LudoRulesConfig {
    GameMode mode = GameMode::Classic;
    bool devMode = false;  // every turn period lasts 2 s
    int drawerMoves = TotalNumberMoved;
};

class LudoRules : private RelayInbox::Target {
  public:
    // `random` must outlive this object; it draws the dice values and shuffles the Turbo drawer.
    LudoRules(LudoRulesConfig config, IUniformRandom& random);

    // --- setting up -------------------------------------------------------------------------------------------
    // Adds a seat in seat order (seat 0 is the local player's); returns its number, or -1 when the section is taken
    // or invalid. Creates the seat's four tokens in its base.
    int AddSeat(std::string id, BoardColors color, int section, SeatOwner owner);
    void SetSeatId(int seat, std::string id);
    // The match's player list as the server keeps it (the seats are this list rotated to start with the local
    // player): an equal score at the end of time goes to the player earlier in it, on every table alike.
    void SetMatchOrder(std::vector<std::string> players) { matchOrder_ = std::move(players); }
    // Puts the tokens on their start squares in the Turbo and Timer modes, fills the Turbo drawer and sets the Timer
    // mode's game clock (300 s for two seats, 420 s for four).
    void CompleteSetup();

    // Gamemanager.Initialize: the server started the match with this player. False for an unknown id.
    bool Initialize(const std::string& firstPlayerId);

    // --- time and the scene's reports ------------------------------------------------------------------------
    // Runs the turn timers and the game clock for `seconds`.
    void Advance(double seconds);
    // The dice of `seat` has finished showing its roll.
    void RollFinished(int seat);
    // The move of `seat` has finished on screen.
    void MoveFinished(int seat);

    // --- the local player -------------------------------------------------------------------------------------
    // The local dice was pressed. False (nothing sent) when it is not armed or a roll is already shown.
    bool OnLocalDicePressed();
    // The local player pressed a token. False when it may not move now.
    bool OnLocalTokenPressed(int tokenId);

    // --- the game server --------------------------------------------------------------------------------------
    void OnRelayedDiceClicked(const std::string& playerId, std::string_view value);
    void OnRelayedMoveToken(const std::string& playerId, std::string_view tokenId);
    void OnNextTurn(const std::string& lastPlayerId);
    void OnTurnMissed(const std::string& playerId);
    void OnPlayerDisconnected(const std::string& playerId);
    // Game_Finished. A verdict with a board ends a Turbo or Timer game on the server's board: this client's board
    // takes the server's positions (a move in flight at the end counts as the server counted it).
    void OnGameFinished(ServerVerdict verdict = {});
    // The server called the match off before it started: nothing is played and every later game event is dropped.
    void CallOff();
    [[nodiscard]] bool CalledOff() const { return calledOff_; }
    // start_match announced that the server settles a silent seat's turn (Turn_Timeout).
    void SetServerSettlesTimeouts(bool settles) { settlesTimeouts_ = settles; }
    // Turn_Timeout: the turn of `playerId` ("" for the seat whose turn it is) ran out on the server; `roll` says
    // whether the server had its roll. A server with its own board also names the token it moved (`tokenId`, ""
    // for none) and its board after the turn: the forced move is that token, and a table that moved another one
    // (its own MoveToken lost on the way) takes the server's board for that turn.
    void OnTurnTimeout(const std::string& playerId, TurnRoll roll, std::string_view tokenId = {},
                       std::string_view board = {});
    // start_match announced that the server draws the dice: a local press sends Dice_Clicked without a value and the
    // roll lands on the value the server sends back.
    void SetServerDice(bool serverDice) { serverDice_ = serverDice; }
    // Dice_Drawer: the Turbo drawer the server dealt for the local player ("3,1,5,..."); false when unusable.
    bool OnDrawerDealt(std::string_view values);
    // The line to the game server went down or came back.
    void SetLine(Line line);

    // --- reading the state ------------------------------------------------------------------------------------
    [[nodiscard]] std::vector<LudoEvent> TakeEvents();
    [[nodiscard]] const BoardModel& Board() const { return board_; }
    // For laying out a position before the match starts (tests, replays); the rules own the board afterwards.
    [[nodiscard]] BoardModel& MutableBoard() { return board_; }
    [[nodiscard]] const std::vector<SeatState>& Seats() const { return seats_; }
    [[nodiscard]] const SeatState& Seat(int seat) const { return seats_.at(static_cast<std::size_t>(seat)); }
    [[nodiscard]] int SeatCount() const { return static_cast<int>(seats_.size()); }
    [[nodiscard]] std::optional<int> SeatOf(const std::string& playerId) const override;
    [[nodiscard]] std::optional<int> SeatOfSection(int section) const;
    // The seat in the Turn state, if any.
    [[nodiscard]] std::optional<int> TurnSeat() const;
    [[nodiscard]] const DiceDrawer& Drawer() const { return drawer_; }
    [[nodiscard]] const GameClock& Clock() const { return clock_; }
    [[nodiscard]] GameMode Mode() const { return config_.mode; }
    [[nodiscard]] bool IsStarted() const { return started_; }
    // The server ended the game or a disconnection ends it; no further turn is played.
    [[nodiscard]] bool IsEnding() const override { return ending_; }
    // The server's verdict from its Game_Finished (empty members before it, or from an older server).
    [[nodiscard]] const ServerVerdict& Verdict() const { return verdict_; }
    [[nodiscard]] bool ServerDice() const override { return serverDice_; }
    [[nodiscard]] bool LineDown() const { return lineDown_; }
    // The end-of-time decision has been made here (its verdict sent); no new turn starts.
    [[nodiscard]] bool TimeIsUp() const { return timeUp_; }
    // Server messages held until this client is ready for them.
    [[nodiscard]] std::size_t PendingInbox() const { return inbox_.Size(); }
    [[nodiscard]] float TurnPeriod() const { return config_.devMode ? TDevTurnTimeout : TTurnTimeout; }

  private:
    void Emit(LudoEventKind kind, int seat, int value = 0);
    void Send(LudoOutgoing message);

    // Gamemanager / LudoPlayer
    void StartPlayerTurn(int seat);
    void FinishPlayerTurn(int seat);
    void TurnFinished(int seat);
    void CheckForGameover();
    void SendVerdict(const std::string& playerId, LudoVerdictReason reason);
    void OnTimerRunout();
    void ApplyNextTurn(int lastSeat);
    void RefreshAllPoints();
    void ShowDisconnectionView();
    void EndEverySeatsTurn();

    // PlayerControls / DiceController / TokenMovement
    void StartTurn(int seat);
    void StartTimer(int seat);
    void StopTimer(int seat);
    void TimerRunout(int seat);
    void ForceMove(int seat);
    void AdvanceMoveGrace(int seat, double seconds);
    bool PressDice(int seat);
    bool StartRoll(int seat, int value);
    void OnDiceRolled(int seat, int value);
    bool OnMoveToken(int seat, int tokenId, MoveChoice choice);
    void DeactivateTokens(int seat);
    void ReduceMisstry(int seat);
    void EndTurnDisconnected(int seat);

    // The inbox of server messages (RelayInbox::Target), and applying what it holds.
    [[nodiscard]] bool IsLocalSeat(int seat) const override;
    [[nodiscard]] int HighestRoll() const override;
    [[nodiscard]] bool AcceptsRelays() const override;
    [[nodiscard]] bool ShowingRollOrMove() const override;
    void Apply(const RelayInbox::Entry& entry) override;
    void LandLocalRoll(int seat, int value) override;
    void Pump();
    void ApplyRelayedRoll(const RelayInbox::Entry& entry);
    void ApplyRelayedMove(const RelayInbox::Entry& entry);
    void ApplyTimeout(const RelayInbox::Entry& entry);
    // Lays the board out as the server's; true when anything moved. Seats the board does not name keep theirs.
    bool AdoptBoard(const ServerBoard& board);
    // After a settled turn: takes the server's board if this client's differs (its own move never counted there).
    // EndedHere: the turn had already ended on this table with a move of its own, which the server never counted.
    enum class SettledTurn { RanHere, EndedHere };
    void AdoptSettledBoard(const RelayInbox::Entry& entry, int seat, SettledTurn turn);
    [[nodiscard]] bool BoardMatches(const ServerBoard& board) const;
    void RunHeldRunouts();
    // While the line is down, and after it is back until the replay of what was missed has been applied: any of
    // the waiting messages may settle the turn the local seat would act on.
    [[nodiscard]] bool LocalSeatHeld() const { return settlesTimeouts_ && (lineDown_ || !inbox_.Empty()); }
    // The seats in the match's player order (seat order for players the list does not name, or without a list).
    [[nodiscard]] std::vector<int> SeatsInMatchOrder() const;
    [[nodiscard]] bool ValidSeat(int seat) const { return seat >= 0 && seat < SeatCount(); }
    [[nodiscard]] bool UsesPoints() const { return config_.mode != GameMode::Classic; }

    LudoRulesConfig config_;
    IUniformRandom& random_;
    BoardModel board_;
    std::vector<SeatState> seats_;
    std::vector<std::string> matchOrder_;
    DiceDrawer drawer_;
    GameClock clock_;
    ServerVerdict verdict_;
    RelayInbox inbox_{*this};
    std::vector<LudoEvent> events_;
    bool started_ = false;
    bool ending_ = false;
    bool finished_ = false;
    bool settlesTimeouts_ = false;
    bool serverDice_ = false;
    bool lineDown_ = false;
    bool calledOff_ = false;
    bool timeUp_ = false;
};

}  // namespace zt::ludo
