#pragma once
// A UPI address registered for withdrawals.

#include <optional>
#include <string>

#include "platform/json/JsonTypes.h"

namespace zt {

struct Vpa {
    std::optional<std::string> address;
    std::optional<std::string> username;

    template <class V>
    void Visit(V& v) {
        v("address", address);
        v("username", username);
    }

    friend bool operator==(const Vpa&, const Vpa&) = default;
};

}  // namespace zt
