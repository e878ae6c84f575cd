#pragma once
// The server's envelope whose `data` is a list of `BannerItem`.

#include <vector>

#include "core/models/BannerItem.h"
#include "core/models/BaseModel.h"

namespace zt {

struct Banners : BaseModel<std::vector<BannerItem>> {};

}  // namespace zt
