// Whole Ludo games against the development server: two and four headless bots play one game of each mode to the
// game-over screen, and every bot's report must agree on every token of every player and on the winner list.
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

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double kTimeScale = 8.0;
constexpr int kGameLimitSeconds = 600;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string ServerUrl() {
    std::string url = Env("ZT_TEST_SERVER_URL");
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// The bot program: ZT_LUDO_BOT_BIN when set, else `zentaro` of the build under test ($ZT_BIN_DIR/src/app/zentaro,
// or this build's own); empty when there is none.
std::string BotBinary() {
    const std::string chosen = Env("ZT_LUDO_BOT_BIN");
    if (!chosen.empty()) return chosen;
    const std::string binDir = Env("ZT_BIN_DIR");
    for (const fs::path& dir : {fs::path(binDir), fs::path(ZT_OWN_BUILD_DIR)}) {
        if (!dir.empty() && fs::exists(dir / "src/app/zentaro")) return (dir / "src/app/zentaro").string();
    }
    return {};
}

// Runs a program with an argument vector (no shell) and returns what it printed.
std::string Capture(const std::vector<std::string>& argv) {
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

json GetJson(const std::string& path, const std::string& token = "") {
    std::vector<std::string> argv = {"curl", "-s", "--max-time", "20"};
    if (!token.empty()) {
        argv.push_back("-H");
        argv.push_back("Authorization: Bearer " + token);
    }
    argv.push_back(ServerUrl() + "/" + path);
    return json::parse(Capture(argv), nullptr, false);
}

json PostJson(const std::string& path, const std::string& body) {
    return json::parse(Capture({"curl", "-s", "--max-time", "20", "-H", "Content-Type: application/json", "-d", body,
                                ServerUrl() + "/" + path}),
                       nullptr, false);
}

// A ten-digit phone number no earlier run has used.
std::string FreshPhone(int seat) {
    static long long counter = 0;
    const long long stamp =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const long long number = (stamp * 10 + (counter++ % 10)) * 7 + seat + getpid();
    std::string digits = std::to_string(number % 1000000000LL);
    while (digits.size() < 9) digits = "0" + digits;
    return "7" + digits;
}

// The free contest of this mode and size.
std::string FreeContest(const std::string& mode, const std::string& gameType) {
    const std::string phone = FreshPhone(9);
    PostJson("user/sendOtp", json{{"mobileNumber", phone}}.dump());
    const json login = PostJson("user/signup", "{\"mobileNumber\":\"" + phone + "\",\"otp\":123456}");
    if (!login.is_object() || !login.contains("data")) return {};
    const std::string token = login["data"].value("accessToken", "");
    const json tables = GetJson("user/allTables", token);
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

Bot StartBot(const fs::path& work, int seat, const std::string& contest) {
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
                                     ServerUrl(),
                                     "--probe",
                                     ServerUrl() + "/",
                                     "--verbose"};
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

std::string Tail(const fs::path& file, size_t bytes = 3000) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.size() > bytes ? all.substr(all.size() - bytes) : all;
}

void PlayWholeGame(const std::string& mode, int players) {
    if (ServerUrl().empty()) GTEST_SKIP() << "ZT_TEST_SERVER_URL is not set: no development server to play on";
    if (BotBinary().empty()) GTEST_SKIP() << "no zentaro program: build src/app or set ZT_BIN_DIR to a build folder";
    const std::string gameType = players == 4 ? "4 Player" : "2 Player";
    const std::string contest = FreeContest(mode, gameType);
    ASSERT_FALSE(contest.empty()) << "the development server has no free " << mode << " " << gameType << " contest";

    const fs::path work =
        fs::temp_directory_path() / ("zt-e2e-ludo-" + mode + std::to_string(players) + "-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    std::vector<Bot> bots;
    for (int seat = 0; seat < players; ++seat) bots.push_back(StartBot(work, seat, contest));
    for (const Bot& bot : bots) ASSERT_GT(bot.pid, 0) << "the bot could not be started";

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kGameLimitSeconds);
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
    if (::testing::Test::HasFailure()) return;

    std::vector<json> reports;
    for (size_t i = 0; i < bots.size(); ++i) {
        std::ifstream in(bots[i].report);
        ASSERT_TRUE(in) << "bot " << i << " wrote no report; its log ends:\n" << Tail(bots[i].log);
        json report = json::parse(in, nullptr, false);
        ASSERT_TRUE(report.is_object()) << "bot " << i << " wrote an unreadable report";
        ASSERT_FALSE(report.contains("error")) << "bot " << i << ": " << report.dump() << "\n" << Tail(bots[i].log);
        reports.push_back(report);
    }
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
    std::printf("%s %d players: winners %s\n", mode.c_str(), players, first["winners"].dump().c_str());
    fs::remove_all(work);
}

TEST(LudoGame, ClassicTwoBots) {
    PlayWholeGame("Classic", 2);
}
TEST(LudoGame, ClassicFourBots) {
    PlayWholeGame("Classic", 4);
}
TEST(LudoGame, TurboTwoBots) {
    PlayWholeGame("Turbo", 2);
}
TEST(LudoGame, TurboFourBots) {
    PlayWholeGame("Turbo", 4);
}
TEST(LudoGame, TimerTwoBots) {
    PlayWholeGame("Timer", 2);
}
TEST(LudoGame, TimerFourBots) {
    PlayWholeGame("Timer", 4);
}

}  // namespace
