#pragma once
// Label draws text in the node's rectangle. The text may carry "<b>" ... "</b>" for bold runs and "\n" for line
// breaks; long lines wrap at the rectangle's width when wrap is on. Size is in canvas pixels.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/VisualHash.h"

namespace zt {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Label : public Component {
  public:
    Label() = default;
    explicit Label(std::string t, float size = 40, Color c = Color::Black())
        : text(std::move(t)), fontSize(size), color(c) {}

    bool IsRaycastTarget() const override { return raycastTarget; }
    void AddVisualState(VisualHash& hash) const override {
        hash.Add(text);
        hash.Add(fontSize);
        hash.Add(color);
        hash.Add(static_cast<uint64_t>(alignment) * 16 + (bold ? 1 : 0) + (richText ? 2 : 0) + (wrap ? 4 : 0) +
                 (autoShrink ? 8 : 0));
    }

    std::string text;
    float fontSize = 40;
    Color color = Color::Black();
    bool bold = false;
    bool richText = true;
    bool wrap = true;
    // Shrinks the font (down to half) until the text fits its rectangle.
    bool autoShrink = false;
    TextAlign alignment = TextAlign::Center;
    bool raycastTarget = false;
};

}  // namespace zt
