#pragma once
// The server's envelope whose `data` is `WalletData`.

#include "core/models/BaseModel.h"
#include "core/models/WalletData.h"

namespace zt {

struct Wallet : BaseModel<WalletData> {};

}  // namespace zt
