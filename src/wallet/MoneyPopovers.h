#pragma once
// MoneyPopovers holds the main-menu scene's money popovers, built once on the scene's canvas
// (WalletScreens::Popovers) and added to the scene's PopoverViewController when the scene starts; the
// verification page they lead to is the scene builder's to give (WalletScreens::SetVerificationPage). A component
// on the canvas; main thread only.
#include "platform/engine/Component.h"

namespace zt {

class DepositCalcPopover;
class TransactionsPopoverView;
class WithdrawPopoverView;
class WithdrawCalcPopover;
class AddBankAccPopoverView;
class AddUPIAccPopoverView;
class PopoverView;

struct MoneyPopovers : public Component {
    void Start() override;

    DepositCalcPopover* depositCalc = nullptr;
    TransactionsPopoverView* transactionsPopover = nullptr;
    WithdrawPopoverView* withdrawPopover = nullptr;
    WithdrawCalcPopover* withdrawCalc = nullptr;
    AddBankAccPopoverView* addBankAccPopover = nullptr;
    AddUPIAccPopoverView* addUPIAccPopover = nullptr;
    PopoverView* verificationPage = nullptr;  // where "Verify your identity" and "Verify KYC" lead
};

}  // namespace zt
