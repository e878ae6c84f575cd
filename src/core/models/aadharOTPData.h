#pragma once
// The reference of an Aadhaar OTP request, sent back with the OTP.

#include <optional>
#include <string>

#include "platform/json/JsonTypes.h"

namespace zt {

struct aadharOTPData {
    std::optional<std::string> ref_id;

    template <class V>
    void Visit(V& v) {
        v("ref_id", ref_id);
    }

    friend bool operator==(const aadharOTPData&, const aadharOTPData&) = default;
};

}  // namespace zt
