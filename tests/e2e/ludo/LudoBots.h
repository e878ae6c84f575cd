#pragma once
// What the end-to-end Ludo tests share: the bot program of the build under test, free contests on a development
// server, starting headless bots with their own data folders and reports, and reading what they printed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "UniquePhone.h"

extern char** environ;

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

// Runs a program with an argument vector (no shell) and returns what it printed.
inline std::string Capture(const std::vector<std::string>& argv) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string out;
    if (rc == 0) {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(pipeFds[0]);
    return out;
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

struct Bot {
    pid_t pid = -1;
    fs::path report;
    fs::path log;
};

// Starts `zentaro --bot` for seat `seat` on `server` (REST and Socket.IO); `extra` are more flags (--screenshot).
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
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<std::string> env = {"ZT_BOT_OTP=123456", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("ZT_BOT_OTP=", 0) != 0) env.push_back(entry);
    }
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, bot.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&bot.pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) bot.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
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
    std::vector<int> status(bots.size(), -1);
    size_t running = bots.size();
    while (running > 0 && std::chrono::steady_clock::now() < deadline) {
        for (size_t i = 0; i < bots.size(); ++i) {
            if (status[i] != -1) continue;
            int s = 0;
            if (waitpid(bots[i].pid, &s, WNOHANG) == bots[i].pid) {
                status[i] = s;
                --running;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (size_t i = 0; i < bots.size(); ++i) {
        if (status[i] != -1) continue;
        kill(bots[i].pid, SIGKILL);
        waitpid(bots[i].pid, nullptr, 0);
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
