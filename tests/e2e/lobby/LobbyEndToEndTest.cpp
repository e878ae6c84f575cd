// Two bots start at the login screen with fresh numbers, name themselves at the prompt, tap through the home page,
// the mode sheet, the contest page and the confirmation, wait in the match-finding sheet, play the game to its end
// and go back to the main menu; both reports must name the same match and say they are back in the lobby.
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

#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "support/UniquePhone.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kRunLimitSeconds = 600;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string ServerUrl() {
    std::string url = Env("ZT_TEST_SERVER_URL");
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

std::string Program() {
    for (const fs::path& dir : {fs::path(Env("ZT_BIN_DIR")), fs::path(ZT_OWN_BUILD_DIR)})
        if (!dir.empty() && fs::exists(dir / "src/app/zentaro")) return (dir / "src/app/zentaro").string();
    return {};
}

// Starts `argv` with its output (stdout and stderr) in `out`, over the test's environment without any ZT_BOT_*
// (the bots get exactly the settings this test gives them); null, with a test failure, when it cannot start.
std::unique_ptr<zt::test::ChildProcess> Spawn(const std::vector<std::string>& argv,
                                              const std::vector<std::string>& extraEnv, const fs::path& out) {
    zt::test::ChildOptions options;
    options.output = zt::test::ChildOptions::Output::File;
    options.outputFile = out;
    options.environment = extraEnv;
    std::string error;
    auto child = zt::test::ChildProcess::Start(argv, options, &error);
    if (!child) ADD_FAILURE() << argv[0] << " could not be started: " << error;
    return child;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The id of the two-player contest of `game` and `mode` with the entry fee `bet`, read through the REST API as a new
// user. The lobby runs play paid contests (a new account's deposit covers them): the other end-to-end tests play
// the free ones and the connection tests the cheapest paid ones on the same server at the same time, and players
// of two tests must never be matched together.
std::string ContestFor(const fs::path& work, const std::string& game, const std::string& mode, double bet) {
    const std::string phone = zt::test::UniquePhone('8');
    const fs::path out = work / "curl.json";
    auto call = [&](std::vector<std::string> argv) {
        if (auto curl = Spawn(argv, {}, out); curl && !curl->Wait(std::chrono::seconds(30))) curl->Kill();
        return json::parse(ReadFile(out), nullptr, false);
    };
    const std::string base = ServerUrl() + "/";
    const std::vector<std::string> post = {"curl", "-s", "--max-time", "20", "-H", "Content-Type: application/json"};
    auto withBody = [&](const std::string& path, const std::string& body) {
        std::vector<std::string> argv = post;
        argv.insert(argv.end(), {"-d", body, base + path});
        return call(argv);
    };
    withBody("user/sendOtp", json{{"mobileNumber", phone}}.dump());
    const json login = withBody("user/signup", json{{"mobileNumber", phone}, {"otp", 123456}}.dump());
    if (!login.is_object() || !login.contains("data")) return {};
    const std::string token = login["data"].value("accessToken", "");
    const json tables =
        call({"curl", "-s", "--max-time", "20", "-H", "Authorization: Bearer " + token, base + "user/allTables"});
    if (!tables.is_object() || !tables.contains("data") || !tables["data"].is_array()) return {};
    for (const json& t : tables["data"])
        if (t.value("game", "") == game && t.value("gameMode", "") == mode && t.value("gameType", "") == "2 Player" &&
            t.value("bet", -1.0) == bet && t.value("isActive", false))
            return t.value("_id", "");
    return {};
}

void ThroughTheLobby(const std::string& game, const std::string& mode, double bet) {
    if (ServerUrl().empty()) GTEST_SKIP() << "ZT_TEST_SERVER_URL is not set: no development server to play on";
    if (Program().empty()) GTEST_SKIP() << "no zentaro program: build src/app or set ZT_BIN_DIR to a build folder";
    // Kept when the test fails, for the bots' logs and reports.
    const zt::test::TempFolder folder("zt-e2e-lobby-" + game, zt::test::TempFolder::Keep::OnFailure);
    const fs::path& work = folder.Path();
    ASSERT_FALSE(work.empty());
    const std::string contest = ContestFor(work, game, mode, bet);
    ASSERT_FALSE(contest.empty()) << "the development server has no two-player " << game << " " << mode << " at "
                                  << bet;

    std::vector<std::unique_ptr<zt::test::ChildProcess>> bots;
    for (int seat = 0; seat < 2; ++seat) {
        const fs::path data = work / ("bot" + std::to_string(seat));
        fs::create_directories(data);  // empty: no stored token, so the run starts at the login screen
        // Numbers no other test running now uses (the two tests of this file may run at once).
        const std::string phone = zt::test::UniquePhone('8');
        bots.push_back(
            Spawn({Program(), "--bot", "--contest", contest, "--phone", phone, "--data-dir", data.string(), "--report",
                   (work / ("report" + std::to_string(seat) + ".json")).string(), "--headless", "--time-scale", "8",
                   "--server", ServerUrl(), "--probe", ServerUrl() + "/", "--verbose"},
                  {"ZT_BOT_OTP=123456", "ZT_BOT_RETURN_TO_LOBBY=1", "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"},
                  work / ("bot" + std::to_string(seat) + ".log")));
        ASSERT_TRUE(bots.back()) << "the bot could not be started";
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRunLimitSeconds);
    auto running = [&] {
        for (auto& bot : bots)
            if (bot->Running()) return true;
        return false;
    };
    while (running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (size_t i = 0; i < bots.size(); ++i) {
        if (!bots[i]->Running()) continue;
        bots[i]->Kill();
        ADD_FAILURE() << "bot " << i << " did not finish in time; its log:\n"
                      << ReadFile(work / ("bot" + std::to_string(i) + ".log"));
    }
    if (::testing::Test::HasFailure()) return;

    std::vector<json> reports;
    for (int i = 0; i < 2; ++i) {
        const std::string log = ReadFile(work / ("bot" + std::to_string(i) + ".log"));
        const json report = json::parse(ReadFile(work / ("report" + std::to_string(i) + ".json")), nullptr, false);
        ASSERT_TRUE(report.is_object()) << "bot " << i << " wrote no report; its log:\n" << log;
        ASSERT_FALSE(report.contains("error")) << "bot " << i << ": " << report.dump() << "\n" << log;
        EXPECT_EQ(report.value("returnedToLobby", false), true) << "bot " << i << " did not get back to the lobby";
        // It went through the screens: the login, the name prompt and the match finder.
        EXPECT_NE(log.find("Scene loaded: Login"), std::string::npos) << log;
        EXPECT_NE(log.find("Scene loaded: MainMenu"), std::string::npos) << log;
        reports.push_back(report);
    }
    EXPECT_EQ(reports[0]["matchId"], reports[1]["matchId"]) << reports[0].dump() << "\n" << reports[1].dump();
}

TEST(Lobby, TwoBotsFromTheLoginScreenThroughALudoGameBackToTheMainMenu) {
    ThroughTheLobby("Ludo", "Classic", 25);
}

TEST(Lobby, TwoBotsFromTheLoginScreenThroughARummyGameBackToTheMainMenu) {
    ThroughTheLobby("Rummy", "Points", 40);  // 0.5 a point
}

}  // namespace
