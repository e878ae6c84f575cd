#pragma once
// BaseModel<T> is the envelope of every REST answer that carries a payload: `success`, the server's `message`,
// and `data` of type T (a payload model or a list of them). The named envelopes (User, Wallet, ContestTable, ...)
// derive from it and add nothing. A call succeeded only when the answer is there and `success` is true; `data`
// is then expected to be present, but callers must still check it.
#include <optional>
#include <string>

namespace zt {

template <class T>
struct BaseModel {
    bool success = false;
    std::optional<std::string> message;
    std::optional<T> data;

    template <class V>
    void Visit(V& v) {
        v("success", success);
        v("message", message);
        v("data", data);
    }

    friend bool operator==(const BaseModel&, const BaseModel&) = default;
};

}  // namespace zt
