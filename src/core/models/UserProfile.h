#pragma once
// The server's envelope whose `data` is `UserProfileData`.

#include "core/models/BaseModel.h"
#include "core/models/UserProfileData.h"

namespace zt {

struct UserProfile : BaseModel<UserProfileData> {};

}  // namespace zt
