#pragma once
// ProfilePhoto is the avatar widget: a coloured round backdrop, the avatar picture on it, and an optional name tag.
#include <string>

#include "core/ProfilePhotoHelper.h"
#include "platform/engine/Component.h"

namespace zt {

class Image;
class Label;
class Node;

class ProfilePhoto : public Component {
  public:
    // Whether a name is written under the picture, and in the ink that reads on the background it sits on.
    enum class NameTag { None, OnLight, OnDark };
    // Builds the widget's nodes under `parent` at `size` and returns it.
    static ProfilePhoto* Create(Node* parent, float size, NameTag nameTag = NameTag::OnLight);

    void Start() override;
    void UpdateData(const ProfileData& data);
    void UpdateBackdrop(Color color);
    void UpdatePhoto(SpritePtr picture);
    void UpdateNameTag(const std::string& name);
    void ShowNameTag(bool show);

    Image* backdrop = nullptr;
    Image* photo = nullptr;
    zt::Label* Label = nullptr;
    Node* LabelObject = nullptr;
    bool showNameTag = true;
};

}  // namespace zt
