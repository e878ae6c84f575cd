#pragma once
// Image draws a sprite (or a plain rectangle when it has none) tinted by its colour over the node's rectangle.
// Filled images show only a part: horizontal/vertical bars or a radial sweep from the top (timer rings).
// With raycastTarget the image catches pointer hits for the nearest handler above it.
#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/VisualHash.h"

namespace zt {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Component {
  public:
    Image() = default;
    explicit Image(Color c) : color(c) {}
    Image(SpritePtr s, Color c = Color::White()) : color(c), sprite(std::move(s)) {}

    bool IsRaycastTarget() const override { return raycastTarget; }
    void AddVisualState(VisualHash& hash) const override {
        hash.Add(color);
        hash.AddPointer(sprite.get());
        hash.Add(sprite ? sprite->version : 0);
        hash.Add(static_cast<uint64_t>(type) * 16 + static_cast<uint64_t>(fillMethod));
        hash.Add(fillAmount);
        hash.AddFlag(fillClockwise);
        hash.AddFlag(preserveAspect);
        hash.Add(cornerRadius);
    }

    Color color = Color::White();
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.f;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool raycastTarget = true;
    float cornerRadius = 0;  // rounded rectangle when drawn without a sprite
};

}  // namespace zt
