/*
 * Checks the small helpers for numbers, versions, masked phone numbers, argument lists and rupee
 * amounts by comparing their results with fixed values. These are plain calls that need no App.
 * Timer is the exception: its callbacks run only as the test moves an App's time forward, so its
 * checks depend on how much time has passed at each step. The version and rupee checks are tables,
 * where a new case is one more row.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/Extentions.h"
#include "core/MoneyFormat.h"
#include "core/Timer.h"
#include "platform/engine/App.h"

namespace zt {
namespace {

TEST(Extentions, NumberFormatsAndRounding) {
    EXPECT_EQ(Extentions::ToTwoDecimalString(12.0, false), "12");
    EXPECT_EQ(Extentions::ToTwoDecimalString(12.5, false), "12.50");
    EXPECT_EQ(Extentions::ToTwoDecimalString(12.0, true), "12.00");
    EXPECT_EQ(Extentions::ToTwoDecimalString(100), "100.00");
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    EXPECT_EQ(Extentions::ToInt(2.5), 2);
    EXPECT_EQ(Extentions::ToInt(3.5), 4);
    EXPECT_EQ(Extentions::ToInt(-2.5), -2);
    EXPECT_EQ(Extentions::ToInt(1e300), 2147483647);  // clamped, not undefined
    // The double nearest to 1.005 lies just below it, so it rounds down to 1.0. 0.125 is exact,
    // and its half goes to the even 0.12.
    EXPECT_DOUBLE_EQ(Extentions::ToTwoDecimals(1.005), 1.0);
    EXPECT_DOUBLE_EQ(Extentions::ToTwoDecimals(0.125), 0.12);
    EXPECT_DOUBLE_EQ(Extentions::ToTwoDecimals(0.135), 0.14);
}

TEST(Extentions, VersionComparison) {
    struct Case {
        const char *app, *cloud;
        bool newer;
    };
    // Parts compare as numbers, so 1.10 is newer than 1.2, and an extra part makes 2.0.0 newer
    // than 2.0. A lone number, five parts, an empty text or anything not numeric never counts as
    // newer.
    const Case cases[] = {
        {"1.0.0", "1.0.1", true}, {"1.2", "1.10", true}, {"1.10", "1.2", false},      {"2.0", "2.0.0", true},
        {"2.0.0", "2.0", false},  {"1", "2", false},     {"1.0", "1.0.0.0.1", false}, {"1.0", "1.0", false},
        {"1.0", "", false},       {"1.0", "1.x", false}, {"1.0", "../../x", false},   {"1.0", "2.0-beta", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Extentions::CheckNewVersion(c.app, c.cloud), c.newer) << c.app << " " << c.cloud;
}

TEST(Extentions, MaskMobileHidesOnlyMiddleDigits) {
    EXPECT_EQ(Extentions::MaskMobile("123"), "123");
    // Repeated because the hidden digits may differ from call to call; only the bounds are fixed:
    // one to four X, at positions 2 to 7.
    for (int i = 0; i < 200; ++i) {
        std::string masked = Extentions::MaskMobile("9876543210");
        ASSERT_EQ(masked.size(), 10u);
        EXPECT_EQ(masked.substr(0, 2), "98");
        EXPECT_EQ(masked.substr(8), "10");
        int hidden = 0;
        for (size_t p = 0; p < masked.size(); ++p)
            if (masked[p] == 'X') {
                ++hidden;
                EXPECT_TRUE(p >= 2 && p <= 7) << masked;
            }
        EXPECT_TRUE(hidden >= 1 && hidden <= 4) << masked;
    }
}

TEST(Extentions, GetValueByKeyTakesTheFirstPairAndReportsErrors) {
    ArgumentList args{
        {"KModeSelect", std::string("Classic")}, {"KDepositAmount", 50}, {"KModeSelect", std::string("Turbo")}};
    EXPECT_EQ(Extentions::GetValueByKey<std::string>(args, "KModeSelect"), "Classic");
    std::string error;
    EXPECT_FALSE(Extentions::GetValueByKey<std::string>(args, "KDepositAmount", &error));
    EXPECT_NE(error.find("The value associated with the key 'KDepositAmount' is not of type"), std::string::npos);
    // The same error string is passed again, and the exact comparison shows that the earlier
    // message was replaced, not added to.
    EXPECT_FALSE(Extentions::GetValueByKey<int>(args, "KWithdrawAmount", &error));
    EXPECT_EQ(error, "The key 'KWithdrawAmount' was not found.");
}

TEST(Timer, RestartRunsOnceAfterTheSecondDelayAndKillCancels) {
    App app;
    int runs = 0;
    Timer timer(1.0f, [&] { ++runs; });
    app.RunFor(0.5, 0.05);
    // At 0.5 s the timer is set anew and is due at 1.5 s. By 1.4 s nothing has run, though the
    // first delay would have ended at 1.0 s; by 1.6 s it has run once.
    timer.RestartTimer(1.0f, [&] { ++runs; });
    app.RunFor(0.9, 0.05);
    EXPECT_EQ(runs, 0);
    app.RunFor(0.2, 0.05);
    EXPECT_EQ(runs, 1);
    timer.RestartTimer(0.5f, [&] { ++runs; });
    timer.Kill();
    app.RunFor(1.0, 0.05);
    EXPECT_EQ(runs, 1);
}

// Every balance on every screen reads the same: two decimals and the sign in front, and nonsense from the wire
// still fits its label.
TEST(FormatRupees, OneFormatForEveryBalance) {
    struct Case {
        double amount;
        const char* shown;
    };
    for (const Case& c :
         {Case{600, "₹600.00"}, Case{0, "₹0.00"}, Case{550.5, "₹550.50"}, Case{12.345, "₹12.35"}, Case{0.005, "₹0.01"},
          Case{-38.14, "-₹38.14"}, Case{-0.001, "₹0.00"}, Case{std::numeric_limits<double>::quiet_NaN(), "₹0.00"},
          Case{std::numeric_limits<double>::infinity(), "₹0.00"}, Case{1e300, "₹0.00"}}) {
        // -0.001 rounds to zero and must lose its sign, while NaN, infinity and 1e300 show as
        // zero.
        EXPECT_EQ(FormatRupees(c.amount), c.shown) << c.amount;
    }
}

}  // namespace
}  // namespace zt
