#pragma once
// GameModeRules holds the turn-order and end-of-game decisions that depend only on the seats: the next seat to play,
// whether the Turbo mode's turns are used up, and the winner of the end-of-time decision. Stateless; main thread.
#include <optional>
#include <vector>

#include "ludo/rules/LudoTypes.h"
#include "ludo/rules/SeatState.h"

namespace zt::ludo {

class GameModeRules {
  public:
    // The seat after `lastSeat` in seat order, cyclically, skipping seats that are offline; nothing when fewer than
    // two seats are online.
    [[nodiscard]] static std::optional<int> NextSeat(const std::vector<SeatState>& seats, int lastSeat);
    [[nodiscard]] static int OnlineCount(const std::vector<SeatState>& seats);
    // Turbo: every seat still online has started its 30 turns. (A disconnected seat never plays again, so waiting for
    // its turns would keep the game from ever ending.)
    [[nodiscard]] static bool TurboTurnsUsedUp(const std::vector<SeatState>& seats);
    // End-of-time winner (a seat): seats still online before seats that left, then the most points (Timer) or
    // points + 5 per Turbo turn not taken (Turbo, online seats only); an equal score goes to the seat earlier in the
    // match's player order, the tie rule the server pays by. `matchOrder` lists the seats in that order: every table
    // seats the match's players rotated to start with itself, so its own seat order would name itself on a tie.
    // Empty (or naming a seat twice or not at all): the seat order. -1 with no seats.
    [[nodiscard]] static int TimeRunoutWinner(const std::vector<SeatState>& seats, GameMode mode,
                                              const std::vector<int>& matchOrder = {});
    [[nodiscard]] static int TimeRunoutScore(const SeatState& seat, GameMode mode);
};

}  // namespace zt::ludo
