#pragma once
// WindowBehaviour is a screen of the Rummy scene that fades: hidden and not catching input when created,
// ShowWindow fades it in over 0.35 s and lets it catch input, CloseWindow stops input, fades it out and then
// deactivates it. Owned by its node. Main thread only.
#include "rummy/IHUD.h"

namespace Rummy {

class WindowBehaviour : public IHUD {
  public:
    static constexpr float animTime = 0.35F;

    void Awake() override;
    void OnDisable() override;
    virtual void ShowWindow();
    virtual void CloseWindow();
    [[nodiscard]] bool IsOpen() const { return open_; }

  protected:
    // Whether the window catches input while open.
    bool catchesInput_ = true;

  private:
    bool open_ = false;
};

}  // namespace Rummy
