#pragma once
// One match: its table, its players' ids, when it started and its winners.
// The key "__v" (the store's document version) is the member `_v`: names with two leading underscores are
// reserved in C++.

#include <optional>
#include <string>
#include <vector>

#include "platform/json/JsonTypes.h"

namespace zt {

struct MatchData {
    std::optional<std::string> _id;
    std::optional<std::string> tableId;
    std::optional<std::vector<std::string>> players;
    std::optional<DateTime> gameStartedDate;
    std::optional<std::vector<JsonAny>> winner;
    int _v = 0;

    template <class V>
    void Visit(V& v) {
        v("_id", _id);
        v("tableId", tableId);
        v("players", players);
        v("gameStartedDate", gameStartedDate);
        v("winner", winner);
        v("__v", _v);
    }

    friend bool operator==(const MatchData&, const MatchData&) = default;
};

}  // namespace zt
