#pragma once
// Sprite is a picture in memory: RGBA pixels (row 0 at the top), made by code (procedural art) or decoded from a
// downloaded image. The renderer uploads it to a texture on first use and again whenever `version` changes.
// `border` gives nine-slice margins in pixels (left, bottom, right, top) for stretchable panels.
// A picture made by code may come with `make` instead of pixels: it is drawn on first use (the renderer's upload,
// or Pixels()), so a catalogue of pictures of which a screen shows one costs the memory and time of that one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zt {

struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    // 0xAABBGGRR in memory order R, G, B, A; empty until first use when `make` is set (mutable: filling it in
    // does not change the picture a const sprite stands for).
    mutable std::vector<uint32_t> pixels;
    float border[4] = {0, 0, 0, 0};
    uint64_t version = 1;
    // Draws the pixels of a picture made on first use; called once, on the main thread.
    std::function<std::vector<uint32_t>()> make;

    [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0 || (pixels.empty() && !make); }
    // The pixels, drawn now if the picture is made on first use.
    const std::vector<uint32_t>& Pixels() const {
        if (pixels.empty() && make) pixels = make();
        return pixels;
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace zt
