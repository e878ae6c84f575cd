#pragma once
// Sprite is a picture in memory: RGBA pixels (row 0 at the top), made by code (procedural art) or decoded from a
// downloaded image. The renderer uploads it to a texture on first use and again whenever `version` changes.
// `border` gives nine-slice margins in pixels (left, bottom, right, top) for stretchable panels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zt {

struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xAABBGGRR in memory order R, G, B, A
    float border[4] = {0, 0, 0, 0};
    uint64_t version = 1;

    [[nodiscard]] bool Empty() const { return width <= 0 || height <= 0 || pixels.empty(); }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace zt
