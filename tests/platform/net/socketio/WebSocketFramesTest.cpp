// The WebSocket frames our client writes and the server frame headers it reads, and the JSON check every event
// passes, held against the JSON library's own verdict.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "platform/net/socketio/SocketIOPacket.h"
#include "platform/net/socketio/WebSocketFrames.h"

namespace zt::socketio {
namespace {

// Checks the bytes at the WebSocket boundary and the JSON check behind it. For outgoing frames the
// test reads the header and removes the mask with its own code, so writer and test share no logic.
// For incoming ones a table says whether a header is complete, needs more bytes or must be
// refused. The JSON check has no table of answers: both a fixed list and thousands of damaged
// texts are judged by nlohmann::json::accept, and the two verdicts must match.
TEST(WebSocketFrames, ClientFramesCarryTheirLengthAndAMaskedPayload) {
    const uint32_t mask = 0xA1B2C3D4;
    // 7 and 8: the payload all tail or all whole words of the eight-byte masking.
    for (size_t length :
         {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{125}, size_t{126}, size_t{65535}, size_t{65536}}) {
        std::string payload(length, 'x');
        // The letters repeat every 26 bytes, which is no multiple of 4 or 8, so masking that
        // shifted or repeated a word would not go unnoticed as it would with equal bytes.
        for (size_t i = 0; i < length; ++i) payload[i] = static_cast<char>('a' + i % 26);
        // The frame must be added behind what the buffer already holds, such as earlier frames
        // still waiting to be written.
        std::string out = "before";
        AppendClientFrame(out, Opcode::Text, payload, mask);
        ASSERT_EQ(out.substr(0, 6), "before");
        std::string_view frame(out);
        frame.remove_prefix(6);
        EXPECT_EQ(static_cast<uint8_t>(frame[0]), 0x81) << length;  // FIN, text
        const auto b1 = static_cast<uint8_t>(frame[1]);
        EXPECT_TRUE(b1 & 0x80) << length;  // masked
        size_t header = 2;
        // The low seven bits are the length itself up to 125. 126 and 127 are markers which say
        // that the length follows in two or eight bytes, high byte first.
        uint64_t told = b1 & 0x7F;
        if (told == 126) {
            told = (uint64_t{static_cast<uint8_t>(frame[2])} << 8) | static_cast<uint8_t>(frame[3]);
            header = 4;
        } else if (told == 127) {
            told = 0;
            for (int i = 2; i < 10; ++i) told = (told << 8) | static_cast<uint8_t>(frame[i]);
            header = 10;
        }
        EXPECT_EQ(told, length);
        // The shortest form is required. The lengths tested sit on both sides of each step: 125
        // takes 2 bytes and 126 takes 4, 65535 still takes 4 and 65536 takes 10.
        EXPECT_EQ(header, length < 126 ? 2u : length <= 0xFFFF ? 4u : 10u) << length;
        // The extra 4 bytes are the mask, between header and payload. This is an ASSERT because
        // the loop below indexes into the frame.
        ASSERT_EQ(frame.size(), header + 4 + length);
        std::string unmasked(frame.substr(header + 4));
        // XOR with the same mask byte restores the original, and payload byte i uses mask byte i %
        // 4, counted from the start of the payload.
        for (size_t i = 0; i < unmasked.size(); ++i)
            unmasked[i] = static_cast<char>(unmasked[i] ^ frame[header + i % 4]);
        EXPECT_EQ(unmasked, payload) << length;
        EXPECT_EQ(static_cast<uint8_t>(frame[header]), 0xD4);  // the mask's first byte is its low one
    }
}

TEST(WebSocketFrames, ServerHeadersAreReadOrRefused) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        HeaderRead result;
        uint64_t length;
        size_t headerBytes;
    };
    // The s suffix keeps the full length of each literal. Without it a std::string would stop at
    // the first zero byte, and the 16-bit case \x81\x7E\x01\x00 (0x0100 = 256) would turn into an
    // incomplete header. The second row has no payload and is still Ok: reading a header doesn't
    // wait for the bytes it announces.
    const Case cases[] = {
        {"\x81\x05hello"s, HeaderRead::Ok, 5, 2},
        {"\x01\x03"s, HeaderRead::Ok, 3, 2},            // the first part of a fragmented text
        {"\x81\x7E\x01\x00"s, HeaderRead::Ok, 256, 4},  // 16-bit length
        {"\x82\x7F\x00\x00\x00\x00\x00\x01\x00\x00"s, HeaderRead::Ok, 65536, 10},
        {"\x89\x00"s, HeaderRead::Ok, 0, 2},  // ping
        {""s, HeaderRead::Incomplete, 0, 0},
        {"\x81"s, HeaderRead::Incomplete, 0, 0},
        {"\x81\x7E\x01"s, HeaderRead::Incomplete, 0, 0},
        {"\x81\x7F\x00\x00\x00\x00\x00\x00\x01"s, HeaderRead::Incomplete, 0, 0},
        {"\x81\x85mask"s, HeaderRead::Bad, 0, 0},                              // masked by the server
        {"\xC1\x01"s, HeaderRead::Bad, 0, 0},                                  // reserved bit without an extension
        {"\x83\x00"s, HeaderRead::Bad, 0, 0},                                  // unknown data opcode
        {"\x8B\x00"s, HeaderRead::Bad, 0, 0},                                  // unknown control opcode
        {"\x09\x00"s, HeaderRead::Bad, 0, 0},                                  // fragmented ping
        {"\x89\x7E\x00\x7E"s, HeaderRead::Bad, 0, 0},                          // control frame over 125 bytes
        {"\x82\x7F\x80\x00\x00\x00\x00\x00\x00\x00"s, HeaderRead::Bad, 0, 0},  // 2^63
    };
    for (const Case& c : cases) {
        FrameHeader header;
        std::string error;
        ASSERT_EQ(ReadServerFrameHeader(c.bytes, &header, &error), c.result) << ::testing::PrintToString(c.bytes);
        // Only a refusal has to explain itself. Incomplete is no error, just a request to come
        // back with more bytes.
        if (c.result == HeaderRead::Bad) {
            EXPECT_FALSE(error.empty());
        }
        // The zeros in the rows that are not Ok are fillers, so the header fields must not be
        // compared there.
        if (c.result != HeaderRead::Ok) continue;
        EXPECT_EQ(header.length, c.length);
        // Counts the header alone: in the first case 2, with the five bytes of "hello" left for
        // the caller to take.
        EXPECT_EQ(header.headerBytes, c.headerBytes);
    }
}

// Our own JSON check says yes exactly where the JSON library does (within the nesting limit).
TEST(JsonCheck, AgreesWithTheJsonLibrary) {
    using namespace std::string_literals;
    // The list holds no expected answers, so a new entry needs only the text. Valid and broken
    // forms stand side by side, as the check must neither refuse good input nor let bad input
    // through: 1e+5 next to 1e, [] next to [,], and a full surrogate pair next to half of one.
    const std::string cases[] = {
        "0",
        "-0",
        "01",
        "1.",
        ".5",
        "1e",
        "1e+5",
        "1E-5",
        "-",
        "--1",
        "1.5e3",
        "-12.25",
        "2e",
        "+1",
        "true",
        "tru",
        "truex",
        "false",
        "null",
        "nul",
        "nulls",
        "[]",
        "[,]",
        "[1,]",
        "[1 2]",
        "{}",
        "{\"a\":1}",
        "{\"a\"}",
        "{\"a\":}",
        "{a:1}",
        "{\"a\":1,}",
        "{\"a\":1 \"b\":2}",
        "[[[]]]",
        "[[]",
        "[]]",
        " \t\n\r[ 1 , 2 ]\r\n ",
        "\"\"",
        "\"a",
        "\"\\\"\"",
        "\"\\x\"",
        "\"\\u00e9\"",
        "\"\\u00E9\"",
        "\"\\u00g9\"",
        "\"\\uD83D\\uDE00\"",
        "\"\\uD83D\"",
        "\"\\uDE00\"",
        "\"\\uD83Dx\"",
        "\"\\uD83D\\u0041\"",
        "\"\t\"",
        "\"\x7f\"",
        "\"\xc3\xa9\"",
        "\"\xc3\"",
        "\"\xc0\x80\"",
        "\"\xe0\x80\x80\"",
        "\"\xe0\xa0\x80\"",
        "\"\xed\xa0\x80\"",
        "\"\xed\x9f\xbf\"",
        "\"\xf0\x9f\x98\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xf5\x80\x80\x80\"",
        "\"\xf0\x8f\xbf\xbf\"",
        "\"\xe2\x82\"",
        "\xef\xbb\xbf[1]",
        "[1]\xef\xbb\xbf",
        "",
        " ",
        "[\"a\\/b\"]",
        "{\"\xc3\xa9\":[true,false,null]}",
        "1 2",
        "[1]x",
        "\"a\"\"b\"",
    };
    for (const std::string& text : cases)
        EXPECT_EQ(IsJsonValue(text), nlohmann::json::accept(text)) << ::testing::PrintToString(text);
    // Damaged copies of a realistic event payload, a byte changed, dropped or doubled at a time.
    const std::string seed =
        R"(["turn",{"playerId":"u1","dice":[6,2],"note":"caf\u00e9 \ud83d\ude00 ok","t":-1.5e3,"x":null}])";
    // The fixed seed makes a failure repeatable: the standard defines the sequence of mt19937
    // exactly. Plain remainders are used below because the results of the standard distributions
    // may differ between libraries.
    std::mt19937 random(7);
    // Mostly characters that mean something in JSON, plus bytes above 0x7F that disturb UTF-8, so
    // a single change is likely to matter to the parser.
    const char pool[] = "[]{}\",:\\u0123456789eE+-.tfn \x80\xc3\xed\xf0\xff";
    for (int i = 0; i < 20000; ++i) {
        std::string text = seed;
        // One to three edits keep the text close to valid. With many more, nearly every copy would
        // be refused early and the deeper rules would hardly be reached.
        for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
            size_t at = random() % text.size();
            switch (random() % 3) {
                case 0:
                    // The - 1 leaves out the zero byte that ends the literal.
                    text[at] = pool[random() % (sizeof pool - 1)];
                    break;
                case 1:
                    text.erase(at, 1);
                    break;
                default:
                    text.insert(at, 1, text[at]);
                    break;
            }
            // Three removals can't empty the present seed text. With a much shorter one the next
            // round would take a remainder by zero, which this prevents.
            if (text.empty()) text = "[";
        }
        // ASSERT stops at the first disagreement and prints the text, ready to be added to the
        // list above. EXPECT could print thousands of them.
        ASSERT_EQ(IsJsonValue(text), nlohmann::json::accept(text)) << ::testing::PrintToString(text);
    }
}

}  // namespace
}  // namespace zt::socketio
