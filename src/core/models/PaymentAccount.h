#pragma once
// A registered withdrawal account: a bank account or a UPI address.
// The key "__v" (the store's document version) is the member `_v`: names with two leading underscores are
// reserved in C++.

#include <optional>
#include <string>

#include "core/models/BankAccount.h"
#include "core/models/Vpa.h"
#include "platform/json/JsonTypes.h"

namespace zt {

struct PaymentAccount {
    std::optional<BankAccount> bankAccount;
    std::optional<Vpa> vpa;
    std::optional<std::string> _id;
    std::optional<std::string> userId;
    std::optional<std::string> fundAccountId;
    std::optional<std::string> entity;
    std::optional<std::string> contactId;
    std::optional<std::string> accountType;
    bool active = false;
    int _v = 0;

    template <class V>
    void Visit(V& v) {
        v("bankAccount", bankAccount);
        v("vpa", vpa);
        v("_id", _id);
        v("userId", userId);
        v("fundAccountId", fundAccountId);
        v("entity", entity);
        v("contactId", contactId);
        v("accountType", accountType);
        v("active", active);
        v("__v", _v);
    }

    friend bool operator==(const PaymentAccount&, const PaymentAccount&) = default;
};

}  // namespace zt
