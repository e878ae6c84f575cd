// Whole Ludo games against the development server: two and four headless bots play one game of each mode to the
// game-over screen, and every bot's report must agree on every token of every player and on the winner list. And a
// match whose other player never comes to the table: the bot that came is told it was called off.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LudoBots.h"
#include "ServerProcess.h"
#include "support/NodeProcess.h"
#include "support/TempFolder.h"

namespace {

using namespace zt::e2e;
using nlohmann::json;

void PlayWholeGame(const std::string& mode, int players) {
    if (ServerUrl().empty()) GTEST_SKIP() << "ZT_TEST_SERVER_URL is not set: no development server to play on";
    if (BotBinary().empty()) GTEST_SKIP() << "no zentaro program: build src/app or set ZT_BIN_DIR to a build folder";
    const std::string gameType = players == 4 ? "4 Player" : "2 Player";
    const std::string contest = FreeContest(ServerUrl(), mode, gameType);
    ASSERT_FALSE(contest.empty()) << "the development server has no free " << mode << " " << gameType << " contest";

    // A failed game keeps the bots' logs and reports for a look.
    const zt::test::TempFolder work("zt-e2e-ludo-" + mode + std::to_string(players),
                                    zt::test::TempFolder::Keep::OnFailure);
    std::vector<Bot> bots;
    for (int seat = 0; seat < players; ++seat) bots.push_back(StartBot(work.Path(), seat, contest, ServerUrl()));
    for (const Bot& bot : bots) ASSERT_GT(bot.pid, 0) << "the bot could not be started";

    WaitForBots(bots, std::chrono::seconds(kGameLimitSeconds));
    if (::testing::Test::HasFailure()) return;
    const std::vector<json> reports = ReadReports(bots);
    if (::testing::Test::HasFailure()) return;
    ExpectAgreement(reports, players);
    const json& first = reports.front();
    std::printf("%s %d players: winners %s\n", mode.c_str(), players, first["winners"].dump().c_str());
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
    if (const std::string missing = zt::test::NodeMissing(); !missing.empty()) GTEST_SKIP() << missing;
    // A server of its own: on the shared one the absent player could be matched with a bot of a game played beside
    // this test in the same free contest, and both tests would fail.
    std::string error;
    auto server = zt::test::ServerProcess::Start(
        "devserver/src/main.js",
        {"--port", "0", "--db", ":memory:", "--fixed-otp", "123456", "--bot-fill-after", "3600"}, &error);
    ASSERT_TRUE(server) << error;
    std::string url = server->Url();
    if (!url.empty() && url.back() == '/') url.pop_back();  // the helpers add the slash before a path
    const std::string contest = FreeContest(url, "Classic", "2 Player");
    ASSERT_FALSE(contest.empty()) << "no free Classic two-player contest on " << url;
    const zt::test::TempFolder work("zt-e2e-ludo-absent", zt::test::TempFolder::Keep::OnFailure);

    // The bot queues, the absent player is matched with it and leaves at once; the bot waits at the table.
    const std::vector<Bot> bots = {StartBot(work.Path(), 0, contest, url)};
    ASSERT_GT(bots[0].pid, 0);
    const auto absent = zt::test::NodeProcess::Start("tests/e2e/ludo/absent_player.js", {url, contest, FreshPhone(1)},
                                                     &error, std::chrono::seconds(120));
    if (!absent) {
        WaitForBots(bots, std::chrono::seconds(1));
        FAIL() << "the absent player was never matched: " << error;
    }
    const json matched = json::parse(absent->FirstLine(), nullptr, false);
    WaitForBots(bots, std::chrono::seconds(240));
    if (::testing::Test::HasFailure()) return;
    const std::vector<json> reports = ReadReports(bots);
    ASSERT_EQ(reports.size(), 1u);
    const json& report = reports.front();
    EXPECT_EQ(report.value("calledOff", false), true) << report.dump() << "\n" << Tail(bots[0].log);
    EXPECT_EQ(report.value("returnedToLobby", false), true) << "the notice's one way on is the main menu";
    EXPECT_TRUE(report["winners"].empty()) << "a match never played has no winner: " << report.dump();
    ASSERT_TRUE(matched.is_object()) << absent->FirstLine();
    EXPECT_EQ(report["matchId"], matched["matchId"]);
}

}  // namespace
