/*
 * Models a single wallet entry, used both as the whole payload of Transaction and as the element
 * of Transactions, so a changed key affects both answers. Visit passes the nested bonus along as
 * one member.
 */
#pragma once
// One wallet transaction (deposit, withdrawal, game entry or win).

#include <optional>
#include <string>

#include "core/models/BonusDetails.h"
#include "platform/json/JsonTypes.h"

namespace zt {

struct TransactionData {
    std::optional<std::string> _id;
    std::optional<std::string> userId;
    std::optional<std::string> merchantTransactionId;
    double amount = 0;
    // Kept as the server's text, not an enum, so a value this client doesn't know still fits.
    std::optional<std::string> status;
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> transactionType;
    std::optional<std::string> transactionInto;
    // Absent is different from present with two zeros; test it before reading the percentage or
    // amount.
    std::optional<BonusDetails> bonusDetails;
    std::optional<DateTime> createdAt;

    template <class V>
    void Visit(V& v) {
        v("_id", _id);
        v("userId", userId);
        v("merchantTransactionId", merchantTransactionId);
        v("amount", amount);
        v("status", status);
        v("title", title);
        v("description", description);
        v("transactionType", transactionType);
        v("transactionInto", transactionInto);
        v("bonusDetails", bonusDetails);
        v("createdAt", createdAt);
    }

    friend bool operator==(const TransactionData&, const TransactionData&) = default;
};

}  // namespace zt
