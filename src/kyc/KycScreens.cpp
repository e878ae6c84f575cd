#include "kyc/KycScreens.h"

#include "kyc/AutoAADHARKYCPopoverView.h"
#include "kyc/AutoPANKYCPopover.h"
#include "kyc/CompleteKYCPopoverView.h"
#include "kyc/DocumentUploadPopover.h"
#include "platform/engine/Node.h"
#include "screens/PopoverCanvas.h"

namespace zt {

void KycPopovers::Start() {
    screens::AddReferences(node(), [this](PopoverViewController::References& r) {
        r.completeKYCPopover = completeKYCPopover;
        r.panCardKYCPopover = panCardKYCPopover;
        r.dLKYCPopoverView = dLKYCPopoverView;
        r.aadharKYCPopoverView = aadharKYCPopoverView;
        r.autoAADHARKYCPopover = autoAADHARKYCPopover;
        r.autoPANKYCPopover = autoPANKYCPopover;
    });
}

PopoverView* KycPopovers::Page() const {
    return completeKYCPopover;
}

KycPopovers& KycScreens::Popovers(Node* anyNode) {
    Node* canvas = screens::PopoverCanvas(anyNode);
    if (auto* built = canvas->GetComponent<KycPopovers>()) return *built;
    auto* popovers = canvas->AddComponent<KycPopovers>();
    // Pages first, sheets after: a sheet opened from a page draws over it.
    popovers->completeKYCPopover = CompleteKYCPopoverView::Create(canvas);
    popovers->aadharKYCPopoverView = AadharKYCPopoverView::Create(canvas);
    popovers->panCardKYCPopover = PanCardKYCPopoverView::Create(canvas);
    popovers->dLKYCPopoverView = DLKYCPopoverView::Create(canvas);
    popovers->autoAADHARKYCPopover = AutoAADHARKYCPopoverView::Create(canvas);
    popovers->autoPANKYCPopover = AutoPANKYCPopover::Create(canvas);
    CompleteKYCPopoverView* page = popovers->completeKYCPopover;
    page->autoAADHARKYCPopover = popovers->autoAADHARKYCPopover;
    page->autoPANKYCPopover = popovers->autoPANKYCPopover;
    page->dLKYCPopoverView = popovers->dLKYCPopoverView;
    page->aadharKYCPopoverView = popovers->aadharKYCPopoverView;
    page->panCardKYCPopover = popovers->panCardKYCPopover;
    return *popovers;
}

}  // namespace zt
