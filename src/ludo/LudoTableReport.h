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
    // Each time the line to the game server went down and came back: seconds down, and seconds from the line's
    // return until the replay of what was missed had been applied and shown (real time).
    struct Outage {
        double down = 0;
        double catchUp = 0;
    };
    std::vector<Outage> outages;
    // Set when the connection to the game was lost: what the table said, and the result line it showed.
    std::string connectionLost;
    std::string resultShown;
    // The server's verdict, when its Game_Finished carried one: why the game ended, the finishing order with each
    // player's points (points -1: not sent), and whether the first two tied on points in a Timer game.
    struct Standing {
        std::string id;
        int points = -1;
    };
    std::string reason;
    std::vector<Standing> standings;
    bool tie = false;
    // The server called the match off before it started (no game was played).
    bool calledOff = false;

    // The player with this id in `players`, or null.
    [[nodiscard]] const LudoPlayerReport* Player(const std::string& id) const;

    // {"matchId":..,"mode":..,"players":{id:{"tokens":[..],"points":..,"moves":..,"misses":..}},"winners":[..],
    //  "outages":[{"down":s,"catchUp":s}..]}, plus "connectionLost" and "result" when the connection was lost, and
    //  "verdict":{"reason":..,"order":[..],"points":[..],"tie":..} when the server sent one, "calledOff": true
    [[nodiscard]] std::string ToJson(const std::vector<std::string>& winnersShown) const;

    // The last game's table, recorded by the Ludo table when its game ended.
    static std::optional<LudoTableReport>& Last();
};

}  // namespace zt::ludo
