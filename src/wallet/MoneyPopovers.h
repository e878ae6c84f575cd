#pragma once
// MoneyPopovers holds the main-menu scene's money and verification popovers, built once on the scene's canvas
// (WalletScreens::Popovers). A component on the canvas; main thread only.
#include "platform/engine/Component.h"

namespace zt {

class DepositCalcPopover;
class TransactionsPopoverView;
class WithdrawPopoverView;
class WithdrawCalcPopover;
class AddBankAccPopoverView;
class AddUPIAccPopoverView;
class CompleteKYCPopoverView;
class AadharKYCPopoverView;
class PanCardKYCPopoverView;
class DLKYCPopoverView;
class AutoAADHARKYCPopoverView;
class AutoPANKYCPopover;

struct MoneyPopovers : public Component {
    void Start() override;

    DepositCalcPopover* depositCalc = nullptr;
    TransactionsPopoverView* transactionsPopover = nullptr;
    WithdrawPopoverView* withdrawPopover = nullptr;
    WithdrawCalcPopover* withdrawCalc = nullptr;
    AddBankAccPopoverView* addBankAccPopover = nullptr;
    AddUPIAccPopoverView* addUPIAccPopover = nullptr;
    CompleteKYCPopoverView* completeKYCPopover = nullptr;
    AadharKYCPopoverView* aadharKYCPopoverView = nullptr;
    PanCardKYCPopoverView* panCardKYCPopover = nullptr;
    DLKYCPopoverView* dLKYCPopoverView = nullptr;
    AutoAADHARKYCPopoverView* autoAADHARKYCPopover = nullptr;
    AutoPANKYCPopover* autoPANKYCPopover = nullptr;
};

}  // namespace zt
