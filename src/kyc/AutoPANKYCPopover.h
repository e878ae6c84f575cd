#pragma once
// AutoPANKYCPopover is the PAN sheet: the holder's name (required on the sheet) and the PAN, checked by the server
// against its register. The button is busy while the request is out and usable again after any close of the
// outcome alert. The PAN is never logged. Main thread only.
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "ui/nav/PopoverView.h"

namespace zt {

class AdvancedInputField;
class Node;
class PrimaryButton;

class AutoPANKYCPopover : public PopoverView {
  public:
    static AutoPANKYCPopover* Create(Node* canvas);

    using PopoverView::Show;
    void Show() override { SlideIn(); }
    void Hide() override;
    void OnFocus(bool dataUpdated) override { (void)dataUpdated; }
    void OnPrimaryButtonPressed();
    [[nodiscard]] static bool validatePanNumber(const std::string& pan);

    AdvancedInputField* nameInputField = nullptr;
    AdvancedInputField* panInputField = nullptr;
    PrimaryButton* primaryButton = nullptr;

  private:
    Task<void> Verify();
    Connection alertClose_;
    ConnectionBag wiring_;
};

}  // namespace zt
