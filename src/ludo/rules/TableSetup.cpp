/*
 * Turns a contest's text settings and the server's player list into the seats, colours, ids and
 * clock of a table. Nothing is stored between calls. Unrecognised text and player counts fall back
 * to defaults, and only the seat id lookup can return nothing. Colouring asks the seat-to-section
 * mapping which sections are occupied, so a change there moves the colours too.
 */
#include "ludo/rules/TableSetup.h"

#include <algorithm>

#include "ludo/rules/BoardColorsUtils.h"

namespace zt::ludo {

int TableSetup::PlayerCountsFromGameType(std::string_view gameType) {
    return gameType == "4 Player" ? 4 : 2;
}

GameMode TableSetup::ParseGameMode(std::string_view text) {
    if (text == "Turbo") return GameMode::Turbo;
    if (text == "Timer") return GameMode::Timer;
    return GameMode::Classic;
}

std::string_view TableSetup::GameModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Turbo:
            return "Turbo";
        case GameMode::Timer:
            return "Timer";
        case GameMode::Classic:
            break;
    }
    return "Classic";
}

BoardColors TableSetup::ParseSelectedColor(std::string_view text) {
    return BoardColorsUtils::FromName(text).value_or(BoardColors::Yellow);
}

std::vector<int> TableSetup::SeatSections(int playerCount) {
    if (playerCount == 4) return {0, 1, 2, 3};
    // Any count other than 4 gets the two-player layout.
    return {0, 2};
}

std::array<BoardColors, kSectionCount> TableSetup::SectionColors(BoardColors localColor, int playerCount) {
    std::vector<BoardColors> left = {BoardColors::Red, BoardColors::Green, BoardColors::Blue, BoardColors::Yellow};
    // Taking out the local colour leaves three, just enough for the three other sections, so
    // `next` stays in range.
    left.erase(std::remove(left.begin(), left.end(), localColor), left.end());
    std::array<BoardColors, kSectionCount> colors{};
    std::array<bool, kSectionCount> given{};
    colors[0] = localColor;
    given[0] = true;
    std::size_t next = 0;
    const std::vector<int> sections = SeatSections(playerCount);
    for (std::size_t seat = 1; seat < sections.size(); ++seat) {
        colors[sections[seat]] = left[next++];
        given[sections[seat]] = true;
    }
    // Sections without a player are coloured last. With local Red and two players, section 2 has
    // taken Green, so section 1 gets Blue and section 3 Yellow.
    for (int section = 0; section < kSectionCount; ++section) {
        if (given[section]) continue;
        colors[section] = left[next++];
        given[section] = true;
    }
    return colors;
}

std::optional<std::vector<std::string>> TableSetup::SeatIds(const std::vector<std::string>& players,
                                                            const std::string& localId, int seatCount) {
    const auto found = std::find(players.begin(), players.end(), localId);
    if (players.empty() || found == players.end() || seatCount < 1) return std::nullopt;
    const std::size_t k = static_cast<std::size_t>(found - players.begin());
    std::vector<std::string> ids;
    // Wraps past the end of the list: players {A, B, C} with local B and three seats give B, C, A.
    for (int seat = 0; seat < seatCount; ++seat) ids.push_back(players[(k + seat) % players.size()]);
    return ids;
}

int TableSetup::GameClockSeconds(int playerCount) {
    return playerCount == 4 ? FourPTurboModeTime : TurboModeTime;
}

}  // namespace zt::ludo
