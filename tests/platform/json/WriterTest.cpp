// The request-body writers: key order, escaping, number forms, and that what they write reads back.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/json/JsonArrayWriter.h"
#include "platform/json/JsonObjectWriter.h"
#include "platform/json/JsonRead.h"
#include "support/LogCapture.h"

namespace zt {
namespace {

TEST(JsonObjectWriter, KeepsInsertionOrderAndKinds) {
    JsonObjectWriter w;
    w.Add("username", "Ravi").Add("profilePhotoIndex", "3").Add("amount", 5).Add("ok", true).AddNull("none");
    w.Add("optional", std::optional<std::string>{}).Add("text", std::string("t"));
    EXPECT_EQ(w.Str(), R"({"username":"Ravi","profilePhotoIndex":"3","amount":5,"ok":true,"none":null,"optional":null,)"
                       R"("text":"t"})");
    EXPECT_EQ(JsonObjectWriter().Str(), "{}");
}

TEST(JsonObjectWriter, WritesNumbersAsTheServerExpects) {
    test::LogCapture log;
    struct Case {
        double value;
        const char* written;
    };
    for (Case c : {Case{5.0, "5"}, Case{-0.0, "0"}, Case{100.0, "100"}, Case{12.5, "12.5"}, Case{0.1, "0.1"},
                   Case{1.0 / 3, "0.3333333333333333"}, Case{-1500.25, "-1500.25"},
                   Case{9007199254740992.0, "9007199254740992"}, Case{1e300, "1e+300"}}) {
        EXPECT_EQ(JsonObjectWriter().Add("v", c.value).Str(), std::string(R"({"v":)") + c.written + "}") << c.value;
    }
    EXPECT_EQ(JsonObjectWriter().Add("v", 1.0 / 0.0).Str(), R"({"v":null})");
    EXPECT_EQ(JsonObjectWriter().Add("a", -7).Add("b", 42u).Add("c", 9000000000LL).Str(),
              R"({"a":-7,"b":42,"c":9000000000})");
}

TEST(JsonObjectWriter, EscapesTextAndKeys) {
    std::string text = "quote\" back\\ nl\n tab\t cr\r bell\x07 nul" + std::string(1, '\0') + " rupee \xE2\x82\xB9 /";
    std::string written = JsonObjectWriter().Add("k\"ey", text).Str();
    EXPECT_EQ(written,
              "{\"k\\\"ey\":\"quote\\\" back\\\\ nl\\n tab\\t cr\\r bell\\u0007 nul\\u0000 rupee \xE2\x82\xB9 /\"}");
    EXPECT_EQ(GetStringMember(written, "k\"ey"), text);
}

TEST(JsonObjectWriter, InvalidUtf8BecomesReplacementCharacterSoTheBodyStaysValid) {
    std::string written = JsonObjectWriter()
                              .Add("name",
                                   "a\xff"
                                   "b\xc0\xaf"
                                   "c\xE2\x82")
                              .Str();
    EXPECT_EQ(written,
              "{\"name\":\"a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD"
              "c\xEF\xBF\xBD\xEF\xBF\xBD\"}");
    EXPECT_TRUE(GetStringMember(written, "name"));
}

TEST(JsonObjectWriter, TextMapsAndNesting) {
    std::vector<std::pair<std::string, std::string>> ordered{{"playerId", "u1"}, {"value", "6"}, {"matchId", "m\"1"}};
    EXPECT_EQ(JsonObjectWriter::FromTextMap(ordered), R"({"playerId":"u1","value":"6","matchId":"m\"1"})");
    std::map<std::string, std::string> sorted{{"b", "2"}, {"a", "1"}};
    EXPECT_EQ(JsonObjectWriter::FromTextMap(sorted), R"({"a":"1","b":"2"})");

    JsonArrayWriter args;
    args.Add("player_ready").AddNull().Add(6).Add(2.5).Add(false).AddRaw(JsonObjectWriter().Add("x", 1).Str());
    EXPECT_EQ(args.Str(), R"(["player_ready",null,6,2.5,false,{"x":1}])");
    EXPECT_EQ(JsonObjectWriter().AddRaw("args", args.Str()).Str(),
              R"({"args":["player_ready",null,6,2.5,false,{"x":1}]})");
}

TEST(GetMember, ReadsOneMemberWithTheKeyRules) {
    test::LogCapture log;
    const char* payload = R"({"playerId":"u1","Value":"6","count":3,"ok":true,"card":{"code":"KS"},"none":null})";
    EXPECT_EQ(GetStringMember(payload, "playerId"), "u1");
    EXPECT_EQ(GetStringMember(payload, "value"), "6") << "case-insensitive";
    EXPECT_EQ(GetStringMember(payload, "count"), "3");
    EXPECT_EQ(GetStringMember(payload, "ok"), "true");
    EXPECT_EQ(GetStringMember(payload, "none"), std::nullopt);
    EXPECT_EQ(GetStringMember(payload, "missing"), std::nullopt);
    EXPECT_EQ(GetStringMember(payload, "card"), std::nullopt);
    EXPECT_EQ(GetIntMember(payload, "count"), 3);
    EXPECT_EQ(GetIntMember(payload, "value"), 6) << "a string holding an integer";
    EXPECT_EQ(GetIntMember(payload, "playerId"), std::nullopt);
    EXPECT_EQ(GetIntMember(R"({"v":"6x"})", "v"), std::nullopt);
    EXPECT_EQ(GetIntMember(R"({"v":"99999999999"})", "v"), std::nullopt);
    EXPECT_EQ(GetRawMember(payload, "card"), R"({"code":"KS"})");
    EXPECT_EQ(GetRawMember(payload, "none"), "null");
    EXPECT_EQ(GetStringMember(R"({"v":"a","V":"b"})", "v"), "b") << "the last matching key wins";
    EXPECT_EQ(GetStringMember("not json", "v"), std::nullopt);
    EXPECT_EQ(GetStringMember(R"(["v"])", "v"), std::nullopt);
}

}  // namespace
}  // namespace zt
