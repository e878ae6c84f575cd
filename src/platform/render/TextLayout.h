#pragma once
// TextLayout breaks lines of rich-text runs into lines that fit a width, at spaces, and inside a word only when the
// word alone is wider than the line. Measuring is the caller's (the font), so the layout is testable without
// fonts. Pure functions.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/render/RichText.h"

namespace zt {

struct LaidOutLine {
    TextLine runs;
    float width = 0;
};

class TextLayout {
  public:
    // Width of `text` in the regular or bold face.
    using Measure = std::function<float(std::string_view text, bool bold)>;

    // Wraps each line at `maxWidth` (0 or less: no wrapping); trailing spaces at a break are dropped.
    static std::vector<LaidOutLine> Wrap(const std::vector<TextLine>& lines, float maxWidth, const Measure& measure);
};

}  // namespace zt
