#pragma once
// What the Rummy end-to-end games share: the development server's REST calls, a headless bot (the real zentaro
// program with --bot, run as a ChildProcess: it inherits no ZT_BOT_* of the shell) started on a contest, waiting
// for the bots with a deadline, their reports read, and the check that both tables' reports agree on the final
// hands, piles, scores and winner.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/UniquePhone.h"

namespace zt::rummy_e2e {

namespace fs = std::filesystem;
using nlohmann::json;

inline std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

inline size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// One blocking request; the answer's body, or nothing.
inline std::optional<json> Request(const std::string& url, const std::string& body, const std::string& token) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return std::nullopt;
    std::string answer;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    if (!token.empty()) headers = curl_slist_append(headers, ("Authorization: Bearer " + token).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    if (!body.empty()) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) return std::nullopt;
    json parsed = json::parse(answer, nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

struct Bot {
    std::shared_ptr<zt::test::ChildProcess> process;  // none when the bot could not start
    fs::path report;
    fs::path log;
};

// How a bot is started beyond its contest, account and server.
struct BotSettings {
    std::string timeScale = "4";
    std::vector<std::string> extraArgs;
    // NAME=value entries besides ZT_BOT_OTP (the child inherits no other ZT_BOT_* of the test's shell).
    std::vector<std::string> environment;
    // The folder under ZT_E2E_SHOTS_DIR for its frames; the bot's own folder's name when empty.
    std::string shotsName;
};

// A headless bot playing `contest` as `phone`, its data, report and log (stdout and stderr) in `dir`.
inline Bot StartBot(const std::string& binary, const std::string& contest, const std::string& phone,
                    const fs::path& dir, const std::string& server, const std::string& otp,
                    const BotSettings& settings = {}) {
    Bot bot;
    fs::create_directories(dir / "data");
    bot.report = dir / "report.json";
    bot.log = dir / "bot.log";
    std::vector<std::string> args{binary,
                                  "--bot",
                                  "--contest",
                                  contest,
                                  "--phone",
                                  phone,
                                  "--data-dir",
                                  (dir / "data").string(),
                                  "--report",
                                  bot.report.string(),
                                  "--headless",
                                  "--time-scale",
                                  settings.timeScale,
                                  "--server",
                                  server,
                                  "--probe",
                                  server + "/"};
    args.insert(args.end(), settings.extraArgs.begin(), settings.extraArgs.end());
    // ZT_E2E_SHOTS_DIR keeps each bot's frames (the round end among them) for a person to look over.
    if (const char* shots = std::getenv("ZT_E2E_SHOTS_DIR"); shots != nullptr && *shots != '\0') {
        args.push_back("--screenshot");
        args.push_back(
            (fs::path(shots) / (settings.shotsName.empty() ? dir.filename().string() : settings.shotsName)).string());
    }
    zt::test::ChildOptions options;
    options.output = zt::test::ChildOptions::Output::File;
    options.outputFile = bot.log;
    options.environment = settings.environment;
    options.environment.push_back("ZT_BOT_OTP=" + otp);
    std::string error;
    bot.process = zt::test::ChildProcess::Start(args, options, &error);
    EXPECT_TRUE(bot.process) << "the bot could not be started: " << error;
    return bot;
}

inline std::multiset<std::string> CardsOf(const json& report, const std::string& playerId) {
    std::multiset<std::string> cards;
    for (const json& hand : report.value("hands", json::array())) {
        if (hand.value("playerId", "") != playerId) continue;
        for (const json& card : hand.value("cards", json::array())) cards.insert(card.get<std::string>());
    }
    return cards;
}

inline std::string Text(const std::multiset<std::string>& cards) {
    std::string text;
    for (const std::string& card : cards) text += card + " ";
    return text;
}

// The development server's address from ZT_TEST_SERVER_URL, without a trailing slash; "" when unset.
inline std::string ServerUrl() {
    std::string url = Env("ZT_TEST_SERVER_URL");
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// The zentaro program under ZT_BIN_DIR; "" when there is none.
inline std::string BotBinary() {
    const std::string binDir = Env("ZT_BIN_DIR");
    const std::string binary = binDir + "/src/app/zentaro";
    return !binDir.empty() && std::filesystem::exists(binary) ? binary : std::string{};
}

inline std::string Otp() {
    return Env("ZT_TEST_OTP").empty() ? "123456" : Env("ZT_TEST_OTP");
}

// A free two-player Rummy contest (of `mode`, or the first of any), read with an account of `phone`; "" (with a
// test failure) when there is none. Tests that share a server at the same time each take a mode of their own, or
// matchmaking would seat one test's bot with another's.
inline std::string FreeRummyContest(const std::string& server, const std::string& phone, const std::string& mode = "") {
    const std::string otp = Otp();
    EXPECT_TRUE(Request(server + "/user/sendOtp", json{{"mobileNumber", phone}}.dump(), ""));
    const auto login =
        Request(server + "/user/signup", json{{"mobileNumber", phone}, {"otp", std::stoi(otp)}}.dump(), "");
    EXPECT_TRUE(login && login->value("success", false)) << (login ? login->dump() : "no answer");
    if (!login || !login->contains("data") || !(*login)["data"].is_object()) return {};
    const std::string token = (*login)["data"].value("accessToken", "");
    const auto tables = Request(server + "/user/allTables", "", token);
    EXPECT_TRUE(tables && tables->contains("data")) << (tables ? tables->dump() : "no answer");
    if (!tables || !tables->contains("data") || !(*tables)["data"].is_array()) return {};
    for (const json& table : (*tables)["data"]) {
        if (table.value("game", "") == "Rummy" && table.value("gameType", "") == "2 Player" &&
            table.value("isActive", false) && table.value("bet", 1.0) == 0.0 &&
            (mode.empty() || table.value("gameMode", "") == mode)) {
            return table.value("_id", "");
        }
    }
    ADD_FAILURE() << "no free two-player Rummy contest";
    return {};
}

// Waits for every bot to exit, at most `limit` in all; a bot still running then is ended.
inline void WaitForBots(const std::vector<Bot>& bots, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (const Bot& bot : bots) {
        if (!bot.process) continue;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (!bot.process->Wait(std::max(left, std::chrono::milliseconds(0)))) bot.process->Stop();
    }
}

// Each bot's report (a test failure, with the end of its log, for a bot that wrote none).
inline std::vector<json> ReadReports(const std::vector<Bot>& bots) {
    std::vector<json> reports;
    for (const Bot& bot : bots) {
        std::ifstream in(bot.report);
        std::stringstream log;
        log << std::ifstream(bot.log).rdbuf();
        const std::string logText = log.str();
        if (!in.good()) {
            ADD_FAILURE() << "no report from the bot; the end of its log:\n"
                          << logText.substr(logText.size() > 4000 ? logText.size() - 4000 : 0);
            return {};
        }
        reports.push_back(json::parse(in, nullptr, false));
        if (reports.back().is_discarded()) {
            ADD_FAILURE() << "the report is no JSON: " << bot.report;
            return {};
        }
    }
    return reports;
}

// Both tables ended the same round: the same hands, piles, end, scores and winner.
inline void ExpectAgreement(const json& a, const json& b) {
    EXPECT_EQ(a.value("reason", ""), "round_end");
    EXPECT_EQ(b.value("reason", ""), "round_end");
    EXPECT_EQ(a.value("matchId", ""), b.value("matchId", ""));
    const std::string idA = a.value("localPlayer", "");
    const std::string idB = b.value("localPlayer", "");
    ASSERT_FALSE(idA.empty());
    ASSERT_NE(idA, idB);
    for (const std::string& player : {idA, idB}) {
        const auto seenByA = CardsOf(a, player);
        const auto seenByB = CardsOf(b, player);
        EXPECT_TRUE(seenByA.size() == 13U || seenByA.size() == 14U) << Text(seenByA);
        EXPECT_EQ(seenByA, seenByB) << player << ": " << Text(seenByA) << "| " << Text(seenByB);
    }
    // The declared card lies on both finish piles, so both round ends lay out and score the same hands.
    EXPECT_EQ(a["finishPile"], b["finishPile"]);
    EXPECT_EQ(a["discardPile"], b["discardPile"]);
    EXPECT_EQ(a.value("endReason", "a"), b.value("endReason", "b"));
    EXPECT_EQ(a.value("totalScore", -1), b.value("totalScore", -2));
    EXPECT_GE(a.value("totalScore", -1), 0);
    for (const json& handA : a.value("hands", json::array())) {
        for (const json& handB : b.value("hands", json::array())) {
            if (handA.value("playerId", "a") != handB.value("playerId", "b")) continue;
            EXPECT_EQ(handA.value("deadwood", -1), handB.value("deadwood", -2)) << handA.value("playerId", "");
            EXPECT_EQ(handA.value("score", -1), handB.value("score", -2)) << handA.value("playerId", "");
        }
    }
    EXPECT_EQ(a.value("stockCount", -1), b.value("stockCount", -2));
    // Both tables name the same winner from the match's record.
    EXPECT_EQ(a["winner"], b["winner"]);
}

}  // namespace zt::rummy_e2e
