#pragma once
// The one ASCII case-insensitive comparison of names that are matched without case (JSON keys, HTTP header
// names): only A-Z fold, every other byte compares as it is. It lives under the log so that every engine folder
// can use it.
#include <cstddef>
#include <string_view>

namespace zt::ascii {

[[nodiscard]] constexpr char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

[[nodiscard]] constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

}  // namespace zt::ascii
