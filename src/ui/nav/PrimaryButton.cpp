/*
 * Builds a button and keeps its click, caption and spinner in step with one busy flag. A tap
 * travels from the Button's onClick through click_ to OnButtonPressed. The spinner is turned by a
 * routine that SetInteractable and OnEnable start and that SetInteractable and OnDisable stop;
 * rotation_ holds its handle, so no second one runs beside it.
 */
#include "ui/nav/PrimaryButton.h"

#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"

namespace zt {

PrimaryButton* PrimaryButton::Create(Node* parent, std::string name, std::string caption, float width, float height) {
    Node* root = parent->CreateChild(std::move(name));
    root->sizeDelta = {width, height};
    auto* image = root->AddComponent<Image>(Theme::Colors::Primary);
    // Half the height rounds the ends fully: 75 for the default height of 150.
    image->cornerRadius = height / 2;
    Button* button = root->AddComponent<Button>();

    Node* captionNode = root->CreateChild("Text");
    captionNode->Stretch();
    auto* label = captionNode->AddComponent<Label>(std::move(caption), Theme::Fonts::Body, Theme::Colors::Surface);
    label->bold = true;

    Node* spinnerNode = root->CreateChild("Spinner");
    spinnerNode->sizeDelta = {height * 0.5f, height * 0.5f};
    auto* spinnerImage = spinnerNode->AddComponent<Image>(Theme::Colors::Surface);
    spinnerImage->type = ImageType::Filled;
    // The missing quarter makes the turning visible; a full disc of one colour would look still.
    spinnerImage->fillAmount = 0.75f;
    spinnerImage->raycastTarget = false;
    spinnerNode->SetActive(false);

    auto* primary = root->AddComponent<PrimaryButton>();
    primary->button = button;
    primary->text = label;
    primary->spinner = spinnerImage;
    // The fields are set only after the component was added, so the click is bound here; a later
    // Start finds it connected and leaves it.
    primary->Bind();
    return primary;
}

void PrimaryButton::Start() {
    Bind();
}

void PrimaryButton::Bind() {
    // Both Create and Start come through here; a second connection would emit OnButtonPressed
    // twice per tap.
    if (click_.Connected() || !button) return;
    click_ = button->onClick.Connect([this] { OnButtonPressed.Emit(); });
}

void PrimaryButton::OnEnable() {
    // A button shown again while busy turns again.
    if (busy_) StartRotation();
}

// busy_ is kept, which is how OnEnable knows to turn the spinner again.
void PrimaryButton::OnDisable() {
    StopRotation();
}

void PrimaryButton::SetInteractable(bool interactable) {
    busy_ = !interactable;
    if (button) button->SetInteractable(interactable);
    if (text) text->node()->SetActive(interactable);
    if (spinner) spinner->node()->SetActive(!interactable);
    if (interactable)
        StopRotation();
    else
        StartRotation();
}

void PrimaryButton::ChangeText(const std::string& caption) {
    if (text) text->text = caption;
}

void PrimaryButton::StartRotation() {
    // A second routine would double the speed, and on an inactive node none is started; OnEnable
    // does that later if still busy.
    if (!spinner || rotation_.Running() || !node()->ActiveInHierarchy()) return;
    rotation_ = node()->StartRoutine(Rotate());
}

void PrimaryButton::StopRotation() {
    if (rotation_.Running()) node()->StopRoutine(rotation_);
    rotation_ = {};
}

// Scales the step by the frame's time, so the speed does not depend on the frame rate: a frame of
// 0.02 s turns 2 degrees, and a full turn takes 3.6 s.
Task<void> PrimaryButton::Rotate() {
    while (true) {
        co_await NextFrame();
        App* app = App::Current();
        if (!app || !spinner) co_return;
        // Clockwise: angles grow anticlockwise on the canvas.
        spinner->node()->localEulerAngles.z -= kSpinnerDegreesPerSecond * static_cast<float>(app->DeltaTime());
    }
}

}  // namespace zt
