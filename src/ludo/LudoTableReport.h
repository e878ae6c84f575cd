#pragma once
// LudoTableReport is the final table of a finished Ludo game as this client saw it: per player id the positions of
// the four tokens (by token ID), the points, the turns started and the missed turns. The table records it when the
// game ends; the game-over screen adds the winner list it shows and the bot writes it as its report. Kept across
// the scene change in one process-wide slot. Main thread only.
#include <optional>
#include <string>
#include <vector>

namespace zt::ludo {

struct LudoPlayerReport {
    std::string id;
    std::vector<int> tokens;  // index of token 0, 1, 2, 3 (57 at home)
    int points = 0;
    int moves = 0;
    int misses = 0;
};

struct LudoTableReport {
    std::string matchId;
    std::string mode;
    std::vector<LudoPlayerReport> players;  // in this client's seat order

    // {"matchId":..,"mode":..,"players":{id:{"tokens":[..],"points":..,"moves":..,"misses":..}},"winners":[..]}
    [[nodiscard]] std::string ToJson(const std::vector<std::string>& winnersShown) const;

    // The last game's table, recorded by the Ludo table when its game ended.
    static std::optional<LudoTableReport>& Last();
};

}  // namespace zt::ludo
