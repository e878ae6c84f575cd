/*
 * Makes decisions from a list of seats, where a seat's number is its position in the list. Turn
 * order steps round the online seats; the end-of-time winner comes from scoring each seat and
 * comparing them in match order, with being online ranked above score.
 */
#include "ludo/rules/GameModeRules.h"

#include <algorithm>

namespace zt::ludo {

int GameModeRules::OnlineCount(const std::vector<SeatState>& seats) {
    int count = 0;
    for (const SeatState& seat : seats) count += seat.online ? 1 : 0;
    return count;
}

std::optional<int> GameModeRules::NextSeat(const std::vector<SeatState>& seats, int lastSeat) {
    const int n = static_cast<int>(seats.size());
    if (OnlineCount(seats) < 2 || lastSeat < 0 || lastSeat >= n) return std::nullopt;
    // With four seats and lastSeat 3, step 1 tries (3 + 1) % 4 = 0.
    for (int step = 1; step <= n; ++step) {
        const int candidate = (lastSeat + step) % n;
        if (seats[candidate].online) return candidate;
    }
    return std::nullopt;
}

bool GameModeRules::TurboTurnsUsedUp(const std::vector<SeatState>& seats) {
    // Stays false when nobody is online, so a table without players does not count as used up.
    bool any = false;
    for (const SeatState& seat : seats) {
        if (!seat.online) continue;
        any = true;
        if (seat.moves < TotalNumberMoved) return false;
    }
    return any;
}

// In Turbo an online seat with 40 points and 27 of its 30 moves taken scores 40 + 5 * 3 = 55.
int GameModeRules::TimeRunoutScore(const SeatState& seat, GameMode mode) {
    // A seat that left earns nothing for the turns it never took.
    if (mode == GameMode::Turbo && seat.online) return seat.points + 5 * std::max(0, TotalNumberMoved - seat.moves);
    return seat.points;
}

int GameModeRules::TimeRunoutWinner(const std::vector<SeatState>& seats, GameMode mode,
                                    const std::vector<int>& matchOrder) {
    const int n = static_cast<int>(seats.size());
    std::vector<int> order = matchOrder;
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    bool usable = static_cast<int>(order.size()) == n;
    // The order must be a permutation of 0 to n - 1: {2, 3, 0, 1} passes, {0, 0, 2, 3} fails at i
    // = 1. Testing usable first keeps sorted[i] in range when the sizes differ.
    for (int i = 0; usable && i < n; ++i) usable = sorted[i] == i;
    if (!usable) {
        order.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) order[i] = i;
    }
    int winner = -1;
    int best = 0;
    for (const int i : order) {
        const int score = TimeRunoutScore(seats[i], mode);
        // Every seat still online ranks above every seat that left; among themselves, strictly more points win,
        // so a tie keeps the seat met first.
        const bool better = winner < 0 || (seats[i].online && !seats[winner].online) ||
                            (seats[i].online == seats[winner].online && score > best);
        if (better) {
            winner = i;
            best = score;
        }
    }
    return winner;
}

}  // namespace zt::ludo
