#pragma once
// The server's envelope whose `data` is a list of `LeaderboardItem`.

#include <vector>

#include "core/models/BaseModel.h"
#include "core/models/LeaderboardItem.h"

namespace zt {

struct LeaderboardData : BaseModel<std::vector<LeaderboardItem>> {};

}  // namespace zt
