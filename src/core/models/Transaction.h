#pragma once
// The server's envelope whose `data` is `TransactionData`.

#include "core/models/BaseModel.h"
#include "core/models/TransactionData.h"

namespace zt {

struct Transaction : BaseModel<TransactionData> {};

}  // namespace zt
