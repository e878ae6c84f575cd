// The wallet end to end: a development server that opens accounts with an empty wallet, and two headless bots (the
// real `zentaro --bot` of the build under test) that each verify their identity, add ₹50 through the store and the
// sandbox gateway, play one paid two-player Ludo game against each other, and withdraw their winnings. Each bot
// reports what its wallet page and transactions page showed and what the server's records said, before the game,
// after it and after the withdrawal; all of them must agree to the paisa, and the history must add up to the
// balance. The figures are printed for the record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/net/http/HttpClient.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace zt::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kDeposit = 50;
constexpr int kGameLimitSeconds = 900;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string BotBinary() {
    for (const fs::path& dir : {fs::path(Env("ZT_BIN_DIR")), fs::path(ZT_OWN_BUILD_DIR)})
        if (!dir.empty() && fs::exists(dir / "src/app/zentaro")) return (dir / "src/app/zentaro").string();
    return {};
}

// One request to the server through the client's own transport; the parsed answer (null on failure).
json Call(const std::string& url, HttpMethod method = HttpMethod::Get, const std::string& body = "",
          const std::string& token = "") {
    HttpClient http;
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.body = body;
    if (!body.empty()) request.headers.emplace_back("Content-Type", "application/json");
    if (!token.empty()) request.headers.emplace_back("Authorization", "Bearer " + token);
    auto transfer = http.Send(std::move(request));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!transfer->IsDone() && std::chrono::steady_clock::now() < deadline) {
        http.Poll();
        http.WaitForActivity(std::chrono::milliseconds(20));
    }
    return transfer->Answered() ? json::parse(transfer->Body(), nullptr, false) : json();
}

std::string Phone(int seat) {
    auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    long long n = (now.count() * 7 + seat * 131 + getpid()) % 1000000000LL;
    std::string digits = std::to_string(n);
    while (digits.size() < 9) digits = "0" + digits;
    return "6" + digits;
}

struct Bot {
    std::unique_ptr<ChildProcess> process;
    std::string error;  // why it could not start
    fs::path report, log;
    std::string phone;
};

Bot Start(const fs::path& work, int seat, const std::string& server, const std::string& contest) {
    Bot bot;
    bot.phone = Phone(seat);
    fs::path data = work / ("bot" + std::to_string(seat));
    fs::create_directories(data);
    bot.report = work / ("report" + std::to_string(seat) + ".json");
    bot.log = work / ("bot" + std::to_string(seat) + ".log");
    std::vector<std::string> argv = {BotBinary(),  "--bot",        "--contest",   contest,    "--phone",
                                     bot.phone,    "--data-dir",   data.string(), "--report", bot.report.string(),
                                     "--headless", "--time-scale", "8",           "--server", server,
                                     "--probe",    server,         "--verbose"};
    ChildOptions options;
    options.output = ChildOptions::Output::File;
    options.outputFile = bot.log;
    options.environment = {"ZT_BOT_OTP=123456", "ZT_BOT_WALLET=deposit=" + std::to_string(kDeposit),
                           "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    bot.process = ChildProcess::Start(argv, options, &bot.error);
    return bot;
}

std::string Tail(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    return all.size() > 4000 ? all.substr(all.size() - 4000) : all;
}

double RoundToPaisa(double rupees) {
    return std::round(rupees * 100) / 100;
}

// A balance as every page writes it: the rupee sign and two decimals ("₹600.00").
std::string Rupees(double rupees) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", RoundToPaisa(rupees));
    return std::string("₹") + buffer;
}

// What the transactions page shows for a ledger entry's amount.
std::string AmountText(const json& entry) {
    std::string type = entry.value("transactionType", "");
    char value[64];
    std::snprintf(value, sizeof value, "%.2f", entry.value("amount", 0.0));
    if (type == "game" || type == "prize" || type == "deposit" || type == "refund" || type == "bonus")
        return std::string("+ ") + value;
    if (type == "fee" || type == "withdrawal") return std::string("- ") + value;
    return value;
}

// The balance the history adds up to: money in (paid deposits, prizes, refunds, bonuses) less money out (fees and
// withdrawals, which leave the wallet when they are asked for).
double LedgerBalance(const json& ledger) {
    long long paise = 0;
    for (const json& entry : ledger) {
        std::string type = entry.value("transactionType", ""), status = entry.value("status", "");
        long long amount = std::llround(entry.value("amount", 0.0) * 100);
        if (type == "deposit" && status != "Success") continue;
        if (type == "fee" || type == "withdrawal")
            paise -= amount;
        else
            paise += amount;
    }
    return paise / 100.0;
}

// One reading of a bot: the client's pages against the server's records.
void CheckReading(const json& reading, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(reading.is_object() && reading.contains("serverWallet")) << reading.dump();
    const json& page = reading["walletPage"];
    const json& server = reading["serverWallet"];
    const std::pair<const char*, const char*> figures[] = {{"TotalBalance", "totalBalance"},
                                                           {"Deposits", "depositBalance"},
                                                           {"Winning", "winningBalance"},
                                                           {"Cashback", "cashBonus"},
                                                           {"Bonus", "bonus"}};
    for (auto [label, key] : figures) EXPECT_EQ(page.value(label, ""), Rupees(server.value(key, -1.0))) << label;
    json shownLedger = json::array();
    for (const json& entry : reading["serverLedger"])
        if (entry.value("amount", 0.0) != 0) shownLedger.push_back(entry);
    const json& rows = reading["transactionsPage"];
    ASSERT_EQ(rows.size(), shownLedger.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].value("title", ""), shownLedger[i].value("title", "")) << i;
        EXPECT_EQ(rows[i].value("amount", ""), AmountText(shownLedger[i])) << i;
        EXPECT_EQ(rows[i].value("status", ""), shownLedger[i].value("status", "")) << i;
    }
    EXPECT_DOUBLE_EQ(LedgerBalance(reading["serverLedger"]), RoundToPaisa(server.value("totalBalance", -1.0)));
}

void PrintReading(const std::string& who, const std::string& when, const json& reading) {
    std::cout << who << " " << when << ": wallet page " << reading["walletPage"].dump() << "\n    server "
              << reading["serverWallet"].dump() << "\n    transactions page " << reading["transactionsPage"].size()
              << " rows; server ledger " << reading["serverLedger"].size() << " entries\n";
}

TEST(WalletEndToEnd, DepositPlayAPaidLudoGameAndWithdrawAgreeToThePaisa) {
    if (BotBinary().empty()) GTEST_SKIP() << "no zentaro program: build src/app or set ZT_BIN_DIR";
    if (std::string missing = NodeMissing(); !missing.empty()) GTEST_SKIP() << missing;
    // The bots' logs, their reports and the server's log stay for a look when the test failed (or ZT_E2E_KEEP is
    // set).
    TempFolder work("zt-e2e-wallet", TempFolder::Keep::OnFailure);
    ASSERT_FALSE(work.Path().empty());
    ChildOptions serverOptions;
    serverOptions.output = ChildOptions::Output::File;
    serverOptions.outputFile = work / "devserver.log";
    std::string error;
    auto server = ChildProcess::Start({"node", SourcePath("devserver/src/main.js"), "--host", "127.0.0.1", "--port",
                                       "0", "--db", ":memory:", "--ready-file", (work / "url").string(), "--fixed-otp",
                                       "123456", "--welcome-deposit", "0", "--bot-fill-after", "3600"},
                                      serverOptions, &error);
    ASSERT_TRUE(server) << error;
    std::string url = WaitForReadyFile(*server, work / "url").value_or("");
    ASSERT_FALSE(url.empty()) << "the development server did not start:\n" << Tail(work / "devserver.log");

    // The paid two-player Turbo contest whose entry is the deposit.
    std::string probePhone = Phone(9);
    Call(url + "user/sendOtp", HttpMethod::Post, json{{"mobileNumber", probePhone}}.dump());
    json login =
        Call(url + "user/signup", HttpMethod::Post, "{\"mobileNumber\":\"" + probePhone + "\",\"otp\":123456}");
    ASSERT_TRUE(login.contains("data")) << login.dump();
    json tables = Call(url + "user/allTables", HttpMethod::Get, "", login["data"].value("accessToken", ""));
    std::string contest;
    double prize = 0;
    for (const json& t : tables["data"])
        if (t.value("game", "") == "Ludo" && t.value("gameMode", "") == "Turbo" &&
            t.value("gameType", "") == "2 Player" && t.value("bet", 0.0) == kDeposit && t.value("isActive", false)) {
            contest = t.value("_id", "");
            prize = t.value("wonCoin", 0.0);
        }
    ASSERT_FALSE(contest.empty());

    std::vector<Bot> bots;
    for (int seat : {0, 1}) bots.push_back(Start(work.Path(), seat, url, contest));
    for (const Bot& bot : bots) ASSERT_TRUE(bot.process) << bot.error;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kGameLimitSeconds);
    for (size_t i = 0; i < bots.size(); ++i) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!bots[i].process->Wait(std::max(left, std::chrono::milliseconds(0)))) {
            bots[i].process->Kill();
            ADD_FAILURE() << "bot " << i << " did not finish:\n" << Tail(bots[i].log);
        }
    }

    int winners = 0;
    for (size_t i = 0; i < bots.size(); ++i) {
        SCOPED_TRACE("bot " + std::to_string(i));
        std::ifstream in(bots[i].report);
        json report = json::parse(in, nullptr, false);
        ASSERT_TRUE(report.is_object() && report.contains("wallet")) << Tail(bots[i].log);
        const json& wallet = report["wallet"];
        ASSERT_FALSE(wallet.contains("error")) << wallet.value("error", "") << "\n" << Tail(bots[i].log);
        std::string who = "bot " + std::to_string(i);
        for (const char* when : {"beforeGame", "afterGame", "afterWithdrawal"}) {
            CheckReading(wallet[when], when);
            PrintReading(who, when, wallet[when]);
        }
        // Before the game: exactly the deposit, all of it in the deposit balance.
        EXPECT_EQ(wallet["beforeGame"]["serverWallet"].value("totalBalance", -1.0), kDeposit);
        EXPECT_EQ(wallet["beforeGame"]["serverWallet"].value("depositBalance", -1.0), kDeposit);
        // After the game the fee is gone; the winner holds the prize as winnings and then withdraws all of it.
        const json& after = wallet["afterGame"]["serverWallet"];
        EXPECT_EQ(after.value("depositBalance", -1.0), 0);
        double won = after.value("winningBalance", -1.0);
        EXPECT_TRUE(won == 0 || won == prize) << won;
        if (won == prize) {
            ++winners;
            const json& final = wallet["afterWithdrawal"];
            EXPECT_EQ(final["serverWallet"].value("winningBalance", -1.0), 0);
            ASSERT_FALSE(final["serverLedger"].empty());
            EXPECT_EQ(final["serverLedger"][0].value("transactionType", ""), "withdrawal");
            EXPECT_EQ(final["serverLedger"][0].value("amount", 0.0), prize);
        }
    }
    EXPECT_EQ(winners, 1);
    if (!HasFailure() && !Env("ZT_E2E_KEEP").empty()) {  // kept after a pass too, when asked
        fs::path kept = fs::temp_directory_path() / ("zt-e2e-wallet-kept-" + std::to_string(getpid()));
        std::error_code ec;
        fs::copy(work.Path(), kept, fs::copy_options::recursive, ec);
        std::cout << "kept " << kept.string() << "\n";
    }
}

}  // namespace
}  // namespace zt::test
