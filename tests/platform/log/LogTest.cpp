// What leaves the log: registered secrets (the token, OTP codes) and whatever follows "Bearer " are masked in every
// line, whatever else the line says.
#include <gtest/gtest.h>

#include <string>

#include "platform/log/Log.h"
#include "support/LogCapture.h"

namespace zt {
namespace {

struct LogTest : ::testing::Test {
    test::LogCapture log;
    void TearDown() override {
        for (const char* secret : {"eyJtoken.part", "eyJtoken.part.longer", "482913", "ab"}) Log::ForgetSecret(secret);
    }
};

TEST_F(LogTest, SecretsAndBearerCredentialsNeverLeaveALine) {
    Log::AddSecret("482913");
    Log::AddSecret("eyJtoken.part");
    Log::AddSecret("eyJtoken.part.longer");  // contains the other: masked whole
    Log::AddSecret("");                      // ignored
    struct Case {
        const char* line;
        const char* logged;
    };
    const Case cases[] = {
        {"OTP is now 6 Digit : 482913", "OTP is now 6 Digit : ***"},
        {"482913482913", "******"},
        {"token eyJtoken.part.longer and eyJtoken.part", "token *** and ***"},
        {"{\"Authorization\":\"Bearer unregistered-credential\",\"x\":1}",
         "{\"Authorization\":\"Bearer ***\",\"x\":1}"},
        {"Bearer a, Bearer b\nBearer c", "Bearer ***, Bearer ***\nBearer ***"},
        {"nothing secret here", "nothing secret here"},
    };
    for (const Case& c : cases) {
        Log::Warning(c.line);
        ASSERT_FALSE(log.lines.empty());
        EXPECT_EQ(log.lines.back().text, c.logged);
        EXPECT_EQ(Log::Redact(c.line), c.logged);
    }
    Log::ForgetSecret("482913");
    EXPECT_EQ(Log::Redact("482913"), "482913");
}

}  // namespace
}  // namespace zt
