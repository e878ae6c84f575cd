#pragma once
// SeatState is the rules half of one seat at the table: the player's record (LudoPlayer: id, colour, section,
// Mistries, currentState, moves, points, markNext) and the per-turn state of the seat's controls (PlayerControls:
// hasAuthority, ExtraTurn, diceRolled, tokenMoved, the dice, the turn timer, the tokens that may move). Owned by
// LudoRules, which is the only writer; main thread.
#include <optional>
#include <string>
#include <vector>

#include "ludo/rules/DiceRules.h"
#include "ludo/rules/LudoTypes.h"
#include "ludo/rules/TurnTimer.h"

namespace zt::ludo {

struct SeatState {
    // LudoPlayer
    std::string id;
    BoardColors color = BoardColors::Yellow;
    int section = 0;
    int Mistries = 0;
    LudoPlayerState currentState = LudoPlayerState::Waiting;
    int moves = 0;   // turns started, extra turns included
    int points = 0;  // as last computed (Turbo and Timer modes)
    bool markNext = false;

    // PlayerControls
    bool hasAuthority = false;  // the local player's seat
    bool ExtraTurn = false;
    bool diceRolled = false;
    bool tokenMoved = false;
    bool online = true;  // in onlinePlayers

    // DiceController
    DiceRules dice;
    DiceOdds Odds = DiceOdds::Standard;
    bool diceActive = false;  // isActive: the dice accepts a roll this turn
    bool diceBusy = false;    // isBusy: a roll is being shown; RollFinished ends it
    int rollingValue = 0;

    TurnTimer timer;
    std::vector<int> activeTokens;          // IDs of the tokens with canMove set
    bool moving = false;                    // a move is applied and the scene has not reported its end yet
    bool turnReported = false;              // TurnFinished has run for the current turn
    std::optional<int> pendingRelayedMove;  // a relayed move that arrived while the roll was still shown
    // Seconds left of a remote seat's grace for its relayed move after its choosing period ran out here; negative
    // while no grace runs.
    double moveGraceLeft = -1.0;
    // The local turn timer ran out while the line to a server that settles timeouts was down: its automatic roll
    // or move waits until the line is back and what was missed has been applied (the server may have settled it).
    bool heldRunout = false;
    // The local roll being shown waits for the value the server draws.
    bool awaitingServerRoll = false;
};

}  // namespace zt::ludo
