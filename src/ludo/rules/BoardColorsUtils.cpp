/*
 * Converts between a colour and its name through one table indexed by the enumerator's numeric
 * value, so the table's order must match the enumeration.
 */
#include "ludo/rules/BoardColorsUtils.h"

#include <array>

namespace zt::ludo {
namespace {

constexpr std::array<std::string_view, 4> kNames = {"Yellow", "Green", "Red", "Blue"};

}  // namespace

std::string_view BoardColorsUtils::Name(BoardColors color) {
    const auto i = static_cast<std::size_t>(color);
    // A value outside the table gives an empty view.
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<BoardColors> BoardColorsUtils::FromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<BoardColors>(i);
    }
    return std::nullopt;
}

}  // namespace zt::ludo
