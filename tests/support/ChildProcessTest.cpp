// The child-process helper every test that starts a server or a bot uses: the environment rule (no ZT_BOT_* from
// outside), the first line and the exit code, a ready file, and a stop that ends even a child that ignores SIGTERM.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace zt::test {
namespace {

using namespace std::chrono_literals;

// Inherited entries keep their order and the given ones follow, so SDL_VIDEODRIVER moves to the
// end. ZT_BIN_DIR survives because the filtered prefix is ZT_BOT_, not ZT_.
TEST(ChildEnvironment, DropsEveryBotSettingFromOutsideAndTheGivenValuesReplaceTheirNames) {
    std::vector<std::string> parentEntries = {
        "PATH=/usr/bin",       "ZT_BOT_OTP=999999", "ZT_BOT_WALLET=deposit=500", "ZT_BOT_RETURN_TO_LOBBY=1",
        "SDL_VIDEODRIVER=x11", "ZT_BIN_DIR=/b"};
    std::vector<char*> parent;
    for (std::string& entry : parentEntries) parent.push_back(entry.data());
    parent.push_back(nullptr);
    const std::vector<std::string> child =
        ChildEnvironment({"ZT_BOT_OTP=123456", "SDL_VIDEODRIVER=dummy"}, parent.data());
    EXPECT_EQ(child, (std::vector<std::string>{"PATH=/usr/bin", "ZT_BIN_DIR=/b", "ZT_BOT_OTP=123456",
                                               "SDL_VIDEODRIVER=dummy"}));
}

TEST(ChildProcess, ReportsItsFirstLineAndExitCodeAndSeesOnlyTheBotSettingsItWasGiven) {
    ::setenv("ZT_BOT_WALLET", "withdraw=100", 1);
    std::string error;
    ChildOptions options{.output = ChildOptions::Output::FirstLine, .environment = {"ZT_BOT_OTP=123456"}};
    // The one-argument ChildEnvironment reads the real environment, where ZT_BOT_WALLET is set at
    // this moment; the empty first brackets show it was dropped. The child has its own copy once
    // Start returns, so the variable can be unset straight away.
    auto child = ChildProcess::Start({"sh", "-c", "echo \"[$ZT_BOT_WALLET][$ZT_BOT_OTP]\"; exit 3"}, options, &error);
    ::unsetenv("ZT_BOT_WALLET");
    ASSERT_TRUE(child) << error;
    EXPECT_EQ(child->ReadFirstLine(), "[][123456]");
    EXPECT_EQ(child->Wait(10s), 3);
    EXPECT_FALSE(child->Running());

    EXPECT_FALSE(ChildProcess::Start({"/nonexistent/program"}, {}, &error));
    EXPECT_NE(error.find("/nonexistent/program"), std::string::npos) << error;
}

TEST(ChildProcess, AReadyFileGivesTheServersAddressAndAChildThatEndsFirstGivesNothing) {
    TempFolder folder("zt-support");
    const auto ready = folder / "url";
    std::string error;
    // The short sleep makes the first polls find no file. `exec` replaces the shell with the long
    // sleep, so the pid that gets SIGTERM at the end is the sleep itself and no grandchild is left
    // running.
    auto server = ChildProcess::Start(
        {"sh", "-c", "sleep 0.2; echo http://127.0.0.1:1234/ > '" + ready.string() + "'; exec sleep 30"}, {}, &error);
    ASSERT_TRUE(server) << error;
    EXPECT_EQ(WaitForReadyFile(*server, ready, 10s), "http://127.0.0.1:1234/");
    EXPECT_TRUE(server->Running());

    auto failing = ChildProcess::Start({"sh", "-c", "exit 1"}, {}, &error);
    ASSERT_TRUE(failing) << error;
    const auto started = std::chrono::steady_clock::now();
    // Nothing creates this file, so returning well before the 10 s limit shows that the child's
    // exit ended the loop.
    EXPECT_EQ(WaitForReadyFile(*failing, folder / "never", 10s), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << "a child that ended is not waited for";
}

TEST(ChildProcess, StopEndsAChildThatIgnoresTermAndDiscardedOutputGoesNowhere) {
    std::string error;
    ChildOptions options{.output = ChildOptions::Output::FirstLine};
    auto stubborn =
        ChildProcess::Start({"sh", "-c", "trap '' TERM; echo ready; while :; do sleep 0.1; done"}, options, &error);
    ASSERT_TRUE(stubborn) << error;
    // Reading "ready" proves the trap is in place. Without this step SIGTERM could arrive first
    // and end the shell with 128 + 15 = 143.
    ASSERT_EQ(stubborn->ReadFirstLine(), "ready");
    stubborn->Stop(300ms);
    // Stop has already reaped the child through Kill, so this returns the stored 137 without
    // waiting.
    EXPECT_EQ(stubborn->Wait(0ms), 128 + 9) << "killed after the grace period";

    auto quiet = ChildProcess::Start({"sh", "-c", "echo out; echo err >&2; exit 0"},
                                     {.output = ChildOptions::Output::Discard}, &error);
    ASSERT_TRUE(quiet) << error;
    EXPECT_EQ(quiet->Wait(10s), 0);
}

}  // namespace
}  // namespace zt::test
