/*
 * Combines overall totals with separate win lists for the profile page, nesting the account in its
 * own envelope. It travels as the payload of UserProfile.
 */
#pragma once
// The profile statistics page's answer: earnings, counts and the four lists of won games.

#include <optional>
#include <string>
#include <vector>

#include "core/models/PlayerWin.h"
#include "core/models/User.h"
#include "platform/json/JsonTypes.h"

namespace zt {

struct UserProfileData {
    // This is the User envelope, not a bare UserData, so the account is one level deeper, at
    // user->data. Check both optionals before reading it.
    std::optional<User> user;
    double totalEarnings = 0;
    int totalGamesPlayed = 0;
    int gamesWon = 0;
    double winRate = 0;
    // Each list can be absent, which is not the same as empty.
    std::optional<std::vector<PlayerWin>> player2Wins;
    std::optional<std::vector<PlayerWin>> player4Wins;
    std::optional<std::vector<PlayerWin>> player2Rummy;
    std::optional<std::vector<PlayerWin>> player6Rummy;

    template <class V>
    void Visit(V& v) {
        v("user", user);
        v("totalEarnings", totalEarnings);
        v("totalGamesPlayed", totalGamesPlayed);
        v("gamesWon", gamesWon);
        v("winRate", winRate);
        v("player2Wins", player2Wins);
        v("player4Wins", player4Wins);
        v("player2Rummy", player2Rummy);
        v("player6Rummy", player6Rummy);
    }

    friend bool operator==(const UserProfileData&, const UserProfileData&) = default;
};

}  // namespace zt
