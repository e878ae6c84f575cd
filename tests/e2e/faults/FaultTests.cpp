// Ludo games with faults injected. Two headless bots play a Turbo game on a development server of this test's own;
// one of them reaches it through CutProxy. Its line is cut mid-game for 5 s, and in a second game for 20 s: both
// bots must finish the game and their reports agree on every token and on the winner list; the cut bot's report
// says how long its line was down and how long it took to catch up once it was back. In a third game the server is
// killed mid-game: both bots must tell the player that the connection was lost and go back to the main menu within
// 90 s. ZT_FAULT_SCREENSHOTS=DIR keeps the cut bot's frames (and the bots' in the third game) under DIR.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "CutProxy.h"
#include "LudoBots.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

using namespace zt::e2e;
using Clock = std::chrono::steady_clock;

constexpr auto kIntoTheGame = std::chrono::seconds(8);
constexpr auto kLostLimit = std::chrono::seconds(90);

struct DevServer {
    std::unique_ptr<zt::test::ChildProcess> process;
    std::string url;  // without the trailing slash
    int port = 0;
    fs::path log;

    // SIGKILL at once: the server's crash, mid-game.
    void Kill() {
        if (process) process->Kill();
    }
};

// Starts `node devserver/src/main.js` on a free loopback port with a fresh database in `work`.
void StartDevServer(const fs::path& work, DevServer& server) {
    server.log = work / "devserver.log";
    const fs::path ready = work / "url";
    zt::test::ChildOptions options;
    options.output = zt::test::ChildOptions::Output::File;
    options.outputFile = server.log;
    std::string error;
    server.process = zt::test::ChildProcess::Start(
        {"node", zt::test::SourcePath("devserver/src/main.js"), "--host", "127.0.0.1", "--port", "0", "--db",
         (work / "devserver.db").string(), "--ready-file", ready.string(), "--fixed-otp", "123456"},
        options, &error);
    ASSERT_TRUE(server.process) << "node could not be started: " << error;
    server.url = zt::test::WaitForReadyFile(*server.process, ready).value_or("");
    while (!server.url.empty() && server.url.back() == '/') server.url.pop_back();
    ASSERT_FALSE(server.url.empty()) << "the development server did not start:\n" << Tail(server.log);
    server.port = std::stoi(server.url.substr(server.url.rfind(':') + 1));
}

std::vector<std::string> ScreenshotFlags(const std::string& name) {
    const std::string dir = Env("ZT_FAULT_SCREENSHOTS");
    if (dir.empty()) return {};
    fs::create_directories(fs::path(dir) / name);
    return {"--screenshot", (fs::path(dir) / name).string()};
}

bool WaitForGame(const CutProxy& proxy) {
    const auto deadline = Clock::now() + std::chrono::seconds(180);
    while (Clock::now() < deadline && !proxy.GameSeen()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return proxy.GameSeen().has_value();
}

struct FaultGame {
    zt::test::TempFolder folder;  // kept when the game failed, for its logs
    fs::path work;
    DevServer server;
    std::string contest;

    explicit FaultGame(const std::string& name)
        : folder("zt-e2e-faults-" + name, zt::test::TempFolder::Keep::OnFailure), work(folder.Path()) {}
    ~FaultGame() { server.Kill(); }
    void Open() {
        ASSERT_FALSE(work.empty());
        StartDevServer(work, server);
        if (::testing::Test::HasFailure()) return;
        contest = FreeContest(server.url, "Turbo", "2 Player");
        ASSERT_FALSE(contest.empty()) << "the development server has no free Turbo two-player contest";
    }
};

bool Prerequisites() {
    if (BotBinary().empty()) return false;
    return !Capture({"node", "--version"}).empty();
}

void PlayWithACut(int cutSeconds) {
    if (!Prerequisites()) GTEST_SKIP() << "needs node and the zentaro program (ZT_BIN_DIR or this build)";
    FaultGame game("cut" + std::to_string(cutSeconds));
    game.Open();
    if (::testing::Test::HasFailure()) return;
    CutProxy proxy(game.server.port);
    ASSERT_GT(proxy.Port(), 0);
    const std::string proxied = "http://127.0.0.1:" + std::to_string(proxy.Port());
    std::vector<Bot> bots;
    bots.push_back(StartBot(game.work, 0, game.contest, proxied, ScreenshotFlags("cut" + std::to_string(cutSeconds))));
    bots.push_back(StartBot(game.work, 1, game.contest, game.server.url));
    for (const Bot& bot : bots) ASSERT_GT(bot.pid, 0) << "the bot could not be started";

    ASSERT_TRUE(WaitForGame(proxy)) << "the cut bot never joined its game:\n" << Tail(bots[0].log);
    std::this_thread::sleep_for(kIntoTheGame);
    proxy.Cut();
    std::this_thread::sleep_for(std::chrono::seconds(cutSeconds));
    proxy.Restore();

    WaitForBots(bots, std::chrono::seconds(kGameLimitSeconds));
    if (::testing::Test::HasFailure()) return;
    const std::vector<json> reports = ReadReports(bots);
    if (::testing::Test::HasFailure()) return;
    ExpectAgreement(reports, 2);
    for (const json& report : reports) EXPECT_FALSE(report.contains("connectionLost")) << report.dump();
    // The server's own board followed the game move for move: no verdict disagreed with it, no move was refused.
    const std::string serverLog = Tail(game.server.log, 1 << 24);
    EXPECT_EQ(serverLog.find("disagrees with this board"), std::string::npos) << Tail(game.server.log);
    EXPECT_EQ(serverLog.find("cannot move"), std::string::npos) << Tail(game.server.log);
    const json& outages = reports[0]["outages"];
    ASSERT_TRUE(outages.is_array() && !outages.empty()) << "the cut bot saw no outage: " << reports[0].dump();
    for (const json& outage : outages) {
        std::printf("cut of %d s: the bot's line was down %.2f s; it caught up %.3f s after it was back\n", cutSeconds,
                    outage.value("down", -1.0), outage.value("catchUp", -1.0));
    }
    std::printf("winners %s\n", reports[0]["winners"].dump().c_str());
}

TEST(LudoFaults, ALineCutForFiveSecondsMidGameIsRecoveredAndBothBotsAgree) {
    PlayWithACut(5);
}

TEST(LudoFaults, ALineCutForTwentySecondsMidGameIsRecoveredAndBothBotsAgree) {
    PlayWithACut(20);
}

TEST(LudoFaults, AServerKilledMidGameIsToldToBothPlayersWhoReturnToTheMainMenu) {
    if (!Prerequisites()) GTEST_SKIP() << "needs node and the zentaro program (ZT_BIN_DIR or this build)";
    FaultGame game("kill");
    game.Open();
    if (::testing::Test::HasFailure()) return;
    CutProxy proxy(game.server.port);  // never cuts: it only shows when the game has started
    const std::string proxied = "http://127.0.0.1:" + std::to_string(proxy.Port());
    std::vector<Bot> bots;
    for (int seat = 0; seat < 2; ++seat) {
        bots.push_back(
            StartBot(game.work, seat, game.contest, proxied, ScreenshotFlags("kill" + std::to_string(seat))));
    }
    for (const Bot& bot : bots) ASSERT_GT(bot.pid, 0) << "the bot could not be started";
    ASSERT_TRUE(WaitForGame(proxy)) << "the bots never joined their game:\n" << Tail(bots[0].log);
    std::this_thread::sleep_for(kIntoTheGame);
    game.server.Kill();
    const auto killed = Clock::now();

    WaitForBots(bots, std::chrono::duration_cast<std::chrono::seconds>(kLostLimit));
    if (::testing::Test::HasFailure()) return;
    const double took = std::chrono::duration<double>(Clock::now() - killed).count();
    const std::vector<json> reports = ReadReports(bots);
    if (::testing::Test::HasFailure()) return;
    for (const json& report : reports) {
        EXPECT_EQ(report.value("connectionLost", ""), "The connection to the game was lost.") << report.dump();
        EXPECT_FALSE(report.value("result", "").empty()) << report.dump();
        EXPECT_TRUE(report.value("returnedToLobby", false))
            << "the bot was not back in the main menu: " << report.dump();
    }
    std::printf("server killed: both bots had said so and gone back to the main menu %.1f s later\n", took);
}

}  // namespace
