/*
 * Holds one account record that several answers share: it is the payload of User and the element
 * type of both lists in GameHistoryData. Visit is the single place that ties members to JSON keys,
 * so a new member needs a line there as well. Numbers and flags have defaults and no absent state,
 * while text is optional.
 */
#pragma once
// The user's account as the server returns it in `User` answers: identity, balances, verification states
// and the avatar choice.

#include <optional>
#include <string>

#include "platform/json/JsonTypes.h"

namespace zt {

struct UserData {
    std::optional<std::string> _id;
    std::optional<std::string> mobileNumber;
    std::optional<std::string> username;
    std::optional<std::string> status;
    std::optional<std::string> type;
    // This state and the e-mail and mobile ones are ints, but kycVerified is optional text, so
    // they can't be tested the same way.
    int verified = 0;
    int emailVerified = 0;
    std::optional<std::string> kycVerified;
    int mobileVerified = 0;
    // JsonAny leaves the kind of the JSON value open instead of fixing it as text.
    std::optional<JsonAny> refercode;
    double cashBonus = 0;
    double totalBalance = 0;
    double winningBalance = 0;
    double depositBalance = 0;
    std::optional<JsonAny> fcmToken;
    std::optional<JsonAny> fcmDevice;
    bool firsttime = false;
    double totalCoins = 0;
    int profilePhotoIndex = 0;
    int backdropIndex = 0;
    int TwoPlayer_Win = 0;
    int FourPlayer_Win = 0;

    template <class V>
    void Visit(V& v) {
        v("_id", _id);
        v("mobileNumber", mobileNumber);
        v("username", username);
        v("status", status);
        v("type", type);
        v("verified", verified);
        v("emailVerified", emailVerified);
        v("kycVerified", kycVerified);
        v("mobileVerified", mobileVerified);
        v("refercode", refercode);
        v("cashBonus", cashBonus);
        v("totalBalance", totalBalance);
        v("winningBalance", winningBalance);
        v("depositBalance", depositBalance);
        v("fcmToken", fcmToken);
        v("fcmDevice", fcmDevice);
        v("firsttime", firsttime);
        v("totalCoins", totalCoins);
        v("profilePhotoIndex", profilePhotoIndex);
        v("backdropIndex", backdropIndex);
        v("TwoPlayer_Win", TwoPlayer_Win);
        v("FourPlayer_Win", FourPlayer_Win);
    }

    friend bool operator==(const UserData&, const UserData&) = default;
};

}  // namespace zt
