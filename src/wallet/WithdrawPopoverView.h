#pragma once
// WithdrawPopoverView is the withdrawal page: the winnings that can be withdrawn and the minimum, the registered
// accounts (one of each kind at most; the add entries offer the kinds still missing), the amount, and the
// withdraw button that checks, in order, the verification state, an account, a selection and the amount before it
// opens the confirmation sheet. The button is busy from the tap until the checks end; while the sheet is open a
// second tap does nothing. Owned by its node in the main-menu scene; main thread only.
#include <vector>

#include "core/models/PaymentAccount.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "ui/nav/PopoverView.h"

namespace zt {

class AdvancedInputField;
class Label;
class Node;
class PaymentAccountCell;
class PrimaryButton;
class ScrollRect;
class WithdrawCalcPopover;
struct WalletData;

class WithdrawPopoverView : public PopoverView {
  public:
    static WithdrawPopoverView* Create(Node* canvas);

    using PopoverView::Show;
    void Show() override;
    void Hide() override;
    void OnFocus(bool dataUpdated) override;

    void onWithdrawButtonPressed();
    void onBankAccountSelected(PaymentAccountCell* cell);
    Task<std::vector<PaymentAccount>> GetBankAccounts();
    [[nodiscard]] bool Rebuilding() const { return rebuilding_; }

    Label* winningsLabel = nullptr;
    Label* minWithdrawLabel = nullptr;
    Node* selectBankAccountParent = nullptr;
    PaymentAccountCell* selectedCell = nullptr;
    std::vector<PaymentAccountCell*> paymentAccounts;
    AdvancedInputField* amountTextField = nullptr;
    PrimaryButton* withdrawButton = nullptr;
    Node* addAccountParent = nullptr;
    Node* addBankAccount = nullptr;
    Node* addUPIAccount = nullptr;

    // Scene wiring: the sheets this page opens.
    WithdrawCalcPopover* withdrawCalc = nullptr;
    PopoverView* addBankAccPopover = nullptr;
    PopoverView* addUPIAccPopover = nullptr;
    PopoverView* completeKYCPopover = nullptr;

  private:
    void UpdateLabels(const WalletData& data);
    Task<void> UpdateView();
    void ClearCells();
    void Open(PopoverView* view);

    bool rebuilding_ = false;
    Connection walletChanged_;
    std::vector<Connection> cellSelections_;
    ConnectionBag wiring_;
};

}  // namespace zt
