/*
 * Builds the avatar's nodes and writes profile data into them. Create() makes the tree and fills
 * the component's pointers, then UpdateData() passes the colour, picture and name to one setter
 * each. The setters skip a part whose pointer is null.
 */
#include "ui/ProfilePhoto.h"

#include "platform/art/Theme.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"

namespace zt {

ProfilePhoto* ProfilePhoto::Create(Node* parent, float size, NameTag nameTag) {
    const bool showNameTag = nameTag != NameTag::None;
    Node* root = parent->CreateChild("ProfilePhoto");
    root->sizeDelta = {size, size};
    auto* widget = root->AddComponent<ProfilePhoto>();
    widget->showNameTag = showNameTag;
    widget->backdrop = root->AddComponent<Image>(Theme::Colors::Secondary);
    // Half the size as radius gives a circle. At size 200 the picture is 172 wide, leaving a rim
    // of 14.
    widget->backdrop->cornerRadius = size / 2;
    Node* picture = root->CreateChild("Photo");
    picture->sizeDelta = {size * 0.86f, size * 0.86f};
    widget->photo = picture->AddComponent<Image>();
    widget->photo->raycastTarget = false;
    widget->photo->preserveAspect = true;
    Node* tag = root->CreateChild("NameTag");
    // Hangs the tag by its top edge from the bottom of the avatar, 12 units lower.
    tag->SetAnchors({0.5f, 0}, {0.5f, 0}, {0.5f, 1});
    tag->anchoredPosition = {0, -12};
    tag->sizeDelta = {size * 2.2f, Theme::Fonts::Caption * 1.4f};
    // The member Label hides the type of that name inside this class, hence the zt:: qualifier.
    widget->Label = tag->AddComponent<zt::Label>(
        "", Theme::Fonts::Caption, nameTag == NameTag::OnDark ? Theme::Colors::TextOnDark : Theme::Colors::TextPrimary);
    widget->LabelObject = tag;
    // The tag is built even for None, so ShowNameTag(true) can still reveal it later.
    tag->SetActive(showNameTag);
    return widget;
}

void ProfilePhoto::Start() {
    // Applies the flag again, in case it was set directly after creation.
    ShowNameTag(showNameTag);
}

void ProfilePhoto::UpdateData(const ProfileData& data) {
    UpdateBackdrop(data.backgroundColor);
    UpdatePhoto(data.photo);
    UpdateNameTag(data.fullName);
}

void ProfilePhoto::UpdateBackdrop(Color color) {
    if (backdrop) backdrop->color = color;
}

void ProfilePhoto::UpdatePhoto(SpritePtr picture) {
    if (photo) photo->sprite = std::move(picture);
}

void ProfilePhoto::UpdateNameTag(const std::string& name) {
    if (Label) Label->text = name;
}

void ProfilePhoto::ShowNameTag(bool show) {
    showNameTag = show;
    if (Label && LabelObject) LabelObject->SetActive(show);
}

}  // namespace zt
