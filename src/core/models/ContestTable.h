#pragma once
// The server's envelope whose `data` is a list of `TableData`.

#include <vector>

#include "core/models/BaseModel.h"
#include "core/models/TableData.h"

namespace zt {

struct ContestTable : BaseModel<std::vector<TableData>> {};

}  // namespace zt
