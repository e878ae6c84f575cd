/*
 * Turns the text members of a settled game or turn into typed values, with one splitter serving
 * both the comma lists and the semicolon-separated board. Read fills the order before the points,
 * because points have meaning only by their index in the order. A malformed part is emptied on its
 * own, so a bad board leaves a good order standing.
 */
#include "ludo/rules/ServerVerdict.h"

#include <set>

#include "ludo/rules/LudoTypes.h"
#include "ludo/rules/RelayInbox.h"

namespace zt::ludo {
namespace {

// Empty pieces are kept, so "a,,b" gives three parts and "" gives one empty part; callers reject
// these themselves. The views point into the caller's text.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text = text.substr(at + 1);
    }
}

}  // namespace

ServerVerdict ServerVerdict::Read(std::string winner, std::string reason, std::string_view order,
                                  std::string_view points, std::string_view board) {
    ServerVerdict verdict;
    verdict.winner = std::move(winner);
    verdict.reason = std::move(reason);
    if (!order.empty()) {
        std::set<std::string_view> seen;
        for (std::string_view id : Split(order, ',')) {
            if (id.empty() || !seen.insert(id).second) {
                // Leaving the loop matters as much as clearing: going on would append the later
                // ids and leave a partial order.
                verdict.order.clear();
                break;
            }
            verdict.order.emplace_back(id);
        }
    }
    if (!points.empty() && !verdict.order.empty()) {
        for (std::string_view part : Split(points, ',')) {
            const std::optional<int> value = RelayInbox::ParseInteger(part);
            if (!value || *value < 0) {
                verdict.points.clear();
                break;
            }
            verdict.points.push_back(*value);
        }
        // Keeps the two lists parallel, which PointsOf relies on when it indexes points by a place
        // in order: two ids with "10" alone end up with no points.
        if (verdict.points.size() != verdict.order.size()) verdict.points.clear();
    }
    if (!board.empty()) verdict.board = ParseBoard(board);
    return verdict;
}

std::optional<ServerBoard> ServerVerdict::ParseBoard(std::string_view text) {
    ServerBoard board;
    for (std::string_view player : Split(text, ';')) {
        const std::size_t colon = player.find(':');
        if (colon == std::string_view::npos || colon == 0) return std::nullopt;
        const std::vector<std::string_view> positions = Split(player.substr(colon + 1), ',');
        if (positions.size() != kTokensPerPlayer) return std::nullopt;
        std::array<int, 4> tokens{};
        for (int id = 0; id < kTokensPerPlayer; ++id) {
            const std::optional<int> position = RelayInbox::ParseInteger(positions[id]);
            if (!position || *position < 0 || *position > kPathLength) return std::nullopt;
            tokens[id] = *position;
        }
        if (!board.emplace(std::string(player.substr(0, colon)), tokens).second) return std::nullopt;
    }
    return board;
}

std::optional<int> ServerVerdict::PointsOf(std::string_view playerId) const {
    if (points.empty()) return std::nullopt;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] == playerId) return points[i];
    }
    return std::nullopt;
}

// Comparing the first two entries is enough as the winner comes first: 40,40,10 is a tie, 40,10,10
// is not.
bool ServerVerdict::Tie() const {
    if (points.size() < 2) return false;
    return points[1] == points[0];
}

}  // namespace zt::ludo
