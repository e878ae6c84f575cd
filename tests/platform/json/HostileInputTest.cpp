// Bodies that are not what a model expects never crash, never throw and yield no result.
#include <gtest/gtest.h>

#include "core/models/Models.h"
#include "platform/json/JsonRead.h"
#include "support/LogCapture.h"

namespace zt {
namespace {

struct Hostile {
    const char* name;
    std::string body;
};

// GoogleTest finds this overload by the argument's type and uses it to print a parameter. Only the
// name is written, because a body can run to over 200,000 characters.
void PrintTo(const Hostile& h, std::ostream* os) {
    *os << h.name;
}

class HostileBodies : public ::testing::TestWithParam<Hostile> {};

// Two reads of the same body, each as a different model, must each log one error, hence the count
// of two.
TEST_P(HostileBodies, YieldNothingAndLogOnce) {
    test::LogCapture log;
    EXPECT_FALSE(ReadJson<User>(GetParam().body));
    EXPECT_FALSE(ReadJson<ContestTable>(GetParam().body));
    EXPECT_EQ(log.Errors(), 2);
}

// Gives well-formed nested arrays: a depth of 2 yields [[]].
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

const Hostile kHostile[] = {
    {"Empty", ""},
    {"OnlySpaces", "   "},
    {"Null", "null"},
    {"Number", "42"},
    {"String", R"("success")"},
    {"Array", R"([{"success":true}])"},
    {"Html", "<html><body><h1>502 Bad Gateway</h1></body></html>"},
    {"Truncated", R"({"success":true,"data":{"_id":"u1")"},
    {"TrailingGarbage", R"({"success":true} {"success":false})"},
    {"TrailingComma", R"({"success":true,})"},
    {"SingleQuotes", R"({'success':true})"},
    {"Comment", "{\"success\":true /* c */}"},
    {"UnquotedKey", R"({success:true})"},
    {"NaN", R"({"success":true,"data":{"totalBalance":NaN}})"},
    {"HugeExponent", R"({"success":true,"data":{"totalBalance":1e400}})"},
    {"HugeIntegerForInt", R"({"success":true,"data":{"verified":123456789012345678901234567890}})"},
    {"InvalidUtf8InString", "{\"success\":true,\"message\":\"\xff\xfe\"}"},
    {"OverlongUtf8", "{\"success\":true,\"message\":\"\xc0\xaf\"}"},
    {"LoneSurrogateEscape", R"({"success":true,"message":"\ud800"})"},
    {"ControlCharacterInString", "{\"success\":true,\"message\":\"a\x01\"}"},
    {"NulByteOutsideString", std::string("{\"success\":true}\0garbage", 24)},
    {"DeepNestingInIgnoredKey", R"({"success":true,"junk":)" + Nested(100000) + "}"},
    {"DeepObjectNesting",
     [] {
         std::string body;
         // Opens 5000 objects under a key the model reads, unlike the row above, where the depth
         // is in a key it ignores.
         for (int i = 0; i < 5000; ++i) body += R"({"data":)";
         body += "1";
         for (int i = 0; i < 5000; ++i) body += "}";
         return body;
     }()},
    {"DataOfWrongKind", R"({"success":true,"data":"nope"})"},
    {"SuccessAsString", R"({"success":"true","data":{}})"},
};

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, HostileBodies, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<Hostile>& info) { return std::string(info.param.name); });

TEST(HostileBodiesMore, NestingUpToTheLimitInAnAnyMemberIsKept) {
    test::LogCapture log;
    // UserData.fcmDevice sits at depth 2; the limit is 64 levels for the whole body.
    std::string body = R"({"success":true,"data":{"fcmDevice":)" + Nested(60) + "}}";
    auto user = ReadJson<User>(body);
    ASSERT_TRUE(user && user->data && user->data->fcmDevice);
    EXPECT_EQ(user->data->fcmDevice->text, Nested(60));
    // The body's own two objects count too: 2 + 60 = 62 levels fit within 64, while 2 + 63 = 65 do
    // not.
    EXPECT_FALSE(ReadJson<User>(R"({"success":true,"data":{"fcmDevice":)" + Nested(63) + "}}"));
}

TEST(HostileBodiesMore, ManyKeysAndLongStringsAreRead) {
    std::string body = R"({"success":true,"message":")" + std::string(1 << 20, 'x') + R"(")";
    // Adds 20,000 keys, k0 to k19999, after a message of 1,048,576 characters; neither amount may
    // make the read fail.
    for (int i = 0; i < 20000; ++i) body += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
    body += "}";
    auto answer = ReadJson<SimpleBaseModel>(body);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->message->size(), 1u << 20);
}

TEST(HostileBodiesMore, NulInsideAStringIsKept) {
    auto answer = ReadJson<SimpleBaseModel>(R"({"success":true,"message":"a\u0000b"})");
    ASSERT_TRUE(answer);
    // The explicit length of 3 keeps the comparison from stopping at the NUL.
    EXPECT_EQ(*answer->message, std::string("a\0b", 3));
}

}  // namespace
}  // namespace zt
