/*
 * Gathers what is known of one game in optional members, so a partial record can be told from a
 * full one, and Visit lists them under their JSON keys.
 */
#pragma once
// One finished game of the all-games history ("user/games/"): its table, players, winners and dates.

#include <optional>
#include <string>
#include <vector>

#include "core/models/UserData.h"
#include "platform/json/JsonTypes.h"

namespace zt {

struct GameHistoryData {
    std::optional<std::string> _id;
    // Holds whole UserData records, whereas MatchData keeps its players as plain id strings. An
    // absent list and an empty one compare as different.
    std::optional<std::vector<UserData>> players;
    std::optional<std::string> tableId;
    std::optional<std::vector<UserData>> winner;
    std::optional<DateTime> gameStartedDate;
    std::optional<DateTime> createdAt;
    std::optional<DateTime> updatedAt;
    std::optional<DateTime> gameWonDate;

    template <class V>
    void Visit(V& v) {
        v("_id", _id);
        v("players", players);
        v("tableId", tableId);
        v("winner", winner);
        v("gameStartedDate", gameStartedDate);
        v("createdAt", createdAt);
        v("updatedAt", updatedAt);
        v("gameWonDate", gameWonDate);
    }

    friend bool operator==(const GameHistoryData&, const GameHistoryData&) = default;
};

}  // namespace zt
