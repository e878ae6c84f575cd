/*
 * Tests account text by length and character class alone and shortens accounts for display. The
 * tests accept or refuse the text exactly as given, without trimming spaces, and nothing here asks
 * whether an account exists.
 */
#include "wallet/AccountPatterns.h"

namespace zt::AccountPatterns {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// ASCII letters of either case, whatever the locale, so "abcd0123456" passes IsIfsc as well.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool IsBankAccountNumber(std::string_view text) {
    if (text.size() < 9 || text.size() > 18) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

bool IsIfsc(std::string_view text) {
    if (text.size() != 11) return false;
    for (size_t i = 0; i < 4; ++i)
        if (!IsLetter(text[i])) return false;
    if (text[4] != '0') return false;
    for (size_t i = 5; i < 11; ++i)
        if (!IsLetter(text[i]) && !IsDigit(text[i])) return false;
    return true;
}

bool IsUpiAddress(std::string_view text) {
    // The split is at the first "@". A second one lands in the handle, where the letters-only loop
    // refuses it.
    size_t at = text.find('@');
    if (at == std::string_view::npos) return false;
    std::string_view user = text.substr(0, at), handle = text.substr(at + 1);
    if (user.size() < 2 || user.size() > 256 || handle.size() < 2 || handle.size() > 64) return false;
    for (char c : user)
        if (!IsLetter(c) && !IsDigit(c) && c != '.' && c != '-' && c != '_') return false;
    for (char c : handle)
        if (!IsLetter(c)) return false;
    return true;
}

// "rahul.k@okaxis" becomes "XaXuX.X@okaxis": positions 0, 2, 4 and 6 are replaced, the handle
// stays readable.
std::string MaskUPIId(const std::string& address) {
    size_t at = address.find('@');
    if (at == std::string::npos) return address;
    std::string masked = address;
    for (size_t i = 0; i < at; i += 2) masked[i] = 'X';
    return masked;
}

std::string GetLastFourDigits(const std::string& accountNumber) {
    if (accountNumber.size() <= 4) return accountNumber;
    return accountNumber.substr(accountNumber.size() - 4);
}

}  // namespace zt::AccountPatterns
