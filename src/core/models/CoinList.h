#pragma once
// The server's envelope whose `data` is a list of `CoinItem`.

#include <vector>

#include "core/models/BaseModel.h"
#include "core/models/CoinItem.h"

namespace zt {

struct CoinList : BaseModel<std::vector<CoinItem>> {};

}  // namespace zt
