// End to end, a paid Rummy match of several rounds: a development server of its own (accounts open with an empty
// wallet, short rounds by a turn limit) and two headless bots (the real zentaro program with --bot) that each add
// ₹50 through the store, queue through the lobby for a paid 101 Pool or Deals contest and play it to the end of
// the match. Both tables must agree on every round (winner, round score, each seat's match score) and on the
// match's winner by the mode's rule; each bot's wallet page and transactions page must agree with the server's
// wallet and ledger, which holds one entry fee per player and one prize, for the winner, and nothing else for the
// match. The money table is printed for the record.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "RummyBots.h"
#include "support/ChildProcess.h"
#include "support/NodeProcess.h"
#include "support/TempFolder.h"
#include "support/UniquePhone.h"

namespace zt::rummy_e2e {
namespace {

constexpr int kDeposit = 50;  // a store offer, and the entry of the paid contest

struct ModeCase {
    const char* name;
    const char* gameMode;  // the contest's
    const char* wireMode;  // the deal's
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Tail(const fs::path& file) {
    const std::string all = ReadAll(file);
    return all.size() > 4000 ? all.substr(all.size() - 4000) : all;
}

std::string Login(const std::string& server, const std::string& phone) {
    Request(server + "/user/sendOtp", json{{"mobileNumber", phone}}.dump(), "");
    const auto login = Request(server + "/user/signup", json{{"mobileNumber", phone}, {"otp", 123456}}.dump(), "");
    if (!login || !login->contains("data") || !(*login)["data"].is_object()) return {};
    return (*login)["data"].value("accessToken", "");
}

long long Paise(double rupees) {
    return std::llround(rupees * 100);
}

// The wallet page against the server's wallet, and the transactions page against the server's ledger.
void ExpectPagesAgree(const json& reading, const std::string& when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(reading.is_object() && reading.contains("serverWallet")) << reading.dump();
    const json& server = reading["serverWallet"];
    const std::string total = reading["walletPage"].value("TotalBalance", "");
    EXPECT_NE(total.find(std::to_string(Paise(server.value("totalBalance", -1.0)) / 100)), std::string::npos)
        << total << " / " << server.dump();
    json shown = json::array();
    for (const json& entry : reading["serverLedger"]) {
        if (entry.value("amount", 0.0) != 0) shown.push_back(entry);
    }
    const json& rows = reading["transactionsPage"];
    ASSERT_EQ(rows.size(), shown.size()) << rows.dump() << "\n" << shown.dump();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].value("title", ""), shown[i].value("title", "")) << i;
        const std::string amount = rows[i].value("amount", "");
        char figure[32];
        std::snprintf(figure, sizeof figure, "%.2f", shown[i].value("amount", 0.0));
        EXPECT_NE(amount.find(figure), std::string::npos) << i << ": " << amount;
        const std::string type = shown[i].value("transactionType", "");
        const bool out = type == "fee" || type == "withdrawal";
        EXPECT_EQ(amount.rfind(out ? "-" : "+", 0), 0U) << i << ": " << amount << " (" << type << ")";
    }
}

class RummyMatchEndToEnd : public ::testing::TestWithParam<ModeCase> {};

TEST_P(RummyMatchEndToEnd, TwoBotsPlayAPaidMatchThroughTheLobbyAndAgreeOnEveryRoundAndTheMoney) {
    const ModeCase& mode = GetParam();
    if (const std::string missing = zt::test::NodeProcess::MissingPrerequisite(); !missing.empty())
        GTEST_SKIP() << missing;
    const std::string binary = BotBinary();
    if (binary.empty()) GTEST_SKIP() << "no zentaro program at $ZT_BIN_DIR/src/app/zentaro";
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Kept, with the server's and the bots' logs, when the test fails.
    zt::test::TempFolder work{"zt-e2e-rummy-match", zt::test::TempFolder::Keep::OnFailure};
    const fs::path ready = work.Path() / "url";
    std::string error;
    zt::test::ChildOptions serverOptions;
    serverOptions.output = zt::test::ChildOptions::Output::File;
    serverOptions.outputFile = work.Path() / "devserver.log";
    const std::vector<std::string> serverArgs{"node",
                                              std::string(ZT_SOURCE_DIR) + "/devserver/src/main.js",
                                              "--host",
                                              "127.0.0.1",
                                              "--port",
                                              "0",
                                              "--db",
                                              ":memory:",
                                              "--fixed-otp",
                                              "123456",
                                              "--ready-file",
                                              ready.string(),
                                              "--welcome-deposit",
                                              "0",
                                              "--bot-fill-after",
                                              "3600",
                                              "--rummy-turn-limit",
                                              "24",
                                              "--otp-per-address-per-hour",
                                              "1000000",
                                              "--otp-per-number-per-15-minutes",
                                              "1000000"};
    auto server = zt::test::ChildProcess::Start(serverArgs, serverOptions, &error);
    ASSERT_TRUE(server) << error;
    std::string url;
    for (int i = 0; i < 100 && url.empty(); ++i) {
        url = ReadAll(ready);
        if (url.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    while (!url.empty() && url.back() == '/') url.pop_back();
    ASSERT_FALSE(url.empty());

    // The paid two-player contest of the mode.
    const std::string probe = Login(url, zt::test::UniquePhone('7'));
    const auto tables = Request(url + "/user/allTables", "", probe);
    ASSERT_TRUE(tables && tables->contains("data"));
    std::string contest;
    double prize = 0;
    for (const json& t : (*tables)["data"]) {
        if (t.value("game", "") == "Rummy" && t.value("gameMode", "") == mode.gameMode &&
            t.value("gameType", "") == "2 Player" && t.value("bet", 0.0) == kDeposit && t.value("isActive", false)) {
            contest = t.value("_id", "");
            prize = t.value("wonCoin", 0.0);
        }
    }
    ASSERT_FALSE(contest.empty()) << "no paid " << mode.gameMode << " contest of " << kDeposit;

    struct Seat {
        std::string phone;
        fs::path report, log;
        std::unique_ptr<zt::test::ChildProcess> process;
    };
    std::vector<Seat> seats(2);
    for (std::size_t i = 0; i < seats.size(); ++i) {
        Seat& seat = seats[i];
        seat.phone = zt::test::UniquePhone('7');
        const fs::path dir = work.Path() / ("bot" + std::to_string(i));
        fs::create_directories(dir / "data");
        seat.report = dir / "report.json";
        seat.log = dir / "bot.log";
        std::vector<std::string> argv{binary,       "--bot",
                                      "--contest",  contest,
                                      "--phone",    seat.phone,
                                      "--data-dir", (dir / "data").string(),
                                      "--report",   seat.report.string(),
                                      "--headless", "--time-scale",
                                      "8",          "--server",
                                      url,          "--probe",
                                      url + "/",    "--verbose"};
        if (const char* shots = std::getenv("ZT_E2E_SHOTS_DIR"); shots != nullptr && *shots != '\0') {
            argv.push_back("--screenshot");
            argv.push_back((fs::path(shots) / (std::string(mode.name) + std::to_string(i))).string());
        }
        zt::test::ChildOptions options;
        options.output = zt::test::ChildOptions::Output::File;
        options.outputFile = seat.log;
        options.environment = {"ZT_BOT_OTP=123456", "ZT_BOT_WALLET=deposit=" + std::to_string(kDeposit),
                               "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
        seat.process = zt::test::ChildProcess::Start(argv, options, &error);
        ASSERT_TRUE(seat.process) << error;
    }
    for (Seat& seat : seats) {
        if (!seat.process->Wait(std::chrono::seconds(840))) {
            seat.process->Stop();
            ADD_FAILURE() << "a bot did not finish:\n" << Tail(seat.log);
        }
    }

    // Each bot's report: its table's under "game", its money readings under "wallet".
    std::vector<json> reports;
    std::vector<json> wallets;
    for (const Seat& seat : seats) {
        json report = json::parse(ReadAll(seat.report), nullptr, false);
        ASSERT_TRUE(report.is_object() && report.contains("game") && report["game"].contains("match"))
            << report.dump().substr(0, 2000) << "\n"
            << Tail(seat.log);
        reports.push_back(report["game"]);
        wallets.push_back(report.value("wallet", json::object()));
    }

    // Both tables: the same match, round by round, and the same last round's cards.
    ExpectAgreement(reports[0], reports[1]);
    const json& rounds = reports[0]["match"]["rounds"];
    EXPECT_EQ(rounds, reports[1]["match"]["rounds"]);
    ASSERT_FALSE(rounds.empty());
    const std::string winner = reports[0]["winner"].is_string() ? reports[0].value("winner", "") : "";
    ASSERT_FALSE(winner.empty()) << reports[0].dump();
    const std::string loser = winner == reports[0].value("localPlayer", "") ? reports[1].value("localPlayer", "")
                                                                            : reports[0].value("localPlayer", "");
    std::map<std::string, int> finalScores;
    for (const json& s : reports[0]["match"]["matchScores"])
        finalScores[s.value("playerId", "")] = s.value("matchScore", -1);
    std::cout << mode.name << ": " << rounds.size() << " rounds\n";
    for (const json& r : rounds) std::cout << "  round " << r.dump() << "\n";
    if (std::string(mode.wireMode) == "pool101") {
        // The loser's pool score reached the limit; the winner stayed under it.
        EXPECT_GE(finalScores[loser], 101) << reports[0]["match"].dump();
        EXPECT_LT(finalScores[winner], 101) << reports[0]["match"].dump();
    } else {
        // Two deals at least (a tie adds a decider); the higher match score wins.
        EXPECT_GE(rounds.size(), 2U);
        EXPECT_GT(finalScores[winner], finalScores[loser]) << reports[0]["match"].dump();
    }
    // Each round's scores add up to the match scores.
    std::map<std::string, int> sums;
    for (const json& r : rounds) {
        for (const json& s : r["scores"]) sums[s.value("playerId", "")] += s.value("roundScore", 0);
    }
    EXPECT_EQ(sums[winner], finalScores[winner]);
    EXPECT_EQ(sums[loser], finalScores[loser]);

    // The money: the pages agree with the server; one fee from each, one prize to the winner.
    std::cout << "money (" << mode.gameMode << ", entry " << kDeposit << ", prize " << prize << "):\n";
    for (std::size_t i = 0; i < seats.size(); ++i) {
        SCOPED_TRACE("bot " + std::to_string(i));
        const json& wallet = wallets[i];
        ASSERT_TRUE(wallet.is_object() && !wallet.contains("error")) << wallet.dump() << "\n" << Tail(seats[i].log);
        ExpectPagesAgree(wallet["beforeGame"], "before the match");
        ExpectPagesAgree(wallet["afterGame"], "after the match");
        const bool won = reports[i].value("localPlayer", "") == winner;
        const double before = wallet["beforeGame"]["serverWallet"].value("totalBalance", -1.0);
        const double after = wallet["afterGame"]["serverWallet"].value("totalBalance", -1.0);
        EXPECT_EQ(Paise(before), Paise(kDeposit));
        EXPECT_EQ(Paise(after), won ? Paise(prize) : 0);
        int fees = 0;
        int prizes = 0;
        std::cout << "  bot " << i << (won ? " (winner)" : " (loser)") << ": wallet " << before << " -> " << after
                  << "; ledger rows of the match:\n";
        for (const json& entry : wallet["afterGame"]["serverLedger"]) {
            // The ledger after the match: the deposit before it, and what the match moved.
            if (entry.value("transactionType", "") == "deposit") continue;
            const std::string type = entry.value("transactionType", "");
            std::cout << "    " << type << " " << entry.value("amount", 0.0) << " " << entry.value("title", "") << " ("
                      << entry.value("status", "") << ")\n";
            if (type == "fee") {
                ++fees;
                EXPECT_EQ(Paise(entry.value("amount", 0.0)), Paise(kDeposit));
            } else if (type == "prize") {
                ++prizes;
                EXPECT_EQ(Paise(entry.value("amount", 0.0)), Paise(prize));
            } else {
                ADD_FAILURE() << "an entry of the match that is neither fee nor prize: " << entry.dump();
            }
        }
        EXPECT_EQ(fees, 1);
        EXPECT_EQ(prizes, won ? 1 : 0);
    }
    curl_global_cleanup();
}

INSTANTIATE_TEST_SUITE_P(Modes, RummyMatchEndToEnd,
                         ::testing::Values(ModeCase{"Pool101", "101 Pool", "pool101"},
                                           ModeCase{"Deals", "Deals", "deals"}),
                         [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
}  // namespace zt::rummy_e2e
