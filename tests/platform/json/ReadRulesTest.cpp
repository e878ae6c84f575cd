// The reading rules on a probe model that has one member of every kind the payload models use.
#include <gtest/gtest.h>

#include <functional>

#include "platform/json/IsoDateTime.h"
#include "platform/json/JsonReadImpl.h"
#include "support/LogCapture.h"

namespace zt {
namespace {

struct Inner {
    std::optional<std::string> name;
    int count = 0;

    template <class V>
    void Visit(V& v) {
        v("name", name);
        v("count", count);
    }
};

struct Probe {
    std::optional<std::string> text;
    int integer = 0;
    std::optional<int> maybe;
    double number = 0;
    bool flag = false;
    std::optional<DateTime> when;
    std::optional<JsonAny> any;
    std::optional<Inner> inner;
    std::optional<std::vector<std::string>> names;
    std::optional<std::vector<Inner>> items;
    std::optional<std::vector<JsonAny>> anys;
    int Value = 0;  // differs from "value" only in case
    int value = 0;

    template <class V>
    void Visit(V& v) {
        v("text", text);
        v("integer", integer);
        v("maybe", maybe);
        v("number", number);
        v("flag", flag);
        v("when", when);
        v("any", any);
        v("inner", inner);
        v("names", names);
        v("items", items);
        v("anys", anys);
        v("Value", Value);
        v("value", value);
    }
};

DateTime At(std::string_view iso) {
    return *ParseIsoDateTime(iso);
}

struct Case {
    const char* name;
    const char* body;
    std::function<void(const Probe&)> check;  // empty: the body must be unparsable
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ReadRules : public ::testing::TestWithParam<Case> {};

TEST_P(ReadRules, Reads) {
    const Case& c = GetParam();
    test::LogCapture log;
    std::optional<Probe> probe = ReadJson<Probe>(c.body);
    if (!c.check) {
        EXPECT_FALSE(probe.has_value()) << c.body;
        EXPECT_EQ(log.Errors(), 1) << "an unparsable body logs one error line";
        return;
    }
    ASSERT_TRUE(probe.has_value()) << c.body << "\n" << log.ErrorText();
    EXPECT_EQ(log.Errors(), 0);
    c.check(*probe);
}

const Case kCases[] = {
    {"EmptyObjectKeepsDefaults", R"({})",
     [](const Probe& p) {
         EXPECT_FALSE(p.text);
         EXPECT_EQ(p.integer, 0);
         EXPECT_FALSE(p.maybe);
         EXPECT_EQ(p.number, 0);
         EXPECT_FALSE(p.flag);
         EXPECT_FALSE(p.when);
         EXPECT_FALSE(p.any);
         EXPECT_FALSE(p.inner);
         EXPECT_FALSE(p.names);
         EXPECT_FALSE(p.items);
     }},
    {"AllKinds",
     R"({"text":"hi","integer":-7,"maybe":3,"number":12.5,"flag":true,"when":"2024-01-31T18:30:00.000Z",
         "any":{"b":[1,2.50,"x",null]},"inner":{"name":"n","count":2},"names":["a",""],
         "items":[{"count":1},{"name":null}],"anys":[null,1]})",
     [](const Probe& p) {
         EXPECT_EQ(p.text, "hi");
         EXPECT_EQ(p.integer, -7);
         EXPECT_EQ(p.maybe, 3);
         EXPECT_EQ(p.number, 12.5);
         EXPECT_TRUE(p.flag);
         EXPECT_EQ(p.when, At("2024-01-31T18:30:00Z"));
         ASSERT_TRUE(p.any);
         EXPECT_EQ(p.any->text, R"({"b":[1,2.50,"x",null]})");
         ASSERT_TRUE(p.inner);
         EXPECT_EQ(p.inner->name, "n");
         EXPECT_EQ(p.inner->count, 2);
         EXPECT_EQ(p.names, (std::vector<std::string>{"a", ""}));
         ASSERT_TRUE(p.items);
         ASSERT_EQ(p.items->size(), 2u);
         EXPECT_EQ((*p.items)[0].count, 1);
         EXPECT_FALSE((*p.items)[1].name);
         EXPECT_EQ(p.anys, (std::vector<JsonAny>{{"null"}, {"1"}}));
     }},
    {"EmptyTextIsNotAbsentText", R"({"text":""})", [](const Probe& p) { EXPECT_EQ(p.text, std::string()); }},
    {"NullLeavesOptionalMembersAbsent",
     R"({"text":null,"maybe":null,"when":null,"any":null,"inner":null,"names":null,"items":null})",
     [](const Probe& p) {
         EXPECT_FALSE(p.text);
         EXPECT_FALSE(p.maybe);
         EXPECT_FALSE(p.when);
         EXPECT_FALSE(p.any);
         EXPECT_FALSE(p.inner);
         EXPECT_FALSE(p.names);
         EXPECT_FALSE(p.items);
     }},
    {"NullForPlainIntegerIsUnparsable", R"({"text":"kept?","integer":null})", nullptr},
    {"NullForPlainNumberIsUnparsable", R"({"number":null})", nullptr},
    {"NullForBoolIsUnparsable", R"({"flag":null})", nullptr},
    {"NullInsideNestedPlainMemberIsUnparsable", R"({"inner":{"count":null}})", nullptr},
    {"KeysInAnotherCaseFillTheirMember", R"({"TEXT":"a","Integer":4,"fLaG":true,"INNER":{"NAME":"x"}})",
     [](const Probe& p) {
         EXPECT_EQ(p.text, "a");
         EXPECT_EQ(p.integer, 4);
         EXPECT_TRUE(p.flag);
         EXPECT_EQ(p.inner->name, "x");
     }},
    {"ExactNamePreferredBetweenMembersDifferingInCase", R"({"value":1,"Value":2,"VALUE":3})",
     // "value" and "Value" go to their own members; "VALUE" matches neither exactly and goes to the first
     // declared of the two, overwriting it.
     [](const Probe& p) {
         EXPECT_EQ(p.Value, 3);
         EXPECT_EQ(p.value, 1);
     }},
    {"LaterKeyWins", R"({"text":"first","TEXT":"second","integer":1,"integer":2})",
     [](const Probe& p) {
         EXPECT_EQ(p.text, "second");
         EXPECT_EQ(p.integer, 2);
     }},
    {"ExtraKeysIgnoredWhateverTheirValue", R"({"unknown":{"deep":[1,{"x":null}]},"other":null,"integer":5})",
     [](const Probe& p) { EXPECT_EQ(p.integer, 5); }},
    {"WholeFloatFillsInteger", R"({"integer":3.0,"maybe":-2e1})",
     [](const Probe& p) {
         EXPECT_EQ(p.integer, 3);
         EXPECT_EQ(p.maybe, -20);
     }},
    {"FractionForIntegerIsUnparsable", R"({"integer":3.5})", nullptr},
    {"Int32LimitsRead", R"({"integer":2147483647,"maybe":-2147483648})",
     [](const Probe& p) {
         EXPECT_EQ(p.integer, 2147483647);
         EXPECT_EQ(p.maybe, -2147483647 - 1);
     }},
    {"Int32OverflowIsUnparsable", R"({"integer":2147483648})", nullptr},
    {"Int32UnderflowIsUnparsable", R"({"maybe":-2147483649})", nullptr},
    {"StringForIntegerIsUnparsable", R"({"integer":"5"})", nullptr},
    {"StringForNumberIsUnparsable", R"({"number":"12.5"})", nullptr},
    {"BoolForIntegerIsUnparsable", R"({"integer":true})", nullptr},
    {"NumberForBoolIsUnparsable", R"({"flag":1})", nullptr},
    {"StringForBoolIsUnparsable", R"({"flag":"true"})", nullptr},
    {"IntegerFillsNumber", R"({"number":18446744073709551615})",
     [](const Probe& p) { EXPECT_DOUBLE_EQ(p.number, 18446744073709551615.0); }},
    {"NumbersAndBoolsFillTextAsWritten", R"({"text":12.50,"names":[5,true,-3]})",
     [](const Probe& p) {
         EXPECT_EQ(p.text, "12.50");
         EXPECT_EQ(p.names, (std::vector<std::string>{"5", "true", "-3"}));
     }},
    {"ObjectForTextIsUnparsable", R"({"text":{"a":1}})", nullptr},
    {"ArrayForObjectIsUnparsable", R"({"inner":[]})", nullptr},
    {"ObjectForListIsUnparsable", R"({"names":{}})", nullptr},
    {"NullEntryInListOfTextIsUnparsable", R"({"names":["a",null]})", nullptr},
    {"NullEntryInListOfObjectsIsUnparsable", R"({"items":[null]})", nullptr},
    {"WrongEntryInListIsUnparsable", R"({"items":[{"count":1},{"count":"x"}]})", nullptr},
    {"DateWithOffsetIsStoredAsUtc", R"({"when":"2024-02-01T00:00:00+05:30"})",
     [](const Probe& p) { EXPECT_EQ(p.when, At("2024-01-31T18:30:00Z")); }},
    {"DateWithoutFraction", R"({"when":"2024-01-31T18:30:00Z"})",
     [](const Probe& p) { EXPECT_EQ(p.when, At("2024-01-31T18:30:00.000Z")); }},
    {"NotADateIsUnparsable", R"({"when":"yesterday"})", nullptr},
    {"NumberForDateIsUnparsable", R"({"when":1706725800000})", nullptr},
    {"EscapesAndUnicodeInText", R"({"text":"a\"b\\c\n\u20b9 \ud83c\udccf"})",
     [](const Probe& p) { EXPECT_EQ(p.text, "a\"b\\c\n\xE2\x82\xB9 \xF0\x9F\x83\x8F"); }},
    {"WhitespaceAroundTheBody", " \n\t{ \"integer\" : 1 }\r\n ", [](const Probe& p) { EXPECT_EQ(p.integer, 1); }},
};

INSTANTIATE_TEST_SUITE_P(Table, ReadRules, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ReadRulesLog, FailureNamesTheTypeAndThePathButNotTheValue) {
    test::LogCapture log;
    EXPECT_FALSE(ReadJson<Probe>(R"({"text":"s3cr3t-token","items":[{"count":1},{"count":"s3cr3t-value"}]})"));
    std::string errors = log.ErrorText();
    EXPECT_NE(errors.find("Probe"), std::string::npos) << errors;
    EXPECT_NE(errors.find("items[1].count"), std::string::npos) << errors;
    EXPECT_NE(errors.find("expected integer, got string"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("s3cr3t"), std::string::npos) << errors;
}

}  // namespace
}  // namespace zt
