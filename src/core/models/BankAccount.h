/*
 * Keeps the account's fields as optionals, so an absent value stays distinct from an empty one,
 * and names them to JSON visitors.
 */
#pragma once
// A bank account registered for withdrawals.

#include <optional>
#include <string>
#include <vector>

#include "platform/json/JsonTypes.h"

namespace zt {

struct BankAccount {
    std::optional<std::string> ifsc;
    std::optional<std::string> name;
    std::optional<std::vector<JsonAny>> notes;
    std::optional<std::string> account_number;

    // Passes fields by reference under their JSON keys; a new field must be added here too, or
    // visitors will not see it.
    template <class V>
    void Visit(V& v) {
        v("ifsc", ifsc);
        v("name", name);
        v("notes", notes);
        v("account_number", account_number);
    }

    friend bool operator==(const BankAccount&, const BankAccount&) = default;
};

}  // namespace zt
