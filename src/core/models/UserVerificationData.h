#pragma once
// The answer to a verified OTP: who logged in and the bearer token to store. `accessToken` is a secret:
// register it with Log::AddSecret before anything might log it.

#include <optional>
#include <string>

#include "platform/json/JsonTypes.h"

namespace zt {

struct UserVerificationData {
    std::optional<std::string> username;
    std::optional<std::string> mobileNumber;
    std::optional<std::string> userId;
    std::optional<std::string> accessToken;

    template <class V>
    void Visit(V& v) {
        v("username", username);
        v("mobileNumber", mobileNumber);
        v("userId", userId);
        v("accessToken", accessToken);
    }

    friend bool operator==(const UserVerificationData&, const UserVerificationData&) = default;
};

}  // namespace zt
