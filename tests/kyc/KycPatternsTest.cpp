// The verification screens' format checks.
#include <gtest/gtest.h>

#include "kyc/KycPatterns.h"

namespace zt {
namespace {

// Checks the PAN pattern and the length checks for Aadhaar numbers and one-time codes, each a yes
// or no answer about one string.
TEST(KycPatterns, PanNeedsAHolderTypeLetter) {
    struct Case {
        const char* pan;
        bool valid;
    };
    // The shape is five letters, four digits and a letter, in either case. The fourth letter is
    // limited to certain values: P and G pass, while ABCDE1234F fails on its D alone. The bar in
    // ABC|E1234F must not count as a letter.
    const Case cases[] = {
        {"ABCPE1234F", true},  {"abcpe1234f", true},  {"ABCGZ0000A", true}, {"ABCDE1234F", false},
        {"ABCP1234EF", false}, {"ABC|E1234F", false}, {"ABCPE1234", false}, {"ABCPE12345F", false},
        {"", false},           {"1BCPE1234F", false},
    };
    for (const Case& c : cases) EXPECT_EQ(KycPatterns::IsPan(c.pan), c.valid) << c.pan;
}

TEST(KycPatterns, LengthsCountCharacters) {
    EXPECT_TRUE(KycPatterns::HasAadhaarLength("abcdefghijkl"));  // only the length is the screen's check
    EXPECT_TRUE(KycPatterns::HasAadhaarLength("234567890123"));
    EXPECT_FALSE(KycPatterns::HasAadhaarLength("23456789012"));
    EXPECT_FALSE(KycPatterns::HasAadhaarLength("2345678901234"));
    EXPECT_TRUE(KycPatterns::HasAadhaarLength("२३४५६७८९०१२३"));  // twelve Devanagari digits, 36 bytes
    EXPECT_TRUE(KycPatterns::HasOtpLength("123456"));
    EXPECT_FALSE(KycPatterns::HasOtpLength("12345"));
    EXPECT_FALSE(KycPatterns::HasOtpLength("1234567"));
}

}  // namespace
}  // namespace zt
