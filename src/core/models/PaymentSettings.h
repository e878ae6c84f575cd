#pragma once
// The server's envelope whose `data` is `PaymentSettingsData`.

#include "core/models/BaseModel.h"
#include "core/models/PaymentSettingsData.h"

namespace zt {

struct PaymentSettings : BaseModel<PaymentSettingsData> {};

}  // namespace zt
