#include "wallet/CoinArt.h"

#include <string>

#include "platform/art/PixelCanvas.h"
#include "platform/art/Theme.h"

namespace zt::CoinArt {

namespace {

SpritePtr Stack(int coins) {
    constexpr int kSize = 240;
    PixelCanvas canvas(kSize, kSize);
    // Coins sit on one another from the bottom, each a rim, a face and a shine.
    for (int i = 0; i < coins; ++i) {
        float x = kSize / 2.f + (i % 2 == 0 ? -1.f : 1.f) * (coins > 1 ? 26.f : 0.f);
        // The stack is centred in the picture whatever its height.
        float y = kSize / 2.f + (coins - 1) * 15.f - i * 30.f;
        canvas.FillEllipse({x, y + 8}, {78, 36}, Theme::Colors::AccentDark);
        canvas.FillEllipse({x, y}, {78, 36}, Theme::Colors::Accent);
        canvas.FillEllipse({x, y}, {54, 22}, Theme::Colors::AccentLight);
    }
    return canvas.ToSprite("coins" + std::to_string(coins));
}

}  // namespace

const std::vector<SpritePtr>& Segments() {
    static const std::vector<SpritePtr> sprites = {Stack(1), Stack(2), Stack(3), Stack(4), Stack(5)};
    return sprites;
}

}  // namespace zt::CoinArt
