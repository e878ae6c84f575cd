/*
 * Checks ParseAppConfig from both sides: one test gives it a full command line and then an empty
 * one, the other feeds it bad input row by row. The result offers a config and an error text, so
 * the first test stops when the config is absent, while the second expects it to be absent and
 * searches the error for the option at fault.
 */
#include <gtest/gtest.h>

#include "app/AppConfig.h"

namespace zt {
namespace {

TEST(AppConfig, ReadsEveryOption) {
    // The list mixes both spellings, a value as the next argument and a value after "=", so each
    // way of giving one is parsed.
    auto result = ParseAppConfig({"--headless",
                                  "--screenshot",
                                  "/tmp/shots",
                                  "--server",
                                  "http://127.0.0.1:8080/",
                                  "--probe=https://example.com/ping",
                                  "--data-dir",
                                  "/tmp/data",
                                  "--time-scale",
                                  "8",
                                  "--bot",
                                  "--contest",
                                  "c-42",
                                  "--phone",
                                  "9876543210",
                                  "--report",
                                  "/tmp/r.json",
                                  "--verbose",
                                  "--frames",
                                  "30",
                                  "--seconds=2.5",
                                  "--size",
                                  "540x960"});
    // ASSERT rather than EXPECT, because the next line dereferences the optional config.
    ASSERT_TRUE(result.config) << result.error;
    const AppConfig& c = *result.config;
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.screenshotDir, std::filesystem::path("/tmp/shots"));
    EXPECT_EQ(c.serverUrl, "http://127.0.0.1:8080") << "the trailing slash goes";
    EXPECT_EQ(c.probeUrl, "https://example.com/ping");
    EXPECT_EQ(c.dataDir, std::filesystem::path("/tmp/data"));
    EXPECT_DOUBLE_EQ(c.timeScale, 8);
    EXPECT_TRUE(c.bot);
    EXPECT_EQ(c.contestId, "c-42");
    EXPECT_EQ(c.phone, "9876543210");
    EXPECT_EQ(c.reportFile, std::filesystem::path("/tmp/r.json"));
    EXPECT_TRUE(c.verbose);
    EXPECT_EQ(c.frames, 30);
    EXPECT_DOUBLE_EQ(*c.seconds, 2.5);
    EXPECT_EQ(c.width, 540);
    EXPECT_EQ(c.height, 960);

    // With no arguments the time scale is 1 and the server and frames stay unset, so "not given"
    // can be told from a value.
    auto defaults = ParseAppConfig({});
    ASSERT_TRUE(defaults.config);
    EXPECT_FALSE(defaults.config->headless);
    EXPECT_DOUBLE_EQ(defaults.config->timeScale, 1);
    EXPECT_FALSE(defaults.config->serverUrl);
    EXPECT_FALSE(defaults.config->frames);
}

TEST(AppConfig, RefusesBadValuesNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // "12abc" and "1.5" must fail as a whole, not be read as 12 or 1. "nan" has its own row
    // because every ordered comparison with it is false, which can carry it past a plain range
    // test. "10x10" is well formed, so it is the size itself that is refused.
    const Case cases[] = {
        {{"--server"}, "--server needs a value"},
        {{"--server", "ftp://host"}, "--server"},
        {{"--server", "http://"}, "--server"},
        {{"--server", "http://a b"}, "--server"},
        {{"--server", "127.0.0.1:8080"}, "--server"},
        {{"--probe", "javascript:alert(1)"}, "--probe"},
        {{"--time-scale", "0"}, "--time-scale"},
        {{"--time-scale", "-2"}, "--time-scale"},
        {{"--time-scale", "fast"}, "--time-scale"},
        {{"--time-scale", "nan"}, "--time-scale"},
        {{"--time-scale", "5000"}, "--time-scale"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "12abc"}, "--frames"},
        {{"--frames", "1.5"}, "--frames"},
        {{"--seconds", "-1"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--size", "540"}, "--size"},
        {{"--size", "10x10"}, "--size"},
        {{"--size", "540x960x2"}, "--size"},
        {{"--phone", "12345"}, "--phone"},
        {{"--phone", "98765432ab"}, "--phone"},
        {{"--contest", ""}, "--contest"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"stray"}, "unknown option stray"},
    };
    for (const Case& c : cases) {
        auto result = ParseAppConfig(c.args);
        EXPECT_FALSE(result.config) << c.args[0];
        // Searching for a fragment leaves the rest of the wording free, but a longer one such as
        // "--server needs a value" pins the reason too.
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << result.error;
    }
}

}  // namespace
}  // namespace zt
