#pragma once
// CompleteKYCPopoverView is the verification page: the user's verification state from the user data, and the
// ways to verify: Aadhaar by OTP, PAN by number, the driving licence by a photo, and a photo upload for Aadhaar
// and PAN too. With an approved state every way shows "✓ Approved" in its button's place and cannot be pressed. A
// popover above it that closes after a submission (OnFocus(true)) refreshes the user data, and the page follows. Main
// thread only.
#include <string>
#include <vector>

#include "platform/engine/Signal.h"
#include "ui/nav/PopoverView.h"

namespace zt {

class Button;
class Label;
class Node;
struct UserData;

class CompleteKYCPopoverView : public PopoverView {
  public:
    static CompleteKYCPopoverView* Create(Node* canvas);

    using PopoverView::Show;
    void Show() override;
    void Hide() override { SlideOut(); }
    void OnFocus(bool dataUpdated) override;
    void UpdateButtons(const UserData& data);

    Button* panButton = nullptr;
    Button* dlButton = nullptr;
    Button* aadharButton = nullptr;
    Button* aadharUploadButton = nullptr;
    Button* panUploadButton = nullptr;
    Label* stateLabel = nullptr;
    // "✓ Approved", shown in place of each way's button once the identity is verified.
    std::vector<Label*> approvedLabels;

    // Scene wiring: what each way opens.
    PopoverView* autoAADHARKYCPopover = nullptr;
    PopoverView* autoPANKYCPopover = nullptr;
    PopoverView* dLKYCPopoverView = nullptr;
    PopoverView* aadharKYCPopoverView = nullptr;
    PopoverView* panCardKYCPopover = nullptr;

  private:
    Connection userChanged_;
    ConnectionBag wiring_;
};

}  // namespace zt
