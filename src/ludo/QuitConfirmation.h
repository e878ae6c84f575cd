#pragma once
// QuitConfirmation is the table's quit sheet, built in the shared sheet frame (ui::PopoverFrame): it slides up over
// a dimmed table (0.1 s); "No", the close mark or a tap on the dimmed table slides it away again, "Yes" leaves the
// game server and goes to the main menu. A component of the table's overlay. Main thread only.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Signal.h"
#include "ui/PopoverFrame.h"

namespace zt {
class Button;
}  // namespace zt

namespace zt::ludo {

class QuitConfirmation : public Component {
  public:
    void Build(std::function<void()> onYes);
    void Show();
    void onYesPressed();
    void onNoPressed();

    [[nodiscard]] bool Showing() const { return showing_; }
    [[nodiscard]] Button* YesButton() const { return yes_; }
    [[nodiscard]] Button* NoButton() const { return no_; }

  private:
    static constexpr float kSheetHeight = 560;

    std::function<void()> onYes_;
    ui::PopoverFrame frame_;
    Vec2 closedDrawerPosition_{0, -kSheetHeight};
    Button* yes_ = nullptr;
    Button* no_ = nullptr;
    bool showing_ = false;
    ConnectionBag connections_;
};

}  // namespace zt::ludo
