#pragma once
// The server's envelope whose `data` is `UserVerificationData`.

#include "core/models/BaseModel.h"
#include "core/models/UserVerificationData.h"

namespace zt {

struct UserVerification : BaseModel<UserVerificationData> {};

}  // namespace zt
