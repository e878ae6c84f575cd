#pragma once
// The server's envelope whose `data` is a list of `OnlinePlayerData`.

#include <vector>

#include "core/models/BaseModel.h"
#include "core/models/OnlinePlayerData.h"

namespace zt {

struct OnlinePlayers : BaseModel<std::vector<OnlinePlayerData>> {};

}  // namespace zt
