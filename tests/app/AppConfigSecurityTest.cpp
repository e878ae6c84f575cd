// The command line keeps the client on TLS: a server or probe on another machine must be https unless the
// developer says --insecure-dev-server; this machine's development server may be plain.
#include <gtest/gtest.h>

#include "app/AppConfig.h"
#include "core/Constants.h"

namespace zt {
namespace {

TEST(AppConfigSecurity, PlainHttpToAnotherMachineNeedsTheInsecureFlag) {
    struct Case {
        std::vector<std::string> args;
        bool accepted;
    };
    const Case cases[] = {
        {{"--server", "https://api.example.com"}, true},
        {{"--server", "http://127.0.0.1:8080"}, true},
        {{"--server", "http://localhost:3000/"}, true},
        {{"--server", "http://[::1]:3000"}, true},
        {{"--server", "http://api.example.com"}, false},
        {{"--server", "http://127.0.0.1.example.com"}, false},
        {{"--probe", "http://www.example.com/"}, false},
        {{"--server", "http://api.example.com", "--insecure-dev-server"}, true},
        {{"--insecure-dev-server", "--server=http://10.0.0.5:8080"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        auto result = ParseAppConfig(c.args);
        EXPECT_EQ(result.config.has_value(), c.accepted) << result.error;
        if (!c.accepted) {
            EXPECT_NE(result.error.find("plain http to another machine"), std::string::npos);
        }
    }
    EXPECT_TRUE(ParseAppConfig({"--insecure-dev-server"}).config->insecureDevServer);
    EXPECT_FALSE(ParseAppConfig({}).config->insecureDevServer);
}

TEST(AppConfigSecurity, TheBuiltInServerIsHttps) {
    EXPECT_EQ(Constants::ServerURL.rfind("https://", 0), 0u) << Constants::ServerURL;
    EXPECT_EQ(Constants::SocketURL, Constants::ServerURL);
}

}  // namespace
}  // namespace zt
