// SocketIOClient against a server that breaks the protocol (tests/platform/net/socketio/hostile_server.js).
#include "SocketIOTestSupport.h"
#include "support/LogCapture.h"

namespace zt::test {
namespace {

using namespace std::chrono_literals;

class HostileServerTest : public ServerTest {
  protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped()) return;
        server_ = StartNode("tests/platform/net/socketio/hostile_server.js");
        ASSERT_TRUE(server_);
    }

    std::unique_ptr<NodeProcess> server_;
    LogCapture log_;
};

TEST_F(HostileServerTest, MalformedOversizedAndBinaryFramesAreDroppedAndNothingIsDelivered) {
    SocketIOClient client(Url(server_->Port(), "/") + "?mode=junk");
    Recorder rec;
    rec.Attach(client, {"evt", "good", "large"});
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return rec.Count("good") == 1; }, 20s)) << ::testing::PrintToString(rec.errors);
    EXPECT_EQ(rec.Count("evt"), 0);
    EXPECT_EQ(rec.Count("large"), 1);  // 900 kB is under the 1 MB limit
    EXPECT_EQ(rec.Last("large").get<std::string>().size(), 900000u);
    EXPECT_EQ(rec.Last("good"), (nlohmann::json{{"n", "1"}}));
    // Every bad frame was logged, and none of them cost the connection.
    EXPECT_GE(log_.Warnings() + log_.Errors(), 25);
    EXPECT_TRUE(client.Connected());
    EXPECT_TRUE(rec.disconnects.empty()) << ::testing::PrintToString(rec.disconnects);
    EXPECT_EQ(rec.connected, 1);
}

TEST_F(HostileServerTest, UnusableOpenPacketFailsTheAttemptAndIsRetried) {
    SocketIOOptions options;
    options.reconnectionDelay = 10ms;
    options.reconnectionDelayMax = 20ms;
    SocketIOClient client(Url(server_->Port(), "/") + "?mode=badopen", {}, std::nullopt, options);
    Recorder rec;
    rec.Attach(client, {});
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return rec.errors.size() >= 2; }));
    EXPECT_EQ(rec.errors.front(), "open: open packet has no sid");
    EXPECT_EQ(rec.connected, 0);
}

TEST_F(HostileServerTest, MissingHeartbeatIsAPingTimeoutAndTheClientReconnects) {
    SocketIOOptions options;
    options.reconnectionDelay = 10ms;
    options.reconnectionDelayMax = 20ms;
    SocketIOClient client(Url(server_->Port(), "/") + "?mode=silent", {}, std::nullopt, options);
    Recorder rec;
    rec.Attach(client, {});
    client.Connect();
    // The server never pings: after pingInterval + pingTimeout (200 ms) the connection counts as lost.
    ASSERT_TRUE(PollUntil([&] { return rec.connected >= 2; }));
    ASSERT_FALSE(rec.disconnects.empty());
    EXPECT_EQ(rec.disconnects.front(), "ping timeout");
}

}  // namespace
}  // namespace zt::test
