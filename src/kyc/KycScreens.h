#pragma once
// KycPopovers holds the main-menu scene's verification popovers (the verification page, the Aadhaar and PAN
// sheets and the three photo uploads), built once on the scene's canvas by KycScreens::Popovers and added to the
// scene's PopoverViewController when the scene starts. A component on the canvas; main thread only.
#include "platform/engine/Component.h"

namespace zt {

class AadharKYCPopoverView;
class AutoAADHARKYCPopoverView;
class AutoPANKYCPopover;
class CompleteKYCPopoverView;
class DLKYCPopoverView;
class Node;
class PanCardKYCPopoverView;
class PopoverView;

struct KycPopovers : public Component {
    void Start() override;
    // The verification page, as the popover the other screens open.
    [[nodiscard]] PopoverView* Page() const;

    CompleteKYCPopoverView* completeKYCPopover = nullptr;
    AadharKYCPopoverView* aadharKYCPopoverView = nullptr;
    PanCardKYCPopoverView* panCardKYCPopover = nullptr;
    DLKYCPopoverView* dLKYCPopoverView = nullptr;
    AutoAADHARKYCPopoverView* autoAADHARKYCPopover = nullptr;
    AutoPANKYCPopover* autoPANKYCPopover = nullptr;
};

namespace KycScreens {

// The scene's verification popovers, built on first use under the canvas that holds `anyNode`.
KycPopovers& Popovers(Node* anyNode);

}  // namespace KycScreens
}  // namespace zt
