#pragma once
// SimpleBaseModel is the envelope of the REST answers without a payload: `success` and the server's `message`.
// Any `data` key in the answer is ignored.
#include <optional>
#include <string>

namespace zt {

struct SimpleBaseModel {
    bool success = false;
    std::optional<std::string> message;

    template <class V>
    void Visit(V& v) {
        v("success", success);
        v("message", message);
    }

    friend bool operator==(const SimpleBaseModel&, const SimpleBaseModel&) = default;
};

}  // namespace zt
