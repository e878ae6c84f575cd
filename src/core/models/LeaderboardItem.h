/*
 * Carries one element of the LeaderboardData payload, with Visit tying each member to its JSON
 * key.
 */
#pragma once
// One row of the leaderboard.

#include <optional>
#include <string>

#include "platform/json/JsonTypes.h"

namespace zt {

struct LeaderboardItem {
    // A plain int has no absent state: a value the visitor leaves untouched stays 0 and looks the
    // same as a real 0.
    int wins = 0;
    int rank = 0;
    std::optional<std::string> userId;
    std::optional<std::string> username;
    int profilePhotoIndex = 0;
    int backdropIndex = 0;

    template <class V>
    void Visit(V& v) {
        v("wins", wins);
        v("rank", rank);
        v("userId", userId);
        v("username", username);
        v("profilePhotoIndex", profilePhotoIndex);
        v("backdropIndex", backdropIndex);
    }

    friend bool operator==(const LeaderboardItem&, const LeaderboardItem&) = default;
};

}  // namespace zt
