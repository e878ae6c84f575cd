#pragma once
// What the end-to-end Ludo tests share: the bot program of the build under test, free contests on a development
// server, starting headless bots with their own data folders and reports, and reading what they printed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "UniquePhone.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace zt::e2e {

namespace fs = std::filesystem;
using nlohmann::json;

inline constexpr double kTimeScale = 8.0;
inline constexpr int kGameLimitSeconds = 600;

inline std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The shared development server of the test run (ZT_TEST_SERVER_URL), without a trailing slash.
inline std::string ServerUrl() {
    std::string url = Env("ZT_TEST_SERVER_URL");
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// The bot program: ZT_LUDO_BOT_BIN when set, else `zentaro` of the build under test ($ZT_BIN_DIR/src/app/zentaro,
// or this build's own); empty when there is none.
inline std::string BotBinary() {
    const std::string chosen = Env("ZT_LUDO_BOT_BIN");
    if (!chosen.empty()) return chosen;
    const std::string binDir = Env("ZT_BIN_DIR");
    for (const fs::path& dir : {fs::path(binDir), fs::path(ZT_OWN_BUILD_DIR)}) {
        if (!dir.empty() && fs::exists(dir / "src/app/zentaro")) return (dir / "src/app/zentaro").string();
    }
    return {};
}

// Runs a program with an argument vector (no shell) and returns what it printed (stdout and stderr); empty when
// it cannot start. A program still running after `limit` is stopped.
inline std::string Capture(const std::vector<std::string>& argv,
                           std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    const zt::test::TempFolder folder("zt-e2e-capture");
    zt::test::ChildOptions options;
    options.output = zt::test::ChildOptions::Output::File;
    options.outputFile = folder / "out";
    std::string error;
    const std::unique_ptr<zt::test::ChildProcess> child = zt::test::ChildProcess::Start(argv, options, &error);
    if (!child) return {};
    if (!child->Wait(limit)) child->Stop();
    std::ifstream in(options.outputFile);
    std::stringstream out;
    out << in.rdbuf();
    return out.str();
}

inline json GetJson(const std::string& server, const std::string& path, const std::string& token = "") {
    std::vector<std::string> argv = {"curl", "-s", "--max-time", "20"};
    if (!token.empty()) {
        argv.push_back("-H");
        argv.push_back("Authorization: Bearer " + token);
    }
    argv.push_back(server + "/" + path);
    return json::parse(Capture(argv), nullptr, false);
}

inline json PostJson(const std::string& server, const std::string& path, const std::string& body) {
    return json::parse(Capture({"curl", "-s", "--max-time", "20", "-H", "Content-Type: application/json", "-d", body,
                                server + "/" + path}),
                       nullptr, false);
}

// A ten-digit phone number that no other test running now uses (the Ludo games keep the leading 7).
inline std::string FreshPhone(int /*seat*/) {
    return zt::test::UniquePhone('7');
}

// The free contest of this mode and size.
inline std::string FreeContest(const std::string& server, const std::string& mode, const std::string& gameType) {
    const std::string phone = FreshPhone(9);
    PostJson(server, "user/sendOtp", json{{"mobileNumber", phone}}.dump());
    const json login = PostJson(server, "user/signup", "{\"mobileNumber\":\"" + phone + "\",\"otp\":123456}");
    if (!login.is_object() || !login.contains("data")) return {};
    const std::string token = login["data"].value("accessToken", "");
    const json tables = GetJson(server, "user/allTables", token);
    if (!tables.is_object() || !tables.contains("data") || !tables["data"].is_array()) return {};
    for (const json& t : tables["data"]) {
        if (t.value("game", "") == "Ludo" && t.value("gameMode", "") == mode && t.value("gameType", "") == gameType &&
            t.value("bet", 1.0) == 0.0 && t.value("isActive", false)) {
            return t.value("_id", "");
        }
    }
    return {};
}

// A started bot: its process (stopped and reaped when the last copy goes), its id (-1 when it could not start),
// and where its report and its output go.
struct Bot {
    std::shared_ptr<zt::test::ChildProcess> process;
    pid_t pid = -1;
    fs::path report;
    fs::path log;
};

// Starts `zentaro --bot` for seat `seat` on `server` (REST and Socket.IO); `extra` are more flags (--screenshot).
// The bot gets the test's code and none of the ZT_BOT_* settings of the shell the tests run from.
inline Bot StartBot(const fs::path& work, int seat, const std::string& contest, const std::string& server,
                    const std::vector<std::string>& extra = {}) {
    Bot bot;
    const fs::path data = work / ("bot" + std::to_string(seat));
    fs::create_directories(data);
    bot.report = work / ("report" + std::to_string(seat) + ".json");
    bot.log = work / ("bot" + std::to_string(seat) + ".log");
    std::vector<std::string> argv = {BotBinary(),
                                     "--bot",
                                     "--contest",
                                     contest,
                                     "--phone",
                                     FreshPhone(seat),
                                     "--data-dir",
                                     data.string(),
                                     "--report",
                                     bot.report.string(),
                                     "--headless",
                                     "--time-scale",
                                     std::to_string(kTimeScale),
                                     "--server",
                                     server,
                                     "--probe",
                                     server + "/",
                                     "--verbose"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    zt::test::ChildOptions options;
    options.output = zt::test::ChildOptions::Output::File;
    options.outputFile = bot.log;
    options.environment = {"ZT_BOT_OTP=123456", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    std::string error;
    bot.process = zt::test::ChildProcess::Start(argv, options, &error);
    if (bot.process) {
        bot.pid = bot.process->Pid();
    } else {
        ADD_FAILURE() << error;
    }
    return bot;
}

inline std::string Tail(const fs::path& file, size_t bytes = 3000) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.size() > bytes ? all.substr(all.size() - bytes) : all;
}

// Waits up to `limit` for every bot to exit; a bot still running then is killed and reported with its log's end.
inline void WaitForBots(const std::vector<Bot>& bots, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto running = [&bots] {
        int count = 0;
        for (const Bot& bot : bots) count += bot.process && bot.process->Running();
        return count;
    };
    while (running() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (size_t i = 0; i < bots.size(); ++i) {
        if (!bots[i].process || !bots[i].process->Running()) continue;
        bots[i].process->Kill();
        ADD_FAILURE() << "bot " << i << " did not finish in time; its log ends:\n" << Tail(bots[i].log);
    }
}

// Every bot's report; a failure for one that is missing, unreadable or says the bot failed.
inline std::vector<json> ReadReports(const std::vector<Bot>& bots) {
    std::vector<json> reports;
    for (size_t i = 0; i < bots.size(); ++i) {
        std::ifstream in(bots[i].report);
        json report = in ? json::parse(in, nullptr, false) : json();
        if (!report.is_object() || report.contains("error")) {
            ADD_FAILURE() << "bot " << i << " wrote no usable report: " << report.dump() << "\n" << Tail(bots[i].log);
            return {};
        }
        reports.push_back(std::move(report));
    }
    return reports;
}

// Every report agrees with the first on the match, the winner list and every token of every player.
inline void ExpectAgreement(const std::vector<json>& reports, int players) {
    ASSERT_FALSE(reports.empty());
    const json& first = reports.front();
    ASSERT_EQ(first["players"].size(), static_cast<size_t>(players)) << first.dump();
    ASSERT_FALSE(first["winners"].empty()) << "the game-over screen showed no winner: " << first.dump();
    for (size_t i = 1; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i]["matchId"], first["matchId"]);
        EXPECT_EQ(reports[i]["winners"], first["winners"]) << "bot " << i << " shows another winner list";
        for (auto it = first["players"].begin(); it != first["players"].end(); ++it) {
            ASSERT_TRUE(reports[i]["players"].contains(it.key())) << "bot " << i << " has no player " << it.key();
            EXPECT_EQ(reports[i]["players"][it.key()], it.value())
                << "bot " << i << " disagrees on player " << it.key() << "\nfirst: " << first.dump() << "\nbot " << i
                << ": " << reports[i].dump();
        }
    }
}

}  // namespace zt::e2e
