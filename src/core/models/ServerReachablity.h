#pragma once
// The server's envelope whose `data` is `ServerReachablityData`.

#include "core/models/BaseModel.h"
#include "core/models/ServerReachablityData.h"

namespace zt {

struct ServerReachablity : BaseModel<ServerReachablityData> {};

}  // namespace zt
