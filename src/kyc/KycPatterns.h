#pragma once
// The format checks of the verification screens: the PAN pattern, and the lengths of Aadhaar numbers and OTPs
// counted in characters as typed. Plain functions.
#include <cstddef>
#include <string_view>

namespace zt::KycPatterns {

// Three letters, a holder-type letter (P, C, H, F, A, T, B, L, J or G in either case), a letter, four digits and
// a letter: "ABCPE1234F". The type letter is only ever one of those ten (a "|" is not a type).
[[nodiscard]] bool IsPan(std::string_view text);
// Characters (not bytes) of UTF-8 text.
[[nodiscard]] size_t CharacterCount(std::string_view text);
// The Aadhaar check of the screens: twelve characters (only the length is tested; the server checks digits).
[[nodiscard]] bool HasAadhaarLength(std::string_view text);
// Six characters.
[[nodiscard]] bool HasOtpLength(std::string_view text);

}  // namespace zt::KycPatterns
