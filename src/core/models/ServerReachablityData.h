#pragma once
// The base address's answer: whether the server is in maintenance and the current client version.

#include <optional>
#include <string>

#include "platform/json/JsonTypes.h"

namespace zt {

struct ServerReachablityData {
    bool maintenance = false;
    std::optional<std::string> appVersion;

    template <class V>
    void Visit(V& v) {
        v("maintenance", maintenance);
        v("appVersion", appVersion);
    }

    friend bool operator==(const ServerReachablityData&, const ServerReachablityData&) = default;
};

}  // namespace zt
