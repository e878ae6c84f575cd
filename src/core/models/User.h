#pragma once
// The server's envelope whose `data` is `UserData`.

#include "core/models/BaseModel.h"
#include "core/models/UserData.h"

namespace zt {

struct User : BaseModel<UserData> {};

}  // namespace zt
