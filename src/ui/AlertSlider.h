#pragma once
// AlertSlider is the alert sheet used for every confirmation and outcome message: a dimming backdrop and a drawer
// that slides up from the bottom with a message and one or two buttons. Every read of Instance() makes a new alert
// (callers keep the one Show returns and chain the actions on it). A button hides the sheet and then runs its
// action; a backdrop tap only hides it, unless the backdrop is locked (for alerts that are the only way on). After
// hiding, the alert destroys itself. The keys act on the topmost alert only: Enter presses its main button, Escape
// closes it as a backdrop tap would (a locked one stays); while any alert is up, the screens under it leave the
// back key alone (AnyOpen). Lives on the persistent root above the scenes. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace zt {

class Button;
class Image;
class Label;
class Node;

class AlertSlider : public Component {
  public:
    // Creates a new alert and returns it (never null while an App runs).
    static AlertSlider* Instance();

    void Awake() override;
    void Update(float deltaTime) override;
    // The showing alert drawn over every other one, or null.
    [[nodiscard]] static AlertSlider* Topmost();
    // Whether an alert is up or still sliding away: the back key is the alert's then, not the screen's below.
    [[nodiscard]] static bool AnyOpen();
    AlertSlider* Show(const std::string& title, const std::string& primaryButton, const std::string& secondaryButton);
    AlertSlider* OnPrimaryAction(std::function<void()> action);
    AlertSlider* OnSecondaryAction(std::function<void()> action);
    AlertSlider* Hide();
    // With a locked backdrop, a tap beside the sheet does nothing.
    AlertSlider* LockBackdrop(bool locked = true);

    [[nodiscard]] bool Showing() const { return showing_; }

    Image* backdrop = nullptr;
    Button* backdropButton = nullptr;
    Node* drawer = nullptr;
    Label* label = nullptr;
    Button* primaryButton = nullptr;
    Label* primaryButtonLabel = nullptr;
    Button* secondaryButton = nullptr;
    Label* secondaryButtonLabel = nullptr;
    std::function<void()> primaryAction;
    std::function<void()> secondaryAction;

  private:
    void Build();
    bool showing_ = false;
    uint64_t shownFrame_ = 0;  // the key that opened the alert is not also the key that answers it
    bool hiding_ = false;
    bool backdropLocked_ = false;
    float drawerHeight_ = 620;
    ConnectionBag connections_;
};

}  // namespace zt
