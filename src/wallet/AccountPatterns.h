#pragma once
// The checks and masks of payment accounts: bank account numbers, IFSC codes and UPI addresses as the add-account
// sheets accept them, and how an account reads in a list cell. Plain functions; no window needed.
#include <string>
#include <string_view>

namespace zt::AccountPatterns {

// 9 to 18 digits.
[[nodiscard]] bool IsBankAccountNumber(std::string_view text);
// Four letters, a 0, six letters or digits: "ABCD0123456".
[[nodiscard]] bool IsIfsc(std::string_view text);
// 2 to 256 of letters, digits, ".", "-", "_", then "@" and 2 to 64 letters: "rahul.k@okaxis".
[[nodiscard]] bool IsUpiAddress(std::string_view text);

// Every character at an even position before the first "@" becomes "X"; without "@" the address is unchanged.
[[nodiscard]] std::string MaskUPIId(const std::string& address);
// The last four characters; the text itself when it has four or fewer; empty for empty.
[[nodiscard]] std::string GetLastFourDigits(const std::string& accountNumber);

}  // namespace zt::AccountPatterns
