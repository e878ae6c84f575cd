#pragma once
// The server's envelope whose `data` is a list of `TransactionData`.

#include <vector>

#include "core/models/BaseModel.h"
#include "core/models/TransactionData.h"

namespace zt {

struct Transactions : BaseModel<std::vector<TransactionData>> {};

}  // namespace zt
