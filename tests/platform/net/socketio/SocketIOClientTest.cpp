// SocketIOClient against the official socket.io server (tests/platform/net/socketio/fixture_server.js) on loopback.
#include <fcntl.h>

#include <filesystem>
#include <memory>

#include "SocketIOTestSupport.h"

namespace zt::test {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Runs a real client against a Node server process started fresh for each fixture test, and checks
// what the client reports back. A test attaches a Recorder before Connect(), then waits in
// PollUntil or PollFor, which call SocketIOClient::PollAll() between looks at the recorder.
// Connects, disconnects, errors and events collect in the recorder, while emit results arrive
// through a callback given to Emit. The two offline tests at the end need no server and so use
// plain TEST.
class SocketIOClientTest : public ServerTest {
  protected:
    void SetUp() override {
        ServerTest::SetUp();
        // GTEST_SKIP in the base SetUp returns only from the base function. Without this check the
        // derived one would go on to start Node on a machine where it is missing.
        if (IsSkipped()) return;
        server_ = StartNode("tests/platform/net/socketio/fixture_server.js");
        // StartNode returns null when the process fails or has no port. A fatal failure in SetUp
        // keeps the test body from running, so Url() never reads the port through a null server_.
        ASSERT_TRUE(server_);
    }
    // Hides the static Url of the base class. A test with a second server must therefore name
    // ServerTest::Url and pass that server's port itself.
    [[nodiscard]] std::string Url(const std::string& nsp = "/") const { return ServerTest::Url(server_->Port(), nsp); }

    // Clients are locals of the test bodies, so they are destroyed before this member. The restart
    // test replaces the process here halfway through.
    std::unique_ptr<NodeProcess> server_;
};

TEST_F(SocketIOClientTest, QueryAndNamespaceReachTheServer) {
    // The matchId holds characters that have a meaning in a query. Sent unencoded, the & would end
    // the value at "m 1" and start another parameter.
    SocketIOClient client(Url("/gameserver"), {{"playerId", "u1"}, {"matchId", "m 1&x=é/?"}});
    Recorder rec;
    rec.Attach(client, {"hello"});
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return rec.Count("hello") == 1; })) << ::testing::PrintToString(rec.errors);
    json hello = rec.Last("hello");
    EXPECT_EQ(hello["nsp"], "/gameserver");
    EXPECT_EQ(hello["query"]["playerId"], "u1");
    EXPECT_EQ(hello["query"]["matchId"], "m 1&x=é/?");
    // The test passes neither EIO nor transport: the client adds both to the query on its own.
    EXPECT_EQ(hello["query"]["EIO"], "4");
    EXPECT_EQ(hello["query"]["transport"], "websocket");
    EXPECT_EQ(rec.connected, 1);
    EXPECT_TRUE(client.Connected());
    EXPECT_EQ(client.SessionId(), hello["id"]);
}

TEST_F(SocketIOClientTest, ConnectionIsNotInheritedByProgramsTheClientStarts) {
    SocketIOClient client(Url());
    client.Connect();
    // Wait for the connection first, as the scan below can only judge descriptors that are open by
    // then.
    ASSERT_TRUE(PollUntil([&] { return client.Connected(); }));
    // The only sockets of this test process are the client's: each must be close-on-exec.
    int sockets = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        auto target = std::filesystem::read_symlink(entry.path(), ec).string();
        // Descriptor links to sockets read like "socket:[123]", and rfind from position 0 tests
        // just that prefix. The scan's own directory descriptor is listed too, but its link is a
        // path. An entry whose link can't be read is skipped through the error code and doesn't
        // throw.
        if (ec || target.rfind("socket:", 0) != 0) continue;
        int fd = std::stoi(entry.path().filename().string());
        ++sockets;
        EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << "fd " << fd;
    }
    // Without this the test would pass on a loop that met no socket at all.
    EXPECT_GE(sockets, 1);
}

TEST_F(SocketIOClientTest, AuthPayloadIsReadByTheServerAndCanBeRefused) {
    SocketIOClient accepted(Url("/guarded"), {}, R"({"token":"letmein"})");
    Recorder ok;
    ok.Attach(accepted, {"hello"});
    accepted.Connect();
    ASSERT_TRUE(PollUntil([&] { return ok.Count("hello") == 1; })) << ::testing::PrintToString(ok.errors);
    EXPECT_EQ(ok.Last("hello")["auth"]["token"], "letmein");

    // The namespace's middleware refuses: CONNECT_ERROR, reported once, and no reconnection.
    SocketIOClient refused(Url("/guarded"), {}, R"({"token":"wrong"})");
    Recorder bad;
    bad.Attach(refused, {"hello"});
    refused.Connect();
    ASSERT_TRUE(PollUntil([&] { return !bad.errors.empty(); }));
    EXPECT_EQ(bad.errors.front(), "connect error: unauthorized");
    EXPECT_EQ(refused.State(), SocketIOState::Closed);
    // The refusal comes from the namespace, after the WebSocket is already open. OnConnected must
    // therefore mean that the namespace was joined, not that the transport is up.
    EXPECT_EQ(bad.connected, 0);
}

TEST_F(SocketIOClientTest, UnknownNamespaceReportsConnectError) {
    SocketIOClient client(Url("/nope"));
    Recorder rec;
    rec.Attach(client, {"hello"});
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return !rec.errors.empty(); }));
    // Comparing the whole vector also proves that the error came exactly once, which a look at
    // front() would not.
    EXPECT_EQ(rec.errors, std::vector<std::string>{"connect error: Invalid namespace"});
    EXPECT_EQ(client.State(), SocketIOState::Closed);
    EXPECT_EQ(rec.connected, 0);
}

TEST_F(SocketIOClientTest, EventsRoundTripWithOneArgument) {
    SocketIOClient client(Url("/rummyserver"));
    Recorder rec;
    rec.Attach(client, {"echo", "echoed", "none", "two"});
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return client.Connected(); }));

    struct Case {
        const char* sent;
        json expected;
    };
    const Case cases[] = {
        {R"({"playerId":"u1","value":"6"})", json{{"playerId", "u1"}, {"value", "6"}}},
        {"null", nullptr},
        {R"( {"nested":{"list":[1,2,3]},"text":"a\"b\\c\u00e9"} )",
         json{{"nested", {{"list", {1, 2, 3}}}}, {"text", "a\"b\\c\u00e9"}}},
        {R"("just text")", "just text"},
    };
    std::vector<int> written;
    for (const auto& c : cases) {
        // Start each case from an empty recorder, or the counts of 1 below would be met by the
        // case before.
        rec.events.clear();
        client.Emit("echo", c.sent, [&](bool ok) { written.push_back(ok); });
        ASSERT_TRUE(PollUntil([&] { return rec.Count("echo") == 1 && rec.Count("echoed") == 1; })) << c.sent;
        EXPECT_EQ(rec.Last("echo"), c.expected) << c.sent;
        json meta = rec.Last("echoed");
        // The server must see one argument even for "null": a null payload is sent as an explicit
        // argument, not left out.
        EXPECT_EQ(meta["count"], 1) << c.sent;
        EXPECT_EQ(meta["isNull"], c.expected.is_null()) << c.sent;
    }
    // Exactly one callback per emit, each with true. The four cases give {1,1,1,1}, so a missing,
    // doubled or failed one shows as a different vector.
    EXPECT_EQ(written, std::vector<int>(std::size(cases), 1));

    // From the server: no argument arrives as null, several as the first.
    rec.events.clear();
    client.Emit("odd_arity", "null");
    ASSERT_TRUE(PollUntil([&] { return rec.Count("none") == 1 && rec.Count("two") == 1; }));
    // Last() also returns null when no such event was recorded. The wait for Count("none") == 1
    // above is what gives this check its meaning.
    EXPECT_EQ(rec.Last("none"), nullptr);
    EXPECT_EQ(rec.Last("two"), (json{{"first", "1"}}));
}

TEST_F(SocketIOClientTest, EmitThatIsNotJsonOrTooLargeIsRefusedAndNothingIsSent) {
    SocketIOClient client(Url());
    Recorder rec;
    rec.Attach(client, {"echoed"});
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return client.Connected(); }));
    std::vector<int> results;
    // Over the server's maxPayload (1 MB): the server would drop the whole connection for it.
    const std::string oversized = json(std::string(1000000, 'x')).dump();
    for (const std::string& bad : {std::string(), std::string("{"), std::string("{\"a\":1} {\"b\":2}"),
                                   std::string("undefined"), std::string("[1,]"), oversized}) {
        client.Emit("echo", bad, [&](bool ok) { results.push_back(ok); });
    }
    // A good emit made right after the bad ones marks the end: once its echo is back, whatever was
    // sent earlier on this connection has reached the server too.
    client.Emit("echo", R"({"marker":"1"})", [&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(PollUntil([&] { return rec.Count("echoed") == 1; }));
    // Six refusals, then one success. The callbacks come in the order of the calls, although
    // refused emits never reach the network.
    EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(rec.Last("echoed")["arg"], (json{{"marker", "1"}}));
    EXPECT_TRUE(client.Connected());  // the server never saw a broken packet
}

TEST_F(SocketIOClientTest, EmitsMadeBeforeJoiningArriveInOrder) {
    SocketIOClient client(Url("/gameserver"));
    Recorder rec;
    rec.Attach(client, {"seq"});
    int i = 0;
    for (; i < 30; ++i) client.Emit("seq", json{{"n", std::to_string(i)}}.dump());  // before Connect()
    client.Connect();
    // No poll has run since Connect(), so 30 to 59 also have to wait. They must queue behind 0 to
    // 29 and not overtake them when the namespace is joined.
    for (; i < 60; ++i) client.Emit("seq", json{{"n", std::to_string(i)}}.dump());  // while connecting
    ASSERT_TRUE(PollUntil([&] { return rec.Count("seq") == 60; }));
    // The recorder listens to "seq" alone, so events[k] is the k-th arrival and must carry the
    // number k.
    for (int k = 0; k < 60; ++k) EXPECT_EQ(json::parse(rec.events[k].second)["n"], std::to_string(k));
}

TEST_F(SocketIOClientTest, ABurstLargerThanTheSocketBuffersArrivesWholeAndInOrder) {
    // Megabytes each way: writes the socket takes only in part, reads that end inside a frame, and emits made while
    // a write is still under way all happen here.
    SocketIOClient client(Url("/gameserver"));
    Recorder rec;
    rec.Attach(client, {"seq"});
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return client.Connected(); }));
    constexpr int kEvents = 3000;
    // 3000 events of a little over 3000 bytes make about 9 MB in each direction.
    const std::string filler(3000, 'z');
    int written = 0, refused = 0;
    auto emit = [&](int n) {
        // Both branches name an int variable, so the conditional yields the variable itself and
        // the increment lands on the one chosen.
        client.Emit("seq", json{{"n", n}, {"pad", filler}}.dump(), [&](bool ok) { ++(ok ? written : refused); });
    };
    int n = 0;
    for (; n < kEvents / 2; ++n) emit(n);
    // One poll lets writing begin, so the second half is queued while output of the first may
    // still be pending. Without it all 3000 emits would be made before any write had started.
    SocketIOClient::PollAll();
    for (; n < kEvents; ++n) emit(n);
    // The volume needs more than the usual ten seconds on a slow machine. On a timeout the count
    // printed tells how far the burst got.
    ASSERT_TRUE(PollUntil([&] { return rec.Count("seq") == kEvents; }, 60s)) << rec.Count("seq");
    std::vector<int> order, expected(kEvents);
    for (const auto& event : rec.events) {
        json arg = json::parse(event.second);
        order.push_back(arg["n"].get<int>());
        // The number alone would not reveal a payload damaged where a frame was split over several
        // reads, so the padding is compared as well.
        EXPECT_EQ(arg["pad"], filler);
    }
    for (int k = 0; k < kEvents; ++k) expected[k] = k;
    EXPECT_EQ(order, expected);
    EXPECT_EQ(written, kEvents);
    EXPECT_EQ(refused, 0);
    EXPECT_TRUE(client.Connected());
}

TEST_F(SocketIOClientTest, ServerDisconnectEndsTheConnectionWithoutReconnecting) {
    // The fixture ends the connection in two ways, and the client must report the same reason and
    // end in the same state for both.
    for (const char* how : {"kick", "kick_hard"}) {
        SocketIOClient client(Url("/gameserver"));
        Recorder rec;
        rec.Attach(client, {});
        client.Connect();
        ASSERT_TRUE(PollUntil([&] { return client.Connected(); })) << how;
        client.Emit(how, "null");
        ASSERT_TRUE(PollUntil([&] { return !rec.disconnects.empty(); })) << how;
        EXPECT_EQ(rec.disconnects, std::vector<std::string>{"io server disconnect"}) << how;
        EXPECT_EQ(client.State(), SocketIOState::Closed) << how;
        // Starts as true, so the check below passes only if the callback really ran and said
        // false. An emit on a closed client has to be refused, not buffered for a connection that
        // won't come.
        bool written = true;
        client.Emit("echo", "null", [&](bool ok) { written = ok; });
        PollFor(50ms);
        EXPECT_FALSE(written) << how;
    }
}

TEST_F(SocketIOClientTest, ReconnectsAndRejoinsAfterTheServerRestarts) {
    SocketIOClient client(Url("/gameserver"), {{"playerId", "u7"}});
    Recorder rec;
    rec.Attach(client, {"hello", "echo"});
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return rec.Count("hello") == 1; }));
    std::string firstSession = client.SessionId();

    // The client keeps retrying the address it was built with, so the new server must listen on
    // the same port. Read it before the old process is killed and replaced.
    int port = server_->Port();
    server_->Kill();
    ASSERT_TRUE(PollUntil([&] { return !rec.disconnects.empty(); }));
    EXPECT_EQ(rec.disconnects.front(), "transport close");
    // The lost transport is reported as a disconnect, but the client is still trying to reconnect.
    // Closed would mean that it had given up, as it does after a disconnect by the server.
    EXPECT_NE(client.State(), SocketIOState::Closed);

    bool written = false;
    client.Emit("echo", R"({"while":"away"})", [&](bool ok) { written = ok; });  // buffered until re-joined
    server_ = StartNode("tests/platform/net/socketio/fixture_server.js", {"--port", std::to_string(port)});
    ASSERT_TRUE(server_);
    // The longer limit leaves room for the reconnection delays as well as the start of the new
    // process.
    ASSERT_TRUE(PollUntil([&] { return rec.Count("hello") == 2 && rec.Count("echo") == 1; }, 20s))
        << ::testing::PrintToString(rec.errors);
    EXPECT_EQ(rec.connected, 2);
    // The query belongs to the client, not to one connection, so the second handshake must carry
    // it again.
    EXPECT_EQ(rec.Last("hello")["query"]["playerId"], "u7");
    EXPECT_EQ(rec.Last("echo"), (json{{"while", "away"}}));
    EXPECT_TRUE(written);
    EXPECT_NE(client.SessionId(), firstSession);
}

TEST_F(SocketIOClientTest, RefusedHandshakeNamesTheStep) {
    SocketIOOptions options;
    // With reconnection left on, a failed attempt may be followed by another, and the state would
    // not settle at Closed.
    options.reconnection = false;
    SocketIOClient client(Url(), {{"reject", "1"}}, std::nullopt, options);
    Recorder rec;
    rec.Attach(client, {});
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return !rec.errors.empty(); }));
    EXPECT_EQ(rec.errors.front(), "ws handshake: declined with HTTP 400");
    EXPECT_EQ(client.State(), SocketIOState::Closed);
}

TEST_F(SocketIOClientTest, DisconnectInsideAHandlerStopsDeliveryAndCanConnectAgain) {
    SocketIOClient client(Url());
    Recorder rec;
    rec.Attach(client, {"hello"});
    int ticks = 0;
    client.On("tick", [&](const std::string&) {
        ++ticks;
        // Disconnecting from inside the handler means the client is in the middle of delivering.
        // Ticks that have already arrived behind this one must be dropped, not handed out
        // afterwards.
        client.Disconnect();
    });
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return client.Connected(); }));
    client.Emit("burst", R"({"n":20})");
    ASSERT_TRUE(PollUntil([&] { return !rec.disconnects.empty(); }));
    // Polling on gives the remaining ticks of the burst time to turn up. Without it a count of 1
    // could just mean that the others were late.
    PollFor(100ms);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(rec.disconnects, std::vector<std::string>{"io client disconnect"});
    EXPECT_EQ(client.State(), SocketIOState::Closed);

    // The same object connects again with its handlers still in place: the recorder's second
    // "hello" comes without another Attach().
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return rec.Count("hello") == 2; }));
}

TEST_F(SocketIOClientTest, DestroyingTheClientInsideItsOwnCallbacksIsSafe) {
    // Each case destroys the client from a different callback while more is queued behind it.
    enum class Where { Connected, Event, EmitDone, Error };
    for (Where where : {Where::Connected, Where::Event, Where::EmitDone, Where::Error}) {
        // The error case needs a namespace the server refuses. The other cases need one that can
        // be joined.
        auto client = std::make_unique<SocketIOClient>(Url(where == Where::Error ? "/nope" : "/"));
        bool destroyed = false;
        auto destroy = [&] {
            // Runs inside a callback of the client being destroyed. This lambda and the variables
            // it refers to are locals of the loop body, so setting the flag after the reset
            // touches nothing owned by the client.
            client.reset();
            destroyed = true;
        };
        client->OnConnected([&] {
            // Return at once: the client is gone after destroy(), and the Emit calls below would
            // go through a null pointer.
            if (where == Where::Connected) return destroy();
            if (where == Where::EmitDone) {
                for (int i = 0; i < 5; ++i)
                    client->Emit("echo", "null", [&](bool) {
                        // Five emits share this callback, and the first to finish destroys the
                        // client. reset() clears the pointer before it deletes the object, so a
                        // callback made during or after destruction sees null and does nothing.
                        if (client) destroy();
                    });
            }
            // Gives the Event case its ticks, and puts more work behind the five emits in the
            // EmitDone case.
            client->Emit("burst", R"({"n":50})");
        });
        client->On("tick", [&](const std::string&) {
            if (where == Where::Event) destroy();
        });
        client->OnError([&](const std::string&) {
            if (where == Where::Error) destroy();
        });
        client->Connect();
        EXPECT_TRUE(PollUntil([&] { return destroyed; })) << static_cast<int>(where);
        PollFor(50ms);  // late network completions of the destroyed client find nothing to call
    }
}

TEST_F(SocketIOClientTest, DestroyingOrDisconnectingWhileConnectingIsSafe) {
    // Each round stops the connection attempt after a different number of polls, from 0 to 5. Odd
    // rounds disconnect before destroying, even ones destroy the client as it is, with an emit
    // still buffered.
    for (int polls = 0; polls < 6; ++polls) {
        auto client = std::make_unique<SocketIOClient>(Url());
        client->Emit("echo", "null");
        client->Connect();
        for (int i = 0; i < polls; ++i) SocketIOClient::PollAll();
        if (polls % 2) {
            client->Disconnect();
            EXPECT_EQ(client->State(), SocketIOState::Closed);
        }
        client.reset();
        PollFor(5ms);
    }
}

TEST_F(SocketIOClientTest, AnswersPingsAndStaysConnected) {
    // A ping every 100 ms with a timeout of 400 ms gives the 500 ms mentioned below. This server
    // runs beside the fixture's own.
    auto fast =
        StartNode("tests/platform/net/socketio/fixture_server.js", {"--ping-interval", "100", "--ping-timeout", "400"});
    ASSERT_TRUE(fast);
    SocketIOClient client(ServerTest::Url(fast->Port()));
    Recorder rec;
    rec.Attach(client, {"echo"});
    client.Connect();
    ASSERT_TRUE(PollUntil([&] { return client.Connected(); }));
    PollFor(1200ms);  // a dozen heartbeats, more than twice the 500 ms a silent server would be given
    EXPECT_TRUE(rec.disconnects.empty()) << ::testing::PrintToString(rec.disconnects);
    client.Emit("echo", R"({"still":"here"})");
    ASSERT_TRUE(PollUntil([&] { return rec.Count("echo") == 1; }));
    // Still 1: a connection that dropped and came back during the wait would have counted a second
    // time.
    EXPECT_EQ(rec.connected, 1);
}

TEST(SocketIOClientOffline, ConnectionRefusedIsReportedAndRetried) {
    SocketIOOptions options;
    // Short delays let several attempts fail within the polling limit: about 20 ms at first, then
    // at most 40 ms.
    options.reconnectionDelay = std::chrono::milliseconds(20);
    options.reconnectionDelayMax = std::chrono::milliseconds(40);
    SocketIOClient client("http://127.0.0.1:1/", {}, std::nullopt, options);
    Recorder rec;
    rec.Attach(client, {});
    client.Connect();
    // Three errors take at least two retries after the first attempt, so each failed attempt is
    // reported, not only the first.
    ASSERT_TRUE(PollUntil([&] { return rec.errors.size() >= 3; }));
    EXPECT_EQ(rec.errors.front(), "connect: Connection refused");
    EXPECT_EQ(rec.connected, 0);
    // With no server to answer, only this call ends the retrying.
    client.Disconnect();
    EXPECT_EQ(client.State(), SocketIOState::Closed);
}

TEST(SocketIOClientOffline, BadAddressOrAuthIsReportedAtConnect) {
    struct Case {
        const char* url;
        std::optional<std::string> auth;
        const char* error;
    };
    // Nothing listens for these addresses, nor needs to: the input is refused before any
    // connection is made. An array is valid JSON and still not accepted as auth, with the same
    // message as an object that is cut off.
    const Case cases[] = {
        {"ftp://example.com/", std::nullopt, "url: unsupported scheme"},
        {"http://exa mple.com/", std::nullopt, "url: bad host"},
        {"http://127.0.0.1:3000/gameserver", std::string(R"(["not","an","object"])"), "auth: not a JSON object"},
        {"http://127.0.0.1:3000/gameserver", std::string("{\"token\":"), "auth: not a JSON object"},
    };
    for (const auto& c : cases) {
        SocketIOClient client(c.url, {}, c.auth);
        Recorder rec;
        rec.Attach(client, {});
        client.Connect();
        // A single poll must be enough to have the error out, since there is no network step to
        // wait for.
        client.Poll();
        EXPECT_EQ(rec.errors, std::vector<std::string>{c.error}) << c.url;
        EXPECT_EQ(client.State(), SocketIOState::Closed) << c.url;
    }
}

}  // namespace
}  // namespace zt::test
