#pragma once
// One player waiting on or playing at a contest table (`contestId` is the table's `_id`).

#include <optional>
#include <string>

#include "platform/json/JsonTypes.h"

namespace zt {

struct OnlinePlayerData {
    std::optional<std::string> _id;
    std::optional<std::string> playerId;
    std::optional<std::string> contestId;

    template <class V>
    void Visit(V& v) {
        v("_id", _id);
        v("playerId", playerId);
        v("contestId", contestId);
    }

    friend bool operator==(const OnlinePlayerData&, const OnlinePlayerData&) = default;
};

}  // namespace zt
