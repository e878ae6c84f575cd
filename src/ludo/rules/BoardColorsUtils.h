#pragma once
// BoardColorsUtils maps the four Ludo colours to their colour codes, RGBA values and enumeration names (the text
// form stored in KPlayerColorSelect and used as the token picture's name). Stateless; any thread.
#include <optional>
#include <string_view>

#include "ludo/rules/LudoTypes.h"

namespace zt::ludo {

struct Rgba {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

class BoardColorsUtils {
  public:
    // "#FFDE16", "#019A46", "#EC1C23" or "#27AEFF".
    [[nodiscard]] static std::string_view GetColorCode(BoardColors color);
    [[nodiscard]] static Rgba GetColor(BoardColors color);
    // Parses "#RRGGBB" into an opaque colour; anything else gives opaque white.
    [[nodiscard]] static Rgba ParseHtmlColor(std::string_view code);
    // "Yellow", "Green", "Red" or "Blue".
    [[nodiscard]] static std::string_view Name(BoardColors color);
    // The colour whose enumeration name is exactly `name`; nothing for any other text.
    [[nodiscard]] static std::optional<BoardColors> FromName(std::string_view name);
};

}  // namespace zt::ludo
