/*
 * Builds the name sheet and runs its one request. Create connects the Save button to
 * OnSaveButtonPressed, which starts Save as a routine on the sheet's node. Save passes the typed
 * text, the field and the button to lobby::SubmitProfile and leaves the sheet through
 * PopoverViewController only when that reports success, so after a failure the sheet stays open
 * with its text.
 */
#include "lobby/AddNamePopoverView.h"

#include "core/Debug.h"
#include "core/DeviceHooks.h"
#include "core/SceneComponents.h"
#include "lobby/ProfileRequests.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "ui/EnterKey.h"
#include "ui/PopoverFrame.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/PrimaryButton.h"

namespace zt {

AddNamePopoverView* AddNamePopoverView::Create(Node* canvas) {
    using namespace ui;
    PopoverFrame frame = MakeSheetFrame(canvas, "AddNamePopover", "What should we call you?", 700);
    auto* view = frame.root->AddComponent<AddNamePopoverView>();
    Present(view, frame);
    frame.back->node()->SetActive(false);  // a name is needed to play
    MakeLabel(frame.body, "Caption", "Other players see this name at the table.", Theme::Fonts::Caption,
              Theme::Colors::TextSecondary, {0, 200}, {900, 60});
    view->textInputField = MakeTextField(frame.body, "NameInput", "Your name", {0, 60}, {900, 130});
    view->textInputField->inputField->characterLimit = 20;
    view->saveButton = MakePrimaryButton(frame.body, "SaveButton", "Save", {0, -170});
    view->save_ = view->saveButton->OnButtonPressed.Connect([view] { view->OnSaveButtonPressed(); });
    EnterKey::Attach(frame.root, view->saveButton);
    return view;
}

void AddNamePopoverView::Show() {
    SlideIn();
    saveButton->SetInteractable(true);
    textInputField->Focus();  // the sheet's one field: the name can be typed at once
}

void AddNamePopoverView::OnSaveButtonPressed() {
    // A press while the last request is still waiting is dropped; without this the name could be
    // sent twice and the handle of the running routine would be overwritten.
    if (saving_.Running()) return;
    saving_ = node()->StartRoutine(Save());
}

Task<void> AddNamePopoverView::Save() {
    // The local copy lives in the coroutine's frame, so it outlasts the co_await below.
    const std::string name = textInputField->text();
    const bool saved = co_await lobby::SubmitProfile(name, lobby::NameBody(name), textInputField, saveButton, "");
    if (saved)
        if (auto* popovers = PopoverViewController::Instance()) popovers->GoBack(false);
}

void AddNamePopoverView::Hide() {
    SlideOut([this] { saveButton->SetInteractable(true); });
}

}  // namespace zt
