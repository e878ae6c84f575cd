// Whole Ludo games against the development server: two and four headless bots play one game of each mode to the
// game-over screen, and every bot's report must agree on every token of every player and on the winner list. And a
// match whose other player never comes to the table: the bot that came is told it was called off.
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

// Plays one game and compares the reports. GTEST_SKIP and the ASSERT macros return from the
// enclosing void function, so in the callers nothing may follow this call that relies on it having
// succeeded. Pass 2 or 4 for players: any count other than 4 looks for a "2 Player" contest yet
// still starts that many bots.
void PlayWholeGame(const std::string& mode, int players) {
    if (ServerUrl().empty()) GTEST_SKIP() << "ZT_TEST_SERVER_URL is not set: no development server to play on";
    if (BotBinary().empty()) GTEST_SKIP() << "no zentaro program: build src/app or set ZT_BIN_DIR to a build folder";
    const std::string gameType = players == 4 ? "4 Player" : "2 Player";
    const std::string contest = FreeContest(ServerUrl(), mode, gameType);
    ASSERT_FALSE(contest.empty()) << "the development server has no free " << mode << " " << gameType << " contest";

    // Mode, player count and process id make the name, so cases and test processes running side by
    // side keep apart: Turbo with 4 players in process 1234 works in zt-e2e-ludo-Turbo4-1234.
    const fs::path work =
        fs::temp_directory_path() / ("zt-e2e-ludo-" + mode + std::to_string(players) + "-" + std::to_string(getpid()));
    // Process ids come round again, so a folder left by an earlier run could otherwise pass its
    // old reports off as this game's.
    fs::remove_all(work);
    fs::create_directories(work);
    std::vector<Bot> bots;
    // The whole table is started before the first pid is checked, since the contest needs all its
    // players to queue together.
    for (int seat = 0; seat < players; ++seat) bots.push_back(StartBot(work, seat, contest, ServerUrl()));
    for (const Bot& bot : bots) ASSERT_GT(bot.pid, 0) << "the bot could not be started";

    WaitForBots(bots, std::chrono::seconds(kGameLimitSeconds));
    // A fatal assertion inside a helper ends just that helper, so its failure has to be asked for
    // here before the reports are relied on.
    if (::testing::Test::HasFailure()) return;
    const std::vector<json> reports = ReadReports(bots);
    if (::testing::Test::HasFailure()) return;
    ExpectAgreement(reports, players);
    const json& first = reports.front();
    std::printf("%s %d players: winners %s\n", mode.c_str(), players, first["winners"].dump().c_str());
    // The early returns above do not get here, which leaves the folder on disk to look through.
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

TEST(LudoGame, AMatchWhoseOpponentNeverComesIsCalledOffAtTheTable) {
    if (ServerUrl().empty()) GTEST_SKIP() << "ZT_TEST_SERVER_URL is not set: no development server to play on";
    if (BotBinary().empty()) GTEST_SKIP() << "no zentaro program: build src/app or set ZT_BIN_DIR to a build folder";
    const std::string contest = FreeContest(ServerUrl(), "Classic", "2 Player");
    ASSERT_FALSE(contest.empty());
    const fs::path work = fs::temp_directory_path() / ("zt-e2e-ludo-absent-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);

    // The absent player queues first and leaves once matched; the bot that comes waits at the table.
    const fs::path ghostLog = work / "absent.log";
    pid_t ghost = -1;
    {
        // args holds bare pointers into these strings, so argv must stay alive and unchanged until
        // the spawn call returns.
        const std::vector<std::string> argv = {"node", ZT_ABSENT_PLAYER_SCRIPT, ServerUrl(), contest, FreshPhone(1)};
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, ghostLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // File actions run in the order they were added: descriptor 1 must already be the log when
        // 2 is made a copy of it, or error output would go to the test's own stdout.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // posix_spawnp finds node through PATH and returns an error number directly, with 0 for
        // success.
        ASSERT_EQ(posix_spawnp(&ghost, args[0], &actions, nullptr, args.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    // A head start for the absent player, so that it is in the queue before the bot arrives.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const std::vector<Bot> bots = {StartBot(work, 0, contest, ServerUrl())};
    ASSERT_GT(bots[0].pid, 0);
    WaitForBots(bots, std::chrono::seconds(240));
    int ghostStatus = 0;
    // Blocks until the script ends; its log is read after this, when nothing more is being written
    // to it.
    waitpid(ghost, &ghostStatus, 0);
    ASSERT_TRUE(WIFEXITED(ghostStatus) && WEXITSTATUS(ghostStatus) == 0) << Tail(ghostLog);
    // Parsing without exceptions: if the log is more than one JSON value, the result is a
    // discarded value, and the match id comparison at the end is passed over.
    const json matched = json::parse(Tail(ghostLog), nullptr, false);
    if (::testing::Test::HasFailure()) return;
    const std::vector<json> reports = ReadReports(bots);
    ASSERT_EQ(reports.size(), 1u);
    const json& report = reports.front();
    // The default is the failing answer, so a report without this key fails the test as well.
    EXPECT_EQ(report.value("calledOff", false), true) << report.dump() << "\n" << Tail(bots[0].log);
    EXPECT_EQ(report.value("returnedToLobby", false), true) << "the notice's one way on is the main menu";
    EXPECT_TRUE(report["winners"].empty()) << "a match never played has no winner: " << report.dump();
    if (matched.is_object()) EXPECT_EQ(report["matchId"], matched["matchId"]);
    fs::remove_all(work);
}

}  // namespace
