#pragma once
// The server's envelope whose `data` is `aadharOTPData`.

#include "core/models/BaseModel.h"
#include "core/models/aadharOTPData.h"

namespace zt {

struct aadharOTP : BaseModel<aadharOTPData> {};

}  // namespace zt
