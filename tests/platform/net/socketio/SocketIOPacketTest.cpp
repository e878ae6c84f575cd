// The pure pieces: packet codec, addresses, reconnection delays.
#include <gtest/gtest.h>

#include "platform/net/socketio/ReconnectBackoff.h"
#include "platform/net/socketio/SocketIOPacket.h"
#include "platform/net/socketio/SocketIOUrl.h"

namespace zt::socketio {
namespace {

// Runs tables of text through the packet codec, the address parser and the delay calculator, with
// no socket and no waiting. A received packet takes two steps: DecodePacket splits off type,
// namespace and ack id and leaves the payload as JSON text, then ParseEvent takes the name and
// first argument out of an event's payload. The two directions are not mirror images: DecodePacket
// expects text without the leading 4 that EncodePacket and EncodeEvent put in front. Bad input
// gives an empty result, not an exception.
TEST(SocketIOPacket, DecodesWhatTheServerSends) {
    struct Case {
        const char* data;
        PacketType type;
        const char* nsp;
        std::optional<std::uint64_t> id;
        const char* json;
    };
    // Take 2/rummyserver,7["x",null]: 2 is the type, the namespace runs to the comma, the digits 7
    // are the ack id and the rest is the payload. A packet that names no namespace belongs to "/".
    // In 51-[...] the 1 before the dash counts attachments and is not an ack id. The last case has
    // no comma, so all that follows the type is the namespace.
    const Case cases[] = {
        {"0{\"sid\":\"abc\"}", PacketType::Connect, "/", std::nullopt, "{\"sid\":\"abc\"}"},
        {"0/gameserver,{\"sid\":\"abc\"}", PacketType::Connect, "/gameserver", std::nullopt, "{\"sid\":\"abc\"}"},
        {"1/gameserver,", PacketType::Disconnect, "/gameserver", std::nullopt, ""},
        {"1", PacketType::Disconnect, "/", std::nullopt, ""},
        {"2[\"match_found\",{\"matchId\":\"m1\"}]", PacketType::Event, "/", std::nullopt,
         "[\"match_found\",{\"matchId\":\"m1\"}]"},
        {"2/rummyserver,7[\"x\",null]", PacketType::Event, "/rummyserver", 7, "[\"x\",null]"},
        {"3/a,12[]", PacketType::Ack, "/a", 12, "[]"},
        {"4/nope,{\"message\":\"Invalid namespace\"}", PacketType::ConnectError, "/nope", std::nullopt,
         "{\"message\":\"Invalid namespace\"}"},
        {"4\"plain\"", PacketType::ConnectError, "/", std::nullopt, "\"plain\""},
        {"51-[\"up\",{\"_placeholder\":true,\"num\":0}]", PacketType::BinaryEvent, "/", std::nullopt,
         "[\"up\",{\"_placeholder\":true,\"num\":0}]"},
        {"0/gameserver", PacketType::Connect, "/gameserver", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        std::string error;
        auto packet = DecodePacket(c.data, &error);
        ASSERT_TRUE(packet) << c.data << ": " << error;
        EXPECT_EQ(packet->type, c.type) << c.data;
        EXPECT_EQ(packet->nsp, c.nsp) << c.data;
        // The id is optional, so a packet without one differs from a packet with id 0.
        EXPECT_EQ(packet->id, c.id) << c.data;
        EXPECT_EQ(packet->json, c.json) << c.data;
    }
}

TEST(SocketIOPacket, RefusesMalformedPackets) {
    // The long ack id has 16 digits and would still fit in 64 bits, so the decoder must set a
    // limit of its own and not rely on overflow.
    const char* cases[] = {
        "",                          // nothing
        "7[]",                       // unknown type
        "x",                         // not a digit
        "2",                         // event without payload
        "2{\"a\":1}",                // event payload not an array
        "2[",                        // broken JSON
        "2[\"a\"]]",                 // trailing text
        "2[\"a\",{]",                // broken JSON inside
        "1garbage",                  // disconnect with a payload
        "1{}",                       // disconnect with a payload
        "0[1]",                      // connect payload not an object
        "4",                         // connect error without payload
        "4[1]",                      // connect error payload neither object nor string
        "5[\"a\"]",                  // binary without attachment count
        "5x-[\"a\"]",                // bad attachment count
        "21234567890123456[\"a\"]",  // absurd ack id
        "2[\"\xff\"]",               // invalid UTF-8
        "2[\"a\",\"\x01\"]",         // control character in a string
    };
    // The error pointer is left out here, so the decoder has to work without a place for its
    // message.
    for (const char* data : cases) EXPECT_FALSE(DecodePacket(data)) << data;
}

TEST(SocketIOPacket, RefusesNestingDeeperThanTheLimit) {
    // nested(2) gives 2["e",[[]]].
    auto nested = [](int depth) { return "2[\"e\"," + std::string(depth, '[') + std::string(depth, ']') + "]"; };
    // The event's own array is one level, so kMaxJsonDepth - 1 arrays inside it reach the limit
    // exactly, and one more goes over.
    EXPECT_TRUE(DecodePacket(nested(kMaxJsonDepth - 1)));
    EXPECT_FALSE(DecodePacket(nested(kMaxJsonDepth)));
    // A check that recursed without a limit could run out of stack here instead of returning
    // false.
    EXPECT_FALSE(DecodePacket(nested(200000)));
}

TEST(SocketIOPacket, EncodesClientPackets) {
    struct Case {
        Packet packet;
        const char* frame;
    };
    // The leading 4 is the Engine.IO message type, and the Socket.IO type follows it. The
    // namespace "/" is left out, while another one is followed by a comma even with no payload:
    // 41/rummyserver, against plain 41. The 0 before the payload only fills the packet's fourth
    // field, so that the initializer can reach the JSON text.
    const Case cases[] = {
        {{PacketType::Connect, "/"}, "40"},
        {{PacketType::Connect, "/gameserver"}, "40/gameserver,"},
        {{PacketType::Connect, "/gameserver", std::nullopt, 0, "{\"token\":\"t\"}"}, "40/gameserver,{\"token\":\"t\"}"},
        {{PacketType::Connect, "/", std::nullopt, 0, "{\"token\":\"t\"}"}, "40{\"token\":\"t\"}"},
        {{PacketType::Disconnect, "/rummyserver"}, "41/rummyserver,"},
        {{PacketType::Disconnect, "/"}, "41"},
        {{PacketType::Event, "/g", 7, 0, "[\"a\",null]"}, "42/g,7[\"a\",null]"},
    };
    for (const auto& c : cases) EXPECT_EQ(EncodePacket(c.packet), c.frame);
}

TEST(SocketIOPacket, EncodesEventsWithOneArgument) {
    EXPECT_EQ(EncodeEvent("/gameserver", "Dice_Clicked", R"({"playerId":"u1","value":"6"})"),
              R"(42/gameserver,["Dice_Clicked",{"playerId":"u1","value":"6"}])");
    EXPECT_EQ(EncodeEvent("/gameserver", "player_ready", "null"), R"(42/gameserver,["player_ready",null])");
    // The name is given as plain text and gets its JSON escapes here, while the argument is JSON
    // already and only loses the spaces around it.
    EXPECT_EQ(EncodeEvent("/", "a\"b", " {} "), R"(42["a\"b",{}])");
    // The argument is placed inside an array, so text that is not exactly one value would break
    // the whole packet: {} {} would become ["e",{} {}].
    for (const char* bad : {"", " ", "{", "nul", "{} {}", "[1,]", "{'a':1}"}) {
        EXPECT_FALSE(EncodeEvent("/", "e", bad)) << bad;
    }
}

TEST(SocketIOPacket, ParsesEventNameAndFirstArgument) {
    struct Case {
        const char* json;
        const char* name;
        const char* argument;
        // Counts all arguments after the name, although only the first is kept. It tells a missing
        // argument (0) from an explicit null (1), as both give the text "null".
        std::size_t count;
    };
    const Case cases[] = {
        {R"(["start_match",{"playerId":"u1"}])", "start_match", R"({"playerId":"u1"})", 1},
        {R"(["player_ready",null])", "player_ready", "null", 1},
        {R"(["none"])", "none", "null", 0},
        {R"([ "two" , {"a":"]"} , {"b":2} ])", "two", R"({"a":"]"})", 2},
        {R"(["esc\"aped\u0041",["x,y",[1]]])", "esc\"apedA", R"(["x,y",[1]])", 1},
        {R"(["n",-1.5e3])", "n", "-1.5e3", 1},
        {R"(["s","text \\ \" ]"])", "s", R"("text \\ \" ]")", 1},
    };
    for (const auto& c : cases) {
        std::string error;
        auto event = ParseEvent(c.json, &error);
        ASSERT_TRUE(event) << c.json << ": " << error;
        EXPECT_EQ(event->name, c.name) << c.json;
        EXPECT_EQ(event->argument, c.argument) << c.json;
        EXPECT_EQ(event->argumentCount, c.count) << c.json;
    }
    // An event needs a string as its first element, so an empty array or one that starts with a
    // number or null is no event even though it is valid JSON.
    for (const char* bad : {"[]", "[1,2]", "[null]", "{\"a\":1}", "\"x\"", "[\"a\",]"}) {
        EXPECT_FALSE(ParseEvent(bad)) << bad;
    }
}

TEST(SocketIOPacket, ReadsOpenAndConnectErrorPayloads) {
    auto open =
        ParseOpen(R"({"sid":"s1","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->sid, "s1");
    EXPECT_EQ(open->pingInterval, 25000);
    EXPECT_EQ(open->pingTimeout, 20000);
    EXPECT_EQ(open->maxPayload, 1000000);
    // Besides broken or missing fields, these cover values that parse as JSON but can't be used:
    // an interval of 0, a number in quotes, 1e300, which fits no integer type, and a negative
    // maxPayload.
    for (const char* bad :
         {"", "[]", R"({"pingInterval":1,"pingTimeout":1})", R"({"sid":1,"pingInterval":1,"pingTimeout":1})",
          R"({"sid":"s","pingInterval":0,"pingTimeout":1})", R"({"sid":"s","pingInterval":"25000","pingTimeout":1})",
          R"({"sid":"s","pingInterval":1e300,"pingTimeout":1})",
          R"({"sid":"s","pingInterval":1,"pingTimeout":1,"maxPayload":-5})"}) {
        EXPECT_FALSE(ParseOpen(bad)) << bad;
    }
    EXPECT_EQ(ConnectErrorMessage(R"({"message":"Invalid namespace"})"), "Invalid namespace");
    EXPECT_EQ(ConnectErrorMessage(R"("plain")"), "plain");
    // No message to show gives an empty string, and so does broken JSON below, so a caller can't
    // tell the two apart by the result.
    EXPECT_EQ(ConnectErrorMessage(R"({"data":1})"), "");
    EXPECT_EQ(ConnectErrorMessage("{"), "");
}

TEST(SocketIOUrl, SplitsAddressIntoEndpointAndNamespace) {
    struct Case {
        const char* url;
        bool secure;
        const char* host;
        int port;
        const char* nsp;
        const char* hostHeader;
    };
    const Case cases[] = {
        {"http://127.0.0.1:3000/gameserver", false, "127.0.0.1", 3000, "/gameserver", "127.0.0.1:3000"},
        {"https://Api.Example.com/rummyserver", true, "api.example.com", 443, "/rummyserver", "api.example.com"},
        {"http://example.com", false, "example.com", 80, "/", "example.com"},
        {"wss://example.com:8443/", true, "example.com", 8443, "/", "example.com:8443"},
        {"ws://[::1]:9000/x", false, "::1", 9000, "/x", "[::1]:9000"},
        {"http://h:80/ns#frag", false, "h", 80, "/ns", "h"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto url = SocketIOUrl::Parse(c.url, &error);
        ASSERT_TRUE(url) << c.url << ": " << error;
        EXPECT_EQ(url->secure, c.secure) << c.url;
        EXPECT_EQ(url->host, c.host) << c.url;
        EXPECT_EQ(url->port, c.port) << c.url;
        EXPECT_EQ(url->nsp, c.nsp) << c.url;
        EXPECT_EQ(url->HostHeader(), c.hostHeader) << c.url;
    }
    // A comma ends the namespace inside a packet, so a namespace can't contain one. Spaces and
    // line breaks would break up the request line of the handshake. Ports 0 and 65536 lie just
    // outside the usable range.
    for (const char* bad :
         {"", "example.com", "ftp://x/", "http://", "http://:80/", "http://h:0/", "http://h:65536/", "http://h:x/",
          "http://user:pw@h/", "http://h/a b", "http://h/a\r\nX: y", "http://[::1/", "http://h/ns,x"}) {
        EXPECT_FALSE(SocketIOUrl::Parse(bad)) << bad;
    }
}

TEST(SocketIOUrl, HandshakeTargetCarriesTheEncodedQuery) {
    auto url = SocketIOUrl::Parse("http://h:1/gameserver?v=2");
    ASSERT_TRUE(url);
    // The fixed parameters come first, then the address's own query, then the given pairs in their
    // order. Encoding works on bytes, so é becomes the two UTF-8 bytes %C3%A9, and a slash in a
    // value is encoded too.
    EXPECT_EQ(url->HandshakeTarget("/socket.io/", {{"playerId", "u 1"}, {"matchId", "a&b=c/é"}}),
              "/socket.io/?EIO=4&transport=websocket&v=2&playerId=u%201&matchId=a%26b%3Dc%2F%C3%A9");
    EXPECT_EQ(PercentEncode("AZaz09-_.~"), "AZaz09-_.~");
}

TEST(ReconnectBackoff, DoublesUpToTheCeilingWithinTheJitter) {
    // r = 0.05: floor(r*10) even, so the deviation is subtracted; r = 0.15: odd, added.
    struct Case {
        double random;
        std::vector<long> delays;
    };
    // With base 1000 and jitter 0.5, r = 0.05 deviates by 0.05 * 0.5 * 1000 = 25, giving 975, and
    // r = 0.15 by 75, giving 1075. The ceiling is applied after the jitter: the fourth delay for
    // 0.05 is 8000 - 400 = 7600, cut to 5000. Capping first would give 4875.
    const Case cases[] = {
        {0.0, {1000, 2000, 4000, 5000, 5000}},
        {0.05, {975, 1950, 3900, 5000, 5000}},
        {0.15, {1075, 2150, 4300, 5000, 5000}},
        {0.99, {1495, 2990, 5000, 5000, 5000}},
    };
    for (const auto& c : cases) {
        ReconnectBackoff backoff(std::chrono::milliseconds(1000), std::chrono::milliseconds(5000), 0.5,
                                 [r = c.random] { return r; });
        for (long expected : c.delays) EXPECT_EQ(backoff.Next().count(), expected) << c.random;
        backoff.Reset();
        EXPECT_EQ(backoff.Attempts(), 0);
    }
    // No random source is passed this time, so the built-in one is used and only bounds can be
    // checked.
    ReconnectBackoff real(std::chrono::milliseconds(1000), std::chrono::milliseconds(5000), 0.5);
    for (int i = 0; i < 100; ++i) {
        auto delay = real.Next().count();
        // The first delay is 1000 less at most half of it. For later ones the check is that a
        // hundred doublings never turn into a negative delay.
        EXPECT_GE(delay, i == 0 ? 500 : 0);
        EXPECT_LE(delay, 5000);
    }
}

}  // namespace
}  // namespace zt::socketio
