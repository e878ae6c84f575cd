#include "startup/MultiTextInput.h"

#include "core/Debug.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"

namespace zt {

void MultiTextInput::Start() {
    SetUpdateEnabled(true);
    HideError();
    Debug::Log("OTP Keyboard Opened");
    OpenKeyboard();
}

void MultiTextInput::Update(float) {
    // While the keyboard is up, what it holds is the entry.
    if (!KeyboardOpen() || keyboard->Text() == text) return;
    text = keyboard->Text();
    // Editing the code clears the complaint about the last one.
    HideError();
    DrawBoxes();
}

void MultiTextInput::Focus() {
    OpenKeyboard();
}

void MultiTextInput::ResetInput() {
    SetText("");
    OpenKeyboard();
}

void MultiTextInput::InputTouched() {
    // A click on a box always opens the entry: on the desktop a person clicks and then types, so a click that
    // closed an open entry would swallow what follows.
    OpenKeyboard();
}

void MultiTextInput::OpenKeyboard() {
    if (!keyboard) return;
    keyboard->contentType = ContentType::Pin;
    keyboard->characterLimit = 6;
    keyboard->SetTextWithoutNotify(text);
    keyboard->ActivateInputField();
}

void MultiTextInput::CloseKeyboard() {
    if (keyboard) keyboard->DeactivateInputField();
}

bool MultiTextInput::KeyboardOpen() const {
    return keyboard && keyboard->IsFocused();
}

void MultiTextInput::SetText(const std::string& value) {
    text = value;
    if (keyboard) keyboard->SetTextWithoutNotify(value);
    DrawBoxes();
}

void MultiTextInput::DrawBoxes() {
    for (size_t i = 0; i < inputFields.size(); ++i)
        if (inputFields[i]) inputFields[i]->text = i < text.size() ? text.substr(i, 1) : std::string();
}

void MultiTextInput::ShowError(const std::string& message) {
    if (!errorText) return;
    if (!message.empty()) errorText->text = message;
    errorText->node()->SetActive(true);
}

void MultiTextInput::HideError() {
    if (errorText) errorText->node()->SetActive(false);
}

bool MultiTextInput::ErrorShown() const {
    return errorText && errorText->node()->ActiveSelf();
}

}  // namespace zt
