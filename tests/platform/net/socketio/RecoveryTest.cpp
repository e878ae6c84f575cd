// Connection state recovery of SocketIOClient against the official socket.io server with recovery enabled: a lost
// transport comes back as the same session with every missed event, once and in order; leaving on purpose does not.
#include <memory>

#include "SocketIOTestSupport.h"

namespace zt::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

class RecoveryTest : public ServerTest {
  protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped()) return;
        server_ = StartNode("tests/platform/net/socketio/fixture_server.js", {"--recovery", "60000"});
        ASSERT_TRUE(server_);
    }
    [[nodiscard]] std::string Url(const std::string& nsp) const { return ServerTest::Url(server_->Port(), nsp); }

    std::unique_ptr<NodeProcess> server_;
};

TEST_F(RecoveryTest, ACutTransportRecoversTheSessionWithEveryMissedEventInOrder) {
    for (const char* nsp : {"/gameserver", "/rummyserver"}) {
        SocketIOClient client(Url(nsp), {{"playerId", "u1"}}, R"({"token":"t1"})");
        Recorder rec;
        rec.Attach(client, {"hello", "missed", "bare", "echo"});
        client.Connect();
        ASSERT_TRUE(PollUntil([&] { return rec.Count("hello") == 1; })) << nsp;
        // Offsets never reach the handlers: the greeting is the server's object, untouched.
        EXPECT_EQ(rec.Last("hello")["recovered"], false) << nsp;
        EXPECT_FALSE(client.Recovered());
        std::string session = client.SessionId();

        client.Emit("cut", R"({"n":40})");
        // The missed events may arrive in a frame before the CONNECT answer: wait for the greeting that follows it.
        ASSERT_TRUE(PollUntil([&] { return rec.Count("bare") == 1 && rec.Count("hello") == 2; }, 30s))
            << ::testing::PrintToString(rec.errors);
        EXPECT_EQ(rec.disconnects, std::vector<std::string>{"transport close"}) << nsp;
        EXPECT_EQ(rec.connected, 2) << nsp;
        EXPECT_TRUE(client.Recovered()) << nsp;
        EXPECT_EQ(client.SessionId(), session) << nsp;
        // The recovered socket's connection handler ran again and greeted a recovered session; the token still
        // travelled beside the pid and offset.
        ASSERT_EQ(rec.Count("hello"), 2) << nsp;
        EXPECT_EQ(rec.Last("hello")["recovered"], true) << nsp;
        EXPECT_EQ(rec.Last("hello")["auth"]["token"], "t1") << nsp;
        EXPECT_TRUE(rec.Last("hello")["auth"]["pid"].is_string()) << nsp;
        EXPECT_TRUE(rec.Last("hello")["auth"]["offset"].is_string()) << nsp;

        std::vector<std::string> order;
        for (const auto& [name, arg] : rec.events) {
            if (name == "missed") order.push_back(json::parse(arg)["i"].get<std::string>());
            if (name == "bare") {
                EXPECT_EQ(arg, "null") << "an event without arguments is not its offset";
                order.push_back("bare");
            }
            if (name == "hello" && !order.empty()) {
                EXPECT_EQ(order.size(), 41u) << "the missed events come before the recovered socket's greeting";
            }
        }
        std::vector<std::string> expected;
        for (int i = 0; i < 40; ++i) expected.push_back(std::to_string(i));
        expected.push_back("bare");
        EXPECT_EQ(order, expected) << nsp;

        client.Emit("echo", R"({"after":"recovery"})");
        ASSERT_TRUE(PollUntil([&] { return rec.Count("echo") == 1; })) << nsp;
        EXPECT_EQ(rec.Last("echo"), (json{{"after", "recovery"}}));
    }
}

TEST_F(RecoveryTest, ADeliberateDisconnectStartsANewSession) {
    SocketIOClient client(Url("/gameserver"));
    Recorder rec;
    rec.Attach(client, {"hello"});
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return rec.Count("hello") == 1; }));
    std::string session = client.SessionId();
    client.Disconnect();
    ASSERT_TRUE(PollUntil([&] { return rec.disconnects.size() == 1; }));
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return rec.Count("hello") == 2; }));
    EXPECT_FALSE(client.Recovered());
    EXPECT_NE(client.SessionId(), session);
    EXPECT_EQ(rec.Last("hello")["recovered"], false);
    EXPECT_FALSE(rec.Last("hello")["auth"].contains("pid"));
}

}  // namespace
}  // namespace zt::test
