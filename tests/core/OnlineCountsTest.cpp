/*
 * Checks how the online players are counted by joining each entry's contest id with the contest
 * list of DataContext. Both contexts are shared instances, so the checks for empty data must come
 * before the lists are filled.
 */
#include <gtest/gtest.h>

#include "core/DataContexts.h"
#include "platform/engine/App.h"

namespace zt {
namespace {

TableData Table(const char* id, const char* mode, const char* game) {
    TableData t;
    t._id = id;
    t.gameMode = mode;
    t.game = game;
    return t;
}

OnlinePlayerData Online(const char* contest) {
    OnlinePlayerData o;
    o.contestId = contest;
    return o;
}

TEST(OnlinePlayersContext, CountsByModeContestAndGame) {
    App app;
    auto& online = OnlinePlayersContext::Instance();
    EXPECT_EQ(online.GetOnlinePlayersCountForMode("Classic"), 0);  // nothing fetched yet
    EXPECT_EQ(online.GetOnlinePlayersCountForLudo(), 0);
    // Contest A appears twice, since each entry stands for one player.
    online.onlinePlayersData = {Online("A"), Online("A"), Online("B"), Online("C"), Online("R")};
    EXPECT_EQ(online.GetOnlinePlayersCountForMode("Classic"), 0);  // no contest data yet
    EXPECT_EQ(online.GetOnlinePlayersCountForContest("A"), 2);

    DataContext::Instance().contestsData =
        std::vector<TableData>{Table("A", "Classic", "Ludo"), Table("B", "Classic", "Ludo"),
                               Table("C", "Turbo", "Ludo"), Table("R", "Points", "Rummy")};
    // A counts twice and B once, which makes 3. Ludo adds C from Turbo for 4, and R is the one
    // Rummy player.
    EXPECT_EQ(online.GetOnlinePlayersCountForMode("Classic"), 3);
    EXPECT_EQ(online.GetOnlinePlayersCountForMode("classic"), 0);  // exact text
    EXPECT_EQ(online.GetOnlinePlayersCountForLudo(), 4);
    EXPECT_EQ(online.GetOnlinePlayersCountForRummy(), 1);
}

}  // namespace
}  // namespace zt
