/*
 * Stateless format tests that read the text in place: PAN by position, the others by character
 * count.
 */
#include "kyc/KycPatterns.h"

namespace zt::KycPatterns {

namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHolderType(char c) {
    constexpr std::string_view kTypes = "pPcChHfFaAtTbBlLjJgG";
    return kTypes.find(c) != std::string_view::npos;
}

}  // namespace

bool IsPan(std::string_view text) {
    // Must come first, because the checks below index up to text[9].
    if (text.size() != 10) return false;
    for (size_t i = 0; i < 3; ++i)
        if (!IsLetter(text[i])) return false;
    if (!IsHolderType(text[3]) || !IsLetter(text[4])) return false;
    for (size_t i = 5; i < 9; ++i)
        if (!IsDigit(text[i])) return false;
    return IsLetter(text[9]);
}

size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    // UTF-8 continuation bytes start with the bits 10 and are skipped, so a two-byte letter
    // followed by "1" counts as 2.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

bool HasAadhaarLength(std::string_view text) {
    return CharacterCount(text) == 12;
}

bool HasOtpLength(std::string_view text) {
    return CharacterCount(text) == 6;
}

}  // namespace zt::KycPatterns
