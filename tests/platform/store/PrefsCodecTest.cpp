/*
 * Checks the text format without touching files: encoding and decoding must give back the same
 * entries for all byte values, and decoding must refuse a text as a whole when part of it is
 * wrong, instead of returning the entries that could be read.
 */
#include <gtest/gtest.h>

#include "platform/store/PrefsCodec.h"

namespace zt {
namespace {

TEST(PrefsCodec, EveryByteSurvivesInKeysAndValues) {
    std::string allBytes;
    // Counts in an int, since a char could not reach 256 and the loop would not end.
    for (int i = 0; i < 256; ++i) allBytes += static_cast<char>(i);
    PrefsCodec::Entries entries{
        {"", "empty key"},
        {"empty value", ""},
        {"a=b", "c=d=e"},
        {"back\\slash", "\\x41 is not an escape here"},
        {"lines", "one\ntwo\r\nthree"},
        {"end", "end"},
        {"rupee", "\xE2\x82\xB9 100"},
        {allBytes, allBytes},
    };
    std::string text = PrefsCodec::Encode(entries);
    auto decoded = PrefsCodec::Decode(text);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, entries);
    // One line per entry plus header and end: no value can add a line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(entries.size() + 2));
}

TEST(PrefsCodec, RejectsAnythingButAWholeWellFormedText) {
    const std::string good = PrefsCodec::Encode({{"KPlayerColorSelect", "Red"}});
    struct Case {
        const char* what;
        std::string text;
    };
    // The good text ends in "end" and a newline: taking off 4 bytes removes that line, taking off
    // 1 leaves it unfinished. The binary case passes its length, 3 + 7 = 10, because it starts
    // with a zero byte and would otherwise be read as empty.
    const Case cases[] = {
        {"empty", ""},
        {"header only", "zentaro-prefs 1\n"},
        {"cut before end", good.substr(0, good.size() - 4)},
        {"cut inside end", good.substr(0, good.size() - 1)},
        {"wrong header", "zentaro-prefs 2\nend\n"},
        {"line without =", "zentaro-prefs 1\nkey\nend\n"},
        {"unknown escape", "zentaro-prefs 1\nk=\\q\nend\n"},
        {"short hex escape", "zentaro-prefs 1\nk=\\x4\nend\n"},
        {"bad hex escape", "zentaro-prefs 1\nk=\\xzz\nend\n"},
        {"dangling backslash", "zentaro-prefs 1\nk=v\\\nend\n"},
        {"bare = in value", "zentaro-prefs 1\nk=v=w\nend\n"},
        {"raw control byte", "zentaro-prefs 1\nk=v\tw\nend\n"},
        {"duplicate key", "zentaro-prefs 1\nk=1\nk=2\nend\n"},
        {"text after end", good + "k=v\n"},
        {"binary garbage", std::string("\x00\xff\x13zentaro", 10)},
    };
    for (const Case& c : cases) EXPECT_FALSE(PrefsCodec::Decode(c.text).has_value()) << c.what;
    // Header and end line alone are a valid store with no entries, unlike the empty text above.
    EXPECT_TRUE(PrefsCodec::Decode("zentaro-prefs 1\nend\n").has_value());
}

}  // namespace
}  // namespace zt
