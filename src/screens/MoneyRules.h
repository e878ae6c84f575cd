#pragma once
// The money decisions of the screens, free of views so that tests read them as tables: whether a contest's entry
// is covered by the wallet, whether a deposit amount or a withdrawal may go ahead. Each check answers a verdict
// with the text the screen shows (in an alert or under the field, as the verdict says); the views only show it.
// Amounts the user enters are whole rupees: the deposit and withdrawal routes take an integer. Pure functions.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/TableData.h"
#include "core/models/WalletData.h"

namespace zt::screens {

// What the wallet must hold for an entry: 80 points for a Rummy Points contest, otherwise the entry fee.
[[nodiscard]] double RequiredAmount(const TableData& contest);
enum class EntryVerdict { Allowed, ShortOfMoney, BalanceUnknown, NotAGame };
// Either balance on its own must cover the entry (never their sum). No wallet: the balance is unknown.
[[nodiscard]] EntryVerdict CheckEntry(const TableData& contest, const std::optional<WalletData>& wallet);

// Reads a whole number the way the amount fields do: surrounding white space and one leading sign allowed,
// nothing else; out of the 32-bit range does not read.
[[nodiscard]] std::optional<int32_t> ParseWholeRupees(std::string_view text);

// Where a verdict's message goes.
enum class Shown { Nowhere, Alert, Field };

struct DepositVerdict {
    enum class Kind { Allowed, NotANumber, NotWhole, BelowMinimum };
    Kind kind = Kind::NotANumber;
    int amount = 0;  // the rupees to deposit when allowed
    std::string message;
    [[nodiscard]] bool Allowed() const { return kind == Kind::Allowed; }
};
// The store's custom amount against the smallest offer. A decimal amount is refused with the reason (the order
// takes whole rupees), so "250.5" never turns into 2505 or 250; "250.00" is 250.
[[nodiscard]] DepositVerdict CheckDepositAmount(std::string_view text, int minimum);

struct WithdrawalForm {
    std::string kycState;  // the user's kycVerified
    size_t accounts = 0;   // registered accounts listed
    bool accountChosen = false;
    std::string amountText;  // as typed
    WalletData wallet;       // winningBalance and minimumWithdraw are read
};
struct WithdrawVerdict {
    enum class Kind {
        Allowed,
        KycPending,
        KycMissing,
        NoAccount,
        NoSelection,
        NoAmount,
        NotWhole,
        NotEnough,
        BelowMinimum
    };
    Kind kind = Kind::NoAmount;
    int amount = 0;  // the rupees to withdraw when allowed
    std::string message;
    Shown shown = Shown::Nowhere;
    [[nodiscard]] bool Allowed() const { return kind == Kind::Allowed; }
};
// The withdrawal page's checks in their order: verification, an account, a selection, the amount, the balance
// (before the minimum).
[[nodiscard]] WithdrawVerdict CheckWithdrawal(const WithdrawalForm& form);

}  // namespace zt::screens
