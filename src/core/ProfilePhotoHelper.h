#pragma once
// ProfilePhotoHelper is the avatar catalogue: the avatar pictures and the backdrop colours a profile picks by index.
// The program fills it at start-up with the pictures drawn by code; an index outside a list is logged and falls
// back to the first entry. Kept across scene changes. Main thread only.
#include <vector>

#include "core/Singletons.h"
#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"

namespace zt {

// The display form of the user's profile, kept by UserDataContext.
struct ProfileData {
    SpritePtr photo;
    Color backgroundColor = Color::White();
    std::string fullName;
    std::string phNo;
};

class ProfilePhotoHelper : public Component, public SingletonWithGameobject<ProfilePhotoHelper> {
  public:
    static constexpr const char* kTypeName = "ProfilePhotoHelper";

    [[nodiscard]] SpritePtr GetProfileSprite(int index) const;
    [[nodiscard]] Color GetBackdropColor(int index) const;

    std::vector<SpritePtr> sprites;
    std::vector<Color> colors;
};

}  // namespace zt
