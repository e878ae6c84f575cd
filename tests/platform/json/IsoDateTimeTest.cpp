/*
 * Checks the conversion between ISO 8601 text and a time in milliseconds since the epoch, in both
 * directions. Reading accepts several spellings of one instant and refuses malformed or impossible
 * dates; writing has a single form, in UTC with three fraction digits.
 */
#include <gtest/gtest.h>

#include "platform/json/IsoDateTime.h"

namespace zt {
namespace {

using std::chrono::milliseconds;

// 2024-01-31T18:30:00Z in milliseconds since the epoch.
constexpr long long kBase = 1706725800000LL;

TEST(IsoDateTime, ReadsTheFormsTheServerMayWrite) {
    struct Case {
        const char* text;
        long long millis;
    };
    // Offsets are taken off to reach UTC: midnight at +05:30 is 18:30 the day before, and 13:30 at
    // -05 is 18:30. Text without a zone is read as UTC. A date alone means midnight, 18.5 hours or
    // 66,600,000 ms before kBase.
    for (Case c :
         {Case{"2024-01-31T18:30:00.000Z", kBase}, Case{"2024-01-31T18:30:00Z", kBase},
          Case{"2024-01-31T18:30:00.5Z", kBase + 500}, Case{"2024-01-31T18:30:00.123456789Z", kBase + 123},
          Case{"2024-02-01T00:00:00+05:30", kBase}, Case{"2024-02-01T00:00:00.000+0530", kBase},
          Case{"2024-01-31T13:30:00-05", kBase}, Case{"2024-01-31T18:30Z", kBase}, Case{"2024-01-31T18:30:00", kBase},
          Case{"2024-01-31", kBase - 66600000LL}, Case{"1970-01-01T00:00:00Z", 0},
          Case{"2024-02-29T00:00:00Z", 1709164800000LL}, Case{"0001-01-01T00:00:00Z", -62135596800000LL}}) {
        auto time = ParseIsoDateTime(c.text);
        ASSERT_TRUE(time) << c.text;
        EXPECT_EQ(time->time_since_epoch(), milliseconds(c.millis)) << c.text;
    }
}

TEST(IsoDateTime, RefusesWhatIsNotADate) {
    // Many of these are one step from a valid form: 29 February in a common year, hour 24, an
    // offset of 24:00, or a trailing newline.
    for (const char* text : {"",
                             "yesterday",
                             "2024-1-31",
                             "2024-01-31T",
                             "2024-01-31 18:30:00Z",
                             "2023-02-29",
                             "2024-13-01",
                             "2024-00-10",
                             "2024-01-32",
                             "2024-01-31T24:00:00Z",
                             "2024-01-31T18:60Z",
                             "2024-01-31T18:30:61Z",
                             "2024-01-31T18:30:00.Z",
                             "2024-01-31T18:30:00ZZ",
                             "2024-01-31T18:30:00+5:30",
                             "2024-01-31T18:30:00+05:",
                             "2024-01-31T18:30:00+24:00",
                             "2024-01-31T18:30:00X",
                             "+2024-01-31",
                             "2024-01-31T18:30:00.000Z\n"}) {
        EXPECT_FALSE(ParseIsoDateTime(text)) << text;
    }
}

TEST(IsoDateTime, WritesWhatItReads) {
    // Seven milliseconds shows that the fraction is padded to three digits.
    DateTime time{milliseconds(kBase + 7)};
    EXPECT_EQ(FormatIsoDateTime(time), "2024-01-31T18:30:00.007Z");
    EXPECT_EQ(ParseIsoDateTime(FormatIsoDateTime(time)), time);
    // Before the epoch the count is negative, so the split into day and time has to round down;
    // rounding towards zero would land on 1 January 1970.
    EXPECT_EQ(FormatIsoDateTime(DateTime{milliseconds(-1)}), "1969-12-31T23:59:59.999Z");
}

}  // namespace
}  // namespace zt
