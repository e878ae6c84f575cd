/*
 * Each constant is the part of a request address that follows the base address kept by
 * APIServices, which joins the two as plain text. That base ends in a slash, so no path here
 * starts with one; a leading slash would double it. A few paths end in a slash, so that a last
 * segment can be appended directly.
 */
#pragma once
// The REST paths the client requests, relative to the server's base address. Case-sensitive and sent exactly as
// written, including the server's own spellings ("transcationSettings") and the "&" in "user/createFunds&Pay".
namespace zt::APIEndpoints {

inline constexpr const char* serverReachability = "";
inline constexpr const char* verifyToken = "user/verifytoken";
inline constexpr const char* sentOtp = "user/sendOtp";
inline constexpr const char* loginAndSignup = "user/signup";
inline constexpr const char* userProfile = "user/profile";
inline constexpr const char* editProfile = "user/editProfile";
inline constexpr const char* playerProfile = "user/playerProfile";
inline constexpr const char* getTransactions = "user/transactions";
inline constexpr const char* generateAadharOTP = "user/generateAadharOTP";
inline constexpr const char* verifyAadharOTP = "user/verifyAadharOTP";
inline constexpr const char* verifyPAN = "user/verifyPAN";
inline constexpr const char* getContestsTable = "user/allTables";
inline constexpr const char* getOnlinePlayers = "OnlinePlayers/getAllPlayers";
inline constexpr const char* leaderboard = "user/leaderboard";
inline constexpr const char* userWallet = "wallet/userWallet";
inline constexpr const char* requestDeposit = "user/requestDeposit";
// The closing slash is part of the value: appending 42 gives "user/checkTransaction/42", and
// without it the text would run together as "checkTransaction42".
inline constexpr const char* checkTransaction = "user/checkTransaction/";
inline constexpr const char* getFunAccounts = "user/getFundAccount";
// An "&" is an ordinary character in the path part of an address. Percent-encoding it as "%26"
// would change the text that is sent.
inline constexpr const char* addBankAccount = "user/createFunds&Pay";
inline constexpr const char* requestWithdrawal = "user/requestWithdrawalManual";
// Differs from getMatches in its whole segment ("getGame" against "games"), so one cannot be
// derived from the other.
inline constexpr const char* getMatch = "user/getGame/";
inline constexpr const char* getMatches = "user/games/";
inline constexpr const char* getUser = "user/userProfiles/";
inline constexpr const char* getCoins = "user/shopPlans";
inline constexpr const char* submitKYC = "user/submitKyc";
inline constexpr const char* getBanner = "user/banners";
inline constexpr const char* deleteAccount = "user/deleteAccount";
inline constexpr const char* logout = "user/logout";
inline constexpr const char* downloadAPK = "downloads";
inline constexpr const char* paymentSettings = "transcationSettings";

}  // namespace zt::APIEndpoints
