#pragma once
// The server's envelope whose `data` is `PayPageData2`.

#include "core/models/BaseModel.h"
#include "core/models/PayPageData2.h"

namespace zt {

struct PayPage2 : BaseModel<PayPageData2> {};

}  // namespace zt
