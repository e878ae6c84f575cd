#pragma once
// LudoEvent is one thing the rules ask the table to show, play or send. LudoRules queues them in order; the scene
// drains them once per frame (TakeEvents) and reports back when an animation it was asked to play has ended
// (RollFinished, MoveFinished).
#include <optional>
#include <vector>

#include "core/models/LudoMessages.h"
#include "ludo/rules/MoveResult.h"

namespace zt::ludo {

enum class LudoEventKind {
    TurnStarted,        // seat: its turn began (highlight, pointing hand, dice armed; pressable on the local seat)
    TurnEnded,          // seat: FinishPlayerTurn took it back to Waiting (highlight stops)
    TimerStarted,       // seat: the ring restarts empty
    TimerStopped,       // seat: the ring is hidden
    TimerWarning,       // seat: play "Warning" three times
    RollStarted,        // seat, value: show a roll of `value`; call RollFinished(seat) when it has ended (0.9 s);
                        // value 0: the server draws it, keep rolling until RollLanded
    RollLanded,         // seat, value: the server's value of the roll being shown; land on it
    RollAbandoned,      // seat: the roll being shown never reached the server; stop it, no RollFinished
    DrawerDealt,        // the Turbo drawer's values were dealt by the server: show them
    TokensActivated,    // seat, tokens: the roll is known; these tokens may move (maybe none); hide the hand
    TokensDeactivated,  // seat: no token is selectable any more
    DiceReset,          // seat: the dice shows its idle face
    MoveStarted,        // seat, move: animate the move; call MoveFinished(seat) when it has ended
    ExtraRoll,          // seat: play "Extra_Roll"; the same seat plays again
    MissCounted,        // seat, value = Mistries: play "Beep", fill the miss indicators
    PointsChanged,      // seat, value = points, amount = the "+N" label to release (0: no label)
    DrawerAdvanced,     // value = the drawer's currentMove
    MovesLeftChanged,   // value = the local player's remaining Turbo moves
    OneMinuteLeft,      // the game clock turns red and shows the time-left notice
    SeatDisconnected,   // seat: the disconnected look
    DisconnectionView,  // a player left: show the panel, count down, go to the game-over screen
    TimeRunout,         // seat = the winner of the end-of-time decision
    GameEnded,          // the server ended the game: effect, 5 s, game-over screen (its verdict in Verdict())
    BoardAdopted,       // the board now holds the server's positions: lay every token out again
    Send,               // message: send it to the game server
};

struct LudoEvent {
    LudoEventKind kind = LudoEventKind::Send;
    int seat = -1;
    int value = 0;
    int amount = 0;
    std::vector<int> tokens;
    std::optional<MoveResult> move;
    LudoOutgoing message;
};

}  // namespace zt::ludo
