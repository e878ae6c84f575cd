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

#include "LudoBots.h"

namespace {

using namespace zt::e2e;
namespace fs = std::filesystem;
using nlohmann::json;

// Takes one game from contest lookup to verdict: each seat gets its own bot process in a shared
// work folder, the bots run until they exit or the limit passes, and their report files are then
// compared. A missing server address or program skips the test, while a server without a fitting
// free contest fails it. The test cases below differ only in mode and number of seats.
void PlayWholeGame(const std::string& mode, int players) {
    if (ServerUrl().empty()) GTEST_SKIP() << "ZT_TEST_SERVER_URL is not set: no development server to play on";
    if (BotBinary().empty()) GTEST_SKIP() << "no zentaro program: build src/app or set ZT_BIN_DIR to a build folder";
    const std::string gameType = players == 4 ? "4 Player" : "2 Player";
    const std::string contest = FreeContest(ServerUrl(), mode, gameType);
    ASSERT_FALSE(contest.empty()) << "the development server has no free " << mode << " " << gameType << " contest";

    // The process id keeps runs going on at the same time in separate folders; a two-bot Classic
    // game gets "zt-e2e-ludo-Classic2-" plus the id.
    const fs::path work =
        fs::temp_directory_path() / ("zt-e2e-ludo-" + mode + std::to_string(players) + "-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    std::vector<Bot> bots;
    for (int seat = 0; seat < players; ++seat) bots.push_back(StartBot(work, seat, contest, ServerUrl()));
    for (const Bot& bot : bots) ASSERT_GT(bot.pid, 0) << "the bot could not be started";

    WaitForBots(bots, std::chrono::seconds(kGameLimitSeconds));
    // A fatal assertion inside a helper ends only that helper, so recorded failures are looked up
    // here. Returning now also leaves the work folder in place.
    if (::testing::Test::HasFailure()) return;
    const std::vector<json> reports = ReadReports(bots);
    // Past this check the list is taken to be filled, which front() below needs.
    if (::testing::Test::HasFailure()) return;
    ExpectAgreement(reports, players);
    const json& first = reports.front();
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
