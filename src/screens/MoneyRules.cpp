/*
 * Turns typed amounts and wallet balances into verdicts without touching a view. A whole-number
 * parser does the reading, and a decimal reader in front of it reports a fraction separately, so a
 * check can tell "250.5" from text that is no number. Each check returns at its first failure, so
 * the order of the tests decides which message the user sees.
 */
#include "screens/MoneyRules.h"

#include "core/Extentions.h"
#include "platform/json/JsonNode.h"

namespace zt::screens {

namespace {

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

// "250.5" and "250.00": digits, one point, digits. The whole part when every decimal is 0; `fraction` tells
// whether the amount had a fraction at all. Anything else does not read.
std::optional<int32_t> ParseDecimalRupees(std::string_view text, bool& fraction) {
    fraction = false;
    text = Trim(text);
    size_t point = text.find('.');
    if (point == std::string_view::npos) return ParseWholeRupees(text);
    std::string_view decimals = text.substr(point + 1);
    // A second point lands in the decimals and fails here, so "1.2.3" does not read; neither does
    // "250." with nothing after the point.
    if (decimals.empty() || decimals.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::string_view whole = text.substr(0, point);
    // A bare sign or nothing before the point counts as 0, so ".5" reads as 0 with `fraction` set
    // and the user is told about whole rupees, not about a bad number.
    auto value = whole.empty() || whole == "-" || whole == "+" ? std::optional<int32_t>(0) : ParseWholeRupees(whole);
    if (!value) return std::nullopt;
    fraction = decimals.find_first_not_of('0') != std::string_view::npos;
    return value;
}

WithdrawVerdict Verdict(WithdrawVerdict::Kind kind, std::string message, Shown shown) {
    return {.kind = kind, .amount = 0, .message = std::move(message), .shown = shown};
}

}  // namespace

// A points contest with a point value of 0.5 needs 40, whatever its `bet` says.
double RequiredAmount(const TableData& contest) {
    if (json::EqualsIgnoringCase(contest.game.value_or(""), "rummy") &&
        json::EqualsIgnoringCase(contest.gameMode.value_or(""), "points"))
        return contest.pointValue * 80;
    return contest.bet;
}

EntryVerdict CheckEntry(const TableData& contest, const std::optional<WalletData>& wallet) {
    const std::string game = contest.game.value_or("");
    if (!json::EqualsIgnoringCase(game, "ludo") && !json::EqualsIgnoringCase(game, "rummy"))
        return EntryVerdict::NotAGame;
    if (!wallet) return EntryVerdict::BalanceUnknown;
    const double need = RequiredAmount(contest);
    // An entry of 100 with 60 in each balance is short of money, although the two add up to 120.
    if (wallet->depositBalance >= need || wallet->winningBalance >= need) return EntryVerdict::Allowed;
    return EntryVerdict::ShortOfMoney;
}

std::optional<int32_t> ParseWholeRupees(std::string_view text) {
    std::string_view body = Trim(text);
    if (body.empty()) return std::nullopt;
    bool negative = false;
    if (body[0] == '+' || body[0] == '-') {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    // Twelve digits at most keep the 64-bit sum below from overflowing. Leading zeros count
    // towards the twelve.
    if (body.empty() || body.size() > 12) return std::nullopt;
    int64_t value = 0;
    for (char c : body) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    // Tested after the sign is applied, because the negative side reaches one further:
    // "-2147483648" reads and "2147483648" does not.
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(value);
}

DepositVerdict CheckDepositAmount(std::string_view text, int minimum) {
    bool fraction = false;
    auto amount = ParseDecimalRupees(text, fraction);
    if (!amount) return {DepositVerdict::Kind::NotANumber, 0, "Enter Valid Amount"};
    // Comes before the minimum, so "50.5" against a minimum of 100 is answered with the
    // whole-rupee message.
    if (fraction) return {DepositVerdict::Kind::NotWhole, 0, "Enter Valid Amount: deposits are in whole rupees"};
    if (*amount < minimum)
        return {DepositVerdict::Kind::BelowMinimum, 0, "Minimum Deposit ₹" + std::to_string(minimum)};
    return {DepositVerdict::Kind::Allowed, *amount, ""};
}

WithdrawVerdict CheckWithdrawal(const WithdrawalForm& form) {
    using K = WithdrawVerdict::Kind;
    const std::string& kyc = form.kycState;
    if (json::EqualsIgnoringCase(kyc, "pending"))
        return Verdict(K::KycPending, "Your KYC is not Verified yet.\nPlease wait for sometime.", Shown::Alert);
    // Whatever is neither "pending" nor "approved" ends here, an empty state included.
    if (!json::EqualsIgnoringCase(kyc, "approved"))
        return Verdict(K::KycMissing, "Please Verify KYC First", Shown::Alert);
    if (form.accounts == 0) return Verdict(K::NoAccount, "Please Add Withdrawal Account.", Shown::Alert);
    if (!form.accountChosen) return Verdict(K::NoSelection, "Please Select Withdrawal Account", Shown::Alert);
    bool fraction = false;
    // Text that does not read becomes 0 and leaves `fraction` false, so it gets the same answer as
    // an empty field: enter an amount.
    int amount = ParseDecimalRupees(form.amountText, fraction).value_or(0);
    if (fraction)
        return Verdict(K::NotWhole, "Withdrawals are in whole rupees: enter an amount without paise", Shown::Field);
    if (amount <= 0) return Verdict(K::NoAmount, "Please Enter Amount to withdraw", Shown::Field);
    // With 50 to withdraw and a minimum of 100, asking for 70 reports the balance and asking for
    // 40 reports the minimum.
    if (form.wallet.winningBalance < amount)
        return Verdict(K::NotEnough, "You do not have enough withdrawable balance.", Shown::Field);
    if (form.wallet.minimumWithdraw > amount)
        return Verdict(
            K::BelowMinimum,
            "You can not withdraw less than " + Extentions::ToTwoDecimalString(form.wallet.minimumWithdraw, false),
            Shown::Field);
    return {.kind = K::Allowed, .amount = amount, .message = "", .shown = Shown::Nowhere};
}

}  // namespace zt::screens
