#pragma once
// TableSetup holds the pure decisions of setting up a Ludo table: how many seats a contest has, which board section
// each seat takes, which colour every section gets from the local player's choice, the game mode of a contest, and
// the seat ids in the server's player order rotated to start with the local player (which gives every client the
// same turn order). Stateless; main thread.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ludo/rules/LudoTypes.h"

namespace zt::ludo {

class TableSetup {
  public:
    // 4 for "4 Player", 2 for "2 Player" and for anything else.
    [[nodiscard]] static int PlayerCountsFromGameType(std::string_view gameType);
    // "Classic", "Turbo" or "Timer"; anything else is Classic.
    [[nodiscard]] static GameMode ParseGameMode(std::string_view text);
    // "Classic", "Turbo" or "Timer".
    [[nodiscard]] static std::string_view GameModeName(GameMode mode);
    // A stored colour choice: the colour of that name, Yellow for any other text.
    [[nodiscard]] static BoardColors ParseSelectedColor(std::string_view text);

    // Board section of each seat in seat order: {0, 2} for two players, {0, 1, 2, 3} for four.
    [[nodiscard]] static std::vector<int> SeatSections(int playerCount);
    // Colour of every board section. Section 0 takes the local colour; the other seats, then the empty sections, take
    // in turn the first colour left of Red, Green, Blue, Yellow.
    [[nodiscard]] static std::array<BoardColors, kSectionCount> SectionColors(BoardColors localColor, int playerCount);
    // Seat ids: seat i gets players[(k + i) mod m], k being the local user's position. Nothing when the local user is
    // not among the players or the list is empty.
    [[nodiscard]] static std::optional<std::vector<std::string>> SeatIds(const std::vector<std::string>& players,
                                                                         const std::string& localId, int seatCount);
    // Seconds of the Timer mode's game clock: 300 for two players, 420 for four.
    [[nodiscard]] static int GameClockSeconds(int playerCount);
};

}  // namespace zt::ludo
