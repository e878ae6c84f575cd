/*
 * Carries three independent optional strings as the payload of PayPage2; any of them can be absent
 * even when the envelope has data, so test each before dereferencing it.
 */
#pragma once
// The deposit order handed to the payment gateway.

#include <optional>
#include <string>

#include "platform/json/JsonTypes.h"

namespace zt {

struct PayPageData2 {
    std::optional<std::string> base64Payload;
    std::optional<std::string> checksum;
    std::optional<std::string> transactionId;

    template <class V>
    void Visit(V& v) {
        v("base64Payload", base64Payload);
        v("checksum", checksum);
        v("transactionId", transactionId);
    }

    friend bool operator==(const PayPageData2&, const PayPageData2&) = default;
};

}  // namespace zt
