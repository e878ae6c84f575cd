#pragma once
// What the deposit and withdrawal sheets share: their pair of buttons (the action and a quiet "Cancel"), the
// disabled-but-not-busy look of an action that cannot run yet, and the watch on the payment settings, which are
// asked for again when a sheet opens without them. Main thread only.
#include <functional>
#include <string>

#include "core/models/PaymentSettingsData.h"
#include "platform/engine/Signal.h"

namespace zt {

class Node;
class PrimaryButton;

namespace SheetParts {

struct Buttons {
    PrimaryButton* action = nullptr;
    PrimaryButton* cancel = nullptr;
};
// The two buttons at the bottom of a sheet's card of height `height`; their presses go into `wiring`.
Buttons MakeButtons(Node* card, float height, const std::string& actionName, const std::string& actionCaption,
                    const std::string& cancelName, std::function<void()> onAction, std::function<void()> onCancel,
                    ConnectionBag& wiring);
// Not interactable, with its caption and without the spinner: it cannot run, it is not running.
void ShowDisabled(PrimaryButton* button);

}  // namespace SheetParts

// The payment percentages a sheet computes with. Start() subscribes once and takes what the context holds;
// `onChange` runs with every new set. Without any, Have() is false and RefreshIfMissing asks the server again.
class PaymentSettingsWatch {
  public:
    void Start(std::function<void(const PaymentSettingsData&)> onChange);
    void RefreshIfMissing() const;
    [[nodiscard]] bool Have() const { return have_; }
    [[nodiscard]] bool Started() const { return started_; }

  private:
    Connection changed_;
    bool have_ = false;
    bool started_ = false;
};

}  // namespace zt
