#pragma once
// BoardColorsUtils maps the four Ludo colours to their enumeration names (the text form stored in
// KPlayerColorSelect and used as the token picture's name); what each looks like is the theme's (LudoArt::ToColor).
// Stateless; any thread.
#include <optional>
#include <string_view>

#include "ludo/rules/LudoTypes.h"

namespace zt::ludo {

class BoardColorsUtils {
  public:
    // "Yellow", "Green", "Red" or "Blue".
    [[nodiscard]] static std::string_view Name(BoardColors color);
    // The colour whose enumeration name is exactly `name`; nothing for any other text.
    [[nodiscard]] static std::optional<BoardColors> FromName(std::string_view name);
};

}  // namespace zt::ludo
