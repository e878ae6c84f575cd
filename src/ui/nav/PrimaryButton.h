#pragma once
// PrimaryButton is the action button with a busy state: while the request it started is outstanding it is not
// interactable, its caption is hidden and a spinner turns in its place. Its click raises OnButtonPressed. Create
// builds the usual look; a scene may also wire `button`, `text` and `spinner` itself before the first frame.
// Owned by its node. Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"

namespace zt {

class Button;
class Image;
class Label;
class Node;

class PrimaryButton : public Component {
  public:
    static constexpr float kSpinnerDegreesPerSecond = 100.f;

    // A brand-coloured button named `name` under `parent` with `caption`, a hidden spinner and the bindings done.
    static PrimaryButton* Create(Node* parent, std::string name, std::string caption, float width = 880,
                                 float height = 150);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // true: interactable with its caption; false: busy, with the spinner turning while the button is active.
    void SetInteractable(bool interactable);
    void ChangeText(const std::string& caption);
    [[nodiscard]] bool Busy() const { return busy_; }

    Button* button = nullptr;
    Label* text = nullptr;
    Image* spinner = nullptr;
    Signal<> OnButtonPressed;

  private:
    void Bind();
    void StartRotation();
    void StopRotation();
    Task<void> Rotate();

    RoutineHandle rotation_;
    Connection click_;
    bool busy_ = false;
};

}  // namespace zt
