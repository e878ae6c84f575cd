// A Rummy game with a fault injected: two headless bots play on the development server (ZT_TEST_SERVER_URL), one of
// them through CutProxy, whose line is cut mid-game for longer than the server's turn clock (20 s and 8 s for the
// network). The server plays that seat's silent turn and tells its table, which gets the decision in the replay
// when its line is back: both bots must finish the game and their reports agree on every hand, pile and the
// winner. ZT_FAULT_SCREENSHOTS=DIR keeps the cut bot's frames under DIR.
#include <cstdio>

#include "CutProxy.h"
#include "RummyBots.h"
#include "support/TempFolder.h"

namespace {

using namespace zt::rummy_e2e;
using Clock = std::chrono::steady_clock;

constexpr auto kIntoTheGame = std::chrono::seconds(3);
// Longer than the server's turn clock, shorter than its 60 s recovery window.
constexpr auto kCut = std::chrono::seconds(36);

// Numbers no other test running now uses (the leading 9 is this test's own).
std::string Phone(int /*seat*/) {
    return zt::test::UniquePhone('9');
}

TEST(RummyFaults, ALineCutForLongerThanTheTurnClockIsSettledByTheServerAndBothTablesAgree) {
    const std::string server = ServerUrl();
    if (server.empty()) GTEST_SKIP() << "ZT_TEST_SERVER_URL is not set (scripts/test starts the development server)";
    const std::string binary = BotBinary();
    if (binary.empty()) GTEST_SKIP() << "no zentaro program at $ZT_BIN_DIR/src/app/zentaro";
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Deals: the whole-game test takes the first free contest (Points) on the same server.
    const std::string contest = FreeRummyContest(server, Phone(2), "Deals");
    ASSERT_FALSE(contest.empty());
    const int port = std::stoi(server.substr(server.rfind(':') + 1));
    zt::e2e::CutProxy proxy(port);
    ASSERT_GT(proxy.Port(), 0);
    const std::string proxied = "http://127.0.0.1:" + std::to_string(proxy.Port());

    // The bots' logs and reports, kept when the game failed.
    const zt::test::TempFolder folder("zt-e2e-rummy-faults", zt::test::TempFolder::Keep::OnFailure);
    const fs::path dir = folder.Path();
    ASSERT_FALSE(dir.empty());
    if (const std::string shots = Env("ZT_FAULT_SCREENSHOTS"); !shots.empty()) {
        setenv("ZT_E2E_SHOTS_DIR", (fs::path(shots) / "rummy-cut").c_str(), 1);
    }
    const std::string otp = Otp();
    std::vector<Bot> bots;
    bots.push_back(StartBot(binary, contest, Phone(0), dir / "cut", proxied, otp));
    unsetenv("ZT_E2E_SHOTS_DIR");
    bots.push_back(StartBot(binary, contest, Phone(1), dir / "other", server, otp));
    for (const Bot& bot : bots) ASSERT_TRUE(bot.process) << "the bot could not be started";

    const auto joinBy = Clock::now() + std::chrono::seconds(180);
    while (Clock::now() < joinBy && !proxy.GameSeen()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(proxy.GameSeen()) << "the cut bot never joined its game";
    std::this_thread::sleep_for(kIntoTheGame);
    proxy.Cut();
    std::this_thread::sleep_for(kCut);
    proxy.Restore();

    WaitForBots(bots, std::chrono::seconds(420));
    const std::vector<json> reports = ReadReports(bots);
    ASSERT_EQ(reports.size(), 2U);
    ExpectAgreement(reports[0], reports[1]);
    std::printf("the server settled %d turn(s) of the cut bot; the round ended by %s\n",
                reports[0].value("serverSettledTurns", -1), reports[0].value("endReason", "").c_str());
    curl_global_cleanup();
}

}  // namespace
