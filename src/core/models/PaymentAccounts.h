#pragma once
// The server's envelope whose `data` is a list of `PaymentAccount`.

#include <vector>

#include "core/models/BaseModel.h"
#include "core/models/PaymentAccount.h"

namespace zt {

struct PaymentAccounts : BaseModel<std::vector<PaymentAccount>> {};

}  // namespace zt
