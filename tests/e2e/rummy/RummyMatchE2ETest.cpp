// End to end, a paid Rummy match by each mode: a development server of its own (accounts open with an empty
// wallet, short rounds by a turn limit) and two headless bots (the real zentaro program with --bot) that each add
// ₹50 through the store, queue through the lobby for a paid Points, 101 Pool, 201 Pool (only with ZT_E2E_LONG: it
// takes minutes) or Deals contest and play it to the end of the match. Both tables must agree on every round
// (winner, round score, each seat's match score) and on the match's winner by the mode's rule; each bot's wallet page
// and transactions page must agree with the server's wallet and ledger, the wallet must move by exactly the match's
// ledger rows, and those must be the mode's: one entry from each and the prize to the winner, or in Points the entry
// held and settled by the deal's points. The money table is printed for the record.
#include <gtest/gtest.h>

#include <algorithm>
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

constexpr int kDeposit = 50;  // a store offer, and at least the entry of each paid contest played

struct ModeCase {
    const char* name;
    const char* gameMode;  // the contest's
    const char* wireMode;  // the deal's
    double entry;          // the contest's bet: Points holds 80 points' worth
    double pointValue;     // Points only
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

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

std::string Figure(double rupees) {
    std::ostringstream text;
    text << rupees;
    return text.str();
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
    if (std::string(mode.name) == "Pool201" && Env("ZT_E2E_LONG").empty()) {
        GTEST_SKIP() << "a 201 pool takes several minutes: set ZT_E2E_LONG to play it";
    }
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
            t.value("gameType", "") == "2 Player" && t.value("bet", 0.0) == mode.entry && t.value("isActive", false)) {
            contest = t.value("_id", "");
            prize = t.value("wonCoin", 0.0);
        }
    }
    ASSERT_FALSE(contest.empty()) << "no paid " << mode.gameMode << " contest of " << mode.entry;

    std::vector<Bot> seats;
    for (int i = 0; i < 2; ++i) {
        BotSettings settings;
        settings.timeScale = "8";
        settings.extraArgs = {"--verbose"};
        settings.environment = {"ZT_BOT_WALLET=deposit=" + std::to_string(kDeposit), "SDL_VIDEODRIVER=dummy",
                                "SDL_AUDIODRIVER=dummy"};
        settings.shotsName = std::string(mode.name) + std::to_string(i);
        seats.push_back(StartBot(binary, contest, zt::test::UniquePhone('7'), work.Path() / ("bot" + std::to_string(i)),
                                 url, "123456", settings));
        ASSERT_TRUE(seats.back().process);
    }
    for (const Bot& seat : seats) {
        if (!seat.process->Wait(std::chrono::seconds(840))) {
            seat.process->Stop();
            ADD_FAILURE() << "a bot did not finish:\n" << Tail(seat.log);
        }
    }

    // Each bot's report: its table's under "game", its money readings under "wallet".
    std::vector<json> reports;
    std::vector<json> wallets;
    for (const Bot& seat : seats) {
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
    const std::string wire = mode.wireMode;
    if (wire == "pool101" || wire == "pool201") {
        // The loser's pool score reached the limit; the winner stayed under it.
        const int limit = wire == "pool101" ? 101 : 201;
        EXPECT_GE(finalScores[loser], limit) << reports[0]["match"].dump();
        EXPECT_LT(finalScores[winner], limit) << reports[0]["match"].dump();
    } else if (wire == "points") {
        // One deal, its score the winner's.
        EXPECT_EQ(rounds.size(), 1U);
        EXPECT_EQ(finalScores[loser], 0);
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

    // The money. Every mode: the pages agree with the server, and each wallet moved by exactly the match's ledger
    // rows (one entry from each). Pools and Deals: the contest's prize to the winner. Points: the loser gets back
    // what its deal's points (times the point value, at most the entry) left of the entry, the winner its entry and
    // the prize its table showed.
    const bool points = wire == "points";
    const long long entry = Paise(mode.entry);
    const long long paid = std::min(Paise(rounds.back().value("roundScore", 0) * mode.pointValue), entry);
    std::cout << "money (" << mode.gameMode << ", entry " << mode.entry << ", "
              << (points ? std::string{"settled by points"} : "prize " + Figure(prize)) << "):\n";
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
        std::cout << "  bot " << i << (won ? " (winner)" : " (loser)") << ": wallet " << before << " -> " << after
                  << "; ledger rows of the match:\n";
        std::map<std::string, std::vector<long long>> rows;  // by type
        long long moved = 0;
        for (const json& row : wallet["afterGame"]["serverLedger"]) {
            // The ledger after the match: the deposit before it, and what the match moved.
            const std::string type = row.value("transactionType", "");
            if (type == "deposit") continue;
            const long long amount = Paise(row.value("amount", 0.0));
            std::cout << "    " << type << " " << row.value("amount", 0.0) << " " << row.value("title", "") << " ("
                      << row.value("status", "") << ")\n";
            rows[type].push_back(amount);
            moved += type == "fee" || type == "withdrawal" ? -amount : amount;
        }
        EXPECT_EQ(Paise(after) - Paise(before), moved) << "the wallet moved by its ledger rows";
        EXPECT_EQ(rows.size(), points || won ? 2U : 1U) << "no other kinds of rows";
        EXPECT_EQ(rows["fee"], std::vector<long long>{entry});
        if (points && won) {
            const long long shown = Paise(reports[i].value("prize", -1.0));
            EXPECT_EQ(rows["prize"], std::vector<long long>{entry + shown});
            EXPECT_LE(shown, paid);
            EXPECT_TRUE(rows["refund"].empty());
        } else if (points) {
            EXPECT_EQ(rows["refund"], std::vector<long long>{entry - paid});
            EXPECT_TRUE(rows["prize"].empty());
        } else {
            EXPECT_EQ(rows["prize"], won ? std::vector<long long>{Paise(prize)} : std::vector<long long>{});
            EXPECT_TRUE(rows["refund"].empty());
        }
    }
    curl_global_cleanup();
}

INSTANTIATE_TEST_SUITE_P(Modes, RummyMatchEndToEnd,
                         ::testing::Values(ModeCase{"Points", "Points", "points", 40, 0.5},
                                           ModeCase{"Pool101", "101 Pool", "pool101", 50, 0},
                                           ModeCase{"Pool201", "201 Pool", "pool201", 50, 0},
                                           ModeCase{"Deals", "Deals", "deals", 50, 0}),
                         [](const auto& info) { return std::string{info.param.name}; });

}  // namespace
}  // namespace zt::rummy_e2e
