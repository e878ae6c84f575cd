#pragma once
// MultiTextInput is the six-box OTP entry: the digits typed on the keyboard are shown one per box, with an error
// line under the boxes. The keyboard is the system's on-screen one on a phone; on the desktop it is the focus of a
// hidden six-character field on this node that receives typed text. Owned by the login scene; main thread only.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace zt {

class InputField;
class Label;

class MultiTextInput : public Component {
  public:
    void Start() override;
    void Update(float deltaTime) override;

    void Focus();
    void ResetInput();
    // Opens the keyboard (bound to taps on the boxes); an open one stays open.
    void InputTouched();
    void OpenKeyboard();
    void CloseKeyboard();
    [[nodiscard]] bool KeyboardOpen() const;
    void SetText(const std::string& value);
    void ShowError(const std::string& message);
    void HideError();
    [[nodiscard]] bool ErrorShown() const;

    std::vector<Label*> inputFields;
    Label* errorText = nullptr;
    InputField* keyboard = nullptr;
    std::string text;

  private:
    void DrawBoxes();
};

}  // namespace zt
