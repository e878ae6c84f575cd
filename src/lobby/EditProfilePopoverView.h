#pragma once
// EditProfilePopoverView is the profile editor: the avatar choice (pictures and backdrop colours on two tabs) with
// a live preview, then the name, saved together to user/editProfile. The chosen indexes live only while the page
// is open. EditProfilePhotoButton is one avatar or colour choice with its tick. Owned by their nodes in the
// main-menu scene; main thread only.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "ui/nav/PopoverView.h"

namespace zt {

class AdvancedInputField;
class Button;
class Image;
class Label;
class PlayersSelectButton;
class PrimaryButton;
class ProfilePhoto;

class EditProfilePhotoButton : public Component {
  public:
    static EditProfilePhotoButton* Create(Node* parent, const std::string& name, Vec2 position, float size,
                                          bool showPhoto);
    void Select();      // a tap: tick and raise onSelect
    void MarkSelect();  // tick only
    void Deselect();

    Image* photo = nullptr;
    Image* backdrop = nullptr;
    Node* tickmark = nullptr;
    bool showPhoto = true;
    int index = 0;
    Signal<EditProfilePhotoButton*> onSelect;

  private:
    Connection click_;
};

class EditProfilePopoverView : public PopoverView {
  public:
    static EditProfilePopoverView* Create(Node* canvas);
    void Show() override;
    void Hide() override;
    void OnFocus(bool) override {}
    void OnNextButtonPressed();
    void OnSaveButtonPressed();
    void ChoosePicture(int i);
    void ChooseBackdrop(int i);

    std::vector<Node*> views;  // the avatar panel, then the name panel
    std::vector<PlayersSelectButton*> tabs;
    std::vector<Node*> tabPages;
    ProfilePhoto* profilePhoto = nullptr;
    std::vector<EditProfilePhotoButton*> profileButtons;
    std::vector<EditProfilePhotoButton*> backdropButtons;
    Label* nameLabel = nullptr;
    Label* phNoLabel = nullptr;
    AdvancedInputField* nameinput = nullptr;
    PrimaryButton* saveButton = nullptr;
    int profilePhotoIndex = 0;
    int backdropIndex = 0;

  private:
    void SelectTab(size_t tab);
    Task<void> Save();
    ConnectionBag buttons_;
    ConnectionBag fixed_;
    RoutineHandle saving_;
};

}  // namespace zt
