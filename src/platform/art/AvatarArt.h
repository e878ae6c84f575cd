#pragma once
// AvatarArt is the avatar catalogue drawn by code: friendly faces (people and animals) on transparency, cut to a
// circle so they sit on the round backdrop of the avatar widget, and the backdrop colours a profile chooses from.
// The program hands both lists to ProfilePhotoHelper at start-up. Pictures are drawn once. Main thread.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

namespace zt {

class AvatarArt {
  public:
    static constexpr int kPictureCount = 16;
    static constexpr int kPictureSize = 256;

    // All pictures, in catalogue order (index = the profile's photo number).
    static const std::vector<SpritePtr>& Pictures();
    // One picture; an index outside the catalogue gives the first.
    static SpritePtr Picture(int index);
    // The backdrop colours, in catalogue order.
    static const std::vector<Color>& BackdropColors();
};

}  // namespace zt
