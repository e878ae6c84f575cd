#pragma once
// AddNamePopoverView is the name prompt the home page opens for a player without a name: a sheet with one field
// and a save button that sends {"username": ...} to user/editProfile, then refreshes the user data and closes.
// An empty name is refused on the field; a refusal or no answer is told in a toast and the button is free again.
// Owned by its node in the main-menu scene; main thread only.
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "ui/nav/PopoverView.h"

namespace zt {

class AdvancedInputField;
class PrimaryButton;

class AddNamePopoverView : public PopoverView {
  public:
    static AddNamePopoverView* Create(Node* canvas);
    void Show() override;
    void Hide() override;
    void OnFocus(bool) override {}
    void OnSaveButtonPressed();

    AdvancedInputField* textInputField = nullptr;
    PrimaryButton* saveButton = nullptr;

  private:
    Task<void> Save();
    Connection save_;
    RoutineHandle saving_;
};

}  // namespace zt
