#pragma once
// Picture paths of a card (not used by the client).

#include <optional>
#include <string>

#include "platform/json/JsonTypes.h"

namespace zt {

struct Images {
    std::optional<std::string> svg;
    std::optional<std::string> png;

    template <class V>
    void Visit(V& v) {
        v("svg", svg);
        v("png", png);
    }

    friend bool operator==(const Images&, const Images&) = default;
};

}  // namespace zt
