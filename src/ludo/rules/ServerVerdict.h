#pragma once
// ServerVerdict is what a game server that keeps its own board says when a game or a turn is settled, read from
// the text members of its message: the finishing order (winner first, its tie rule applied), each player's points
// in that order, and its board ("id:p,p,p,p;..." with each token's position on its owner's path: 0 base, 1-51 the
// ring from the player's start square, 52-56 the home column, 57 home). Each part is optional: an older server
// sends none of them. Malformed text reads as absent, never as part of a board. Plain values; any thread.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zt::ludo {

using ServerBoard = std::map<std::string, std::array<int, 4>, std::less<>>;

struct ServerVerdict {
    std::string winner;
    std::string reason;
    std::vector<std::string> order;  // empty: not sent
    std::vector<int> points;         // empty: not sent (Classic, or an older server); else one per `order` entry
    std::optional<ServerBoard> board;

    // Reads Game_Finished's members (`order`, `points`, `board` as text; "" or absent for each part not sent).
    [[nodiscard]] static ServerVerdict Read(std::string winner, std::string reason, std::string_view order,
                                            std::string_view points, std::string_view board);
    // "id1:p,p,p,p;id2:p,p,p,p": nothing when any part is malformed (an id twice, not four positions, one outside
    // 0-57, an empty id).
    [[nodiscard]] static std::optional<ServerBoard> ParseBoard(std::string_view text);

    // The points the server gives `playerId`, if it sent points for that player.
    [[nodiscard]] std::optional<int> PointsOf(std::string_view playerId) const;
    // Two or more players share the winner's points.
    [[nodiscard]] bool Tie() const;
};

}  // namespace zt::ludo
