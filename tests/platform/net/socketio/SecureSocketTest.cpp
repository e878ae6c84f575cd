// wss: the server's certificate and host name are verified (a fresh test CA from fixture_server.js --tls).
#include <filesystem>

#include "SocketIOTestSupport.h"
#include "support/TempFolder.h"

namespace zt::test {
namespace {

class SecureSocketTest : public ServerTest {
  protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped()) return;
        if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "the openssl tool is missing";
        folder_ = std::make_unique<TempFolder>("zt-sio-tls");
        dir_ = folder_->Path();
        ASSERT_FALSE(dir_.empty());
        server_ = StartNode("tests/platform/net/socketio/fixture_server.js", {"--tls", dir_.string()});
        ASSERT_TRUE(server_);
    }

    // The folder of the test CA and the server's key; the server (declared after it) stops before it goes.
    std::unique_ptr<TempFolder> folder_;
    std::filesystem::path dir_;
    std::unique_ptr<NodeProcess> server_;
};

TEST_F(SecureSocketTest, TrustedCertificateWithMatchingNameConnects) {
    SocketIOOptions options;
    options.caFile = (dir_ / "ca.pem").string();
    SocketIOClient client(Url(server_->Port(), "/gameserver", "https", "localhost"), {{"playerId", "u1"}}, std::nullopt,
                          options);
    Recorder rec;
    rec.Attach(client, {"hello", "echo"});
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return rec.Count("hello") == 1; })) << ::testing::PrintToString(rec.errors);
    client.Emit("echo", R"({"over":"tls"})");
    ASSERT_TRUE(PollUntil([&] { return rec.Count("echo") == 1; }));
    EXPECT_EQ(rec.Last("echo"), (nlohmann::json{{"over", "tls"}}));
}

TEST_F(SecureSocketTest, UntrustedOrMisnamedServerIsRefused) {
    struct Case {
        const char* host;
        bool trustCa;
    };
    // Unknown issuer; trusted issuer but the address is not a name on the certificate.
    for (const Case& c : {Case{"localhost", false}, Case{"127.0.0.1", true}}) {
        SocketIOOptions options;
        options.reconnection = false;
        if (c.trustCa) options.caFile = (dir_ / "ca.pem").string();
        SocketIOClient client(Url(server_->Port(), "/", "https", c.host), {}, std::nullopt, options);
        Recorder rec;
        rec.Attach(client, {"hello"});
        client.Connect();
        ASSERT_TRUE(PollUntil([&] { return !rec.errors.empty(); })) << c.host;
        EXPECT_EQ(rec.errors.front().rfind("tls handshake: ", 0), 0u) << rec.errors.front();
        EXPECT_NE(rec.errors.front().find("certificate verify failed"), std::string::npos) << rec.errors.front();
        EXPECT_EQ(rec.connected, 0);
        EXPECT_EQ(rec.Count("hello"), 0);
    }
}

}  // namespace
}  // namespace zt::test
