/*
 * Looks colours up in two tables by enum value, and turns their hex codes into channel values from
 * 0 to 1.
 */
#include "ludo/rules/BoardColorsUtils.h"

#include <array>

namespace zt::ludo {
namespace {

// Both tables are indexed by the value of BoardColors, so their order has to follow the enum.
constexpr std::array<std::string_view, 4> kColorCodes = {"#FFDE16", "#019A46", "#EC1C23", "#27AEFF"};
constexpr std::array<std::string_view, 4> kNames = {"Yellow", "Green", "Red", "Blue"};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string_view BoardColorsUtils::GetColorCode(BoardColors color) {
    // The unsigned cast makes a negative value a huge index, so one comparison covers both ends.
    // Out of range gives empty text, which GetColor turns into white.
    const auto i = static_cast<std::size_t>(color);
    return i < kColorCodes.size() ? kColorCodes[i] : std::string_view{};
}

Rgba BoardColorsUtils::GetColor(BoardColors color) {
    return ParseHtmlColor(GetColorCode(color));
}

Rgba BoardColorsUtils::ParseHtmlColor(std::string_view code) {
    if (code.size() != 7 || code[0] != '#') return Rgba{};
    float channels[3];
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(code[1 + 2 * i]);
        const int low = HexDigit(code[2 + 2 * i]);
        if (high < 0 || low < 0) return Rgba{};
        // For "DE" this is (13 * 16 + 14) / 255 = 222 / 255, about 0.87.
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Rgba{channels[0], channels[1], channels[2], 1.0f};
}

std::string_view BoardColorsUtils::Name(BoardColors color) {
    const auto i = static_cast<std::size_t>(color);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<BoardColors> BoardColorsUtils::FromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<BoardColors>(i);
    }
    return std::nullopt;
}

}  // namespace zt::ludo
