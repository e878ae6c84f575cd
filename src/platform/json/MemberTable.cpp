#include "platform/json/MemberTable.h"

#include "platform/json/JsonNode.h"

namespace zt::json {

MemberTable::MemberTable(std::vector<std::string_view> keys) : keys_(std::move(keys)) {}

int MemberTable::Find(std::string_view key) const {
    // Models have a few dozen members at most: a linear scan beats hashing here.
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        if (EqualsIgnoringCase(keys_[i], key)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace zt::json
