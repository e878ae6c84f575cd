/*
 * Looks up a profile's picture and backdrop by index, in two lists that are checked separately.
 */
#include "core/ProfilePhotoHelper.h"

#include "core/Debug.h"

namespace zt {

// Negative indexes take the fallback too. The result is null when the catalogue has no sprites, so
// callers must allow for that.
SpritePtr ProfilePhotoHelper::GetProfileSprite(int index) const {
    if (index >= 0 && index < static_cast<int>(sprites.size())) return sprites[index];
    Debug::LogError("Sprite Index Greater than Available Sprites");
    return sprites.empty() ? nullptr : sprites[0];
}

Color ProfilePhotoHelper::GetBackdropColor(int index) const {
    if (index >= 0 && index < static_cast<int>(colors.size())) return colors[index];
    Debug::LogError("Background Index Greater than Colors");
    // With no colours at all the backdrop is white.
    return colors.empty() ? Color::White() : colors[0];
}

}  // namespace zt
