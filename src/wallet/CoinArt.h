#pragma once
// The store's offer pictures: one per size segment, a growing stack of gold coins (one coin for the smallest
// offers, five for the largest). Drawn once and cached. Main thread only.
#include <vector>

#include "platform/engine/Sprite.h"

namespace zt::CoinArt {

[[nodiscard]] const std::vector<SpritePtr>& Segments();

}  // namespace zt::CoinArt
