// End to end: the development server and two headless bots (the real zentaro program with --bot) play a whole
// Rummy game on a free two-player contest, to the round-end screen; both reports must agree on the final hands
// and piles. Needs ZT_TEST_SERVER_URL (a running development server with a fixed OTP, ZT_TEST_OTP or 123456)
// and ZT_BIN_DIR (the build folder holding src/app/zentaro).
#include "RummyBots.h"
#include "support/TempFolder.h"

namespace {

using namespace zt::rummy_e2e;

TEST(RummyEndToEnd, TwoBotsPlayAWholeGameAndAgreeOnTheHands) {
    const std::string server = ServerUrl();
    if (server.empty()) GTEST_SKIP() << "ZT_TEST_SERVER_URL is not set (scripts/test starts the development server)";
    const std::string binary = BotBinary();
    if (binary.empty()) {
        GTEST_SKIP() << "no zentaro program at $ZT_BIN_DIR/src/app/zentaro (set ZT_BIN_DIR to the build folder)";
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const std::string contest = FreeRummyContest(server, zt::test::UniquePhone('6'));
    ASSERT_FALSE(contest.empty());

    // The bots' logs and reports, kept when the game failed.
    const zt::test::TempFolder folder("zt-e2e-rummy", zt::test::TempFolder::Keep::OnFailure);
    const fs::path dir = folder.Path();
    ASSERT_FALSE(dir.empty());
    const std::string otp = Otp();
    std::vector<Bot> bots{StartBot(binary, contest, zt::test::UniquePhone('6'), dir / "a", server, otp),
                          StartBot(binary, contest, zt::test::UniquePhone('6'), dir / "b", server, otp)};

    // Both play to the round-end screen, write their reports and quit.
    WaitForBots(bots, std::chrono::seconds(420));
    const std::vector<json> reports = ReadReports(bots);
    ASSERT_EQ(reports.size(), 2U);
    ExpectAgreement(reports[0], reports[1]);
    curl_global_cleanup();
}

}  // namespace
