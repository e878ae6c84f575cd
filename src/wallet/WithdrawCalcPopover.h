#pragma once
// WithdrawCalcPopover is the withdrawal confirmation sheet: the amount, the TDS and the charge taken from it and
// what the account receives, then a confirmation alert and the request. Its Withdraw button is busy from the tap
// until the outcome is shown, so one tap is one request; closing the confirmation alert by its backdrop counts as
// "Cancel". A request that got no answer may still have been carried out: the sheet says the outcome is not known
// yet and points to the transactions page, and that alert can only be closed by its button, which leaves the
// withdrawal screens. While any outcome shows, the sheet's buttons stay busy. Without payment settings it shows
// no figures and cannot withdraw. Main thread only.
#include <optional>
#include <string>

#include "core/models/PaymentAccount.h"
#include "core/models/PaymentSettingsData.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "ui/nav/PopoverView.h"
#include "wallet/MoneySheet.h"

namespace zt {

class Label;
class Node;
class PrimaryButton;

class WithdrawCalcPopover : public PopoverView {
  public:
    static WithdrawCalcPopover* Create(Node* canvas);

    using PopoverView::Show;
    void Show(const ArgumentList& args) override;
    void Hide() override;
    void OnFocus(bool dataUpdated) override { (void)dataUpdated; }

    void OnWithdrawButtonPressed();
    void OnCancelButtonPressed();
    [[nodiscard]] int Requests() const { return requests_; }

    static constexpr const char* kNoAnswer =
        "We could not confirm this withdrawal yet.\nIt may still go through: check your transactions page before "
        "trying again.";

    Label* tdsLabel = nullptr;
    Label* withdrawLabel = nullptr;
    Label* amountToWithdrawValLabel = nullptr;
    Label* tdsValLabel = nullptr;
    Label* withdrawalChargeValLabel = nullptr;
    Label* recievableValLabel = nullptr;
    PrimaryButton* withdrawButton = nullptr;
    PrimaryButton* CancelButton = nullptr;
    std::string rs = "₹";
    double tdsPerc = 0, withdrawPerc = 0;
    int amountToWithdraw = 0;
    PaymentAccount paymentAccount;

  private:
    void TakeSettings(const PaymentSettingsData& settings);
    void ComputeLabels();
    void SetButtons(bool interactable);
    Task<void> Request();
    void CloseWithPage(bool succeeded);

    bool requesting_ = false;
    int requests_ = 0;
    PaymentSettingsWatch settings_;
    Connection confirmBackdrop_;
    Connection outcomeBackdrop_;
    ConnectionBag wiring_;
};

}  // namespace zt
