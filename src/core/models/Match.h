#pragma once
// The server's envelope whose `data` is `MatchData`.

#include "core/models/BaseModel.h"
#include "core/models/MatchData.h"

namespace zt {

struct Match : BaseModel<MatchData> {};

}  // namespace zt
