#pragma once
// DepositCalcPopover is the deposit sheet: how the amount splits into value and GST, the bonus, what will be
// credited; the order request, the hand-off to the payment gateway and the status check of that order.
//
// One order at a time: from the tap on Deposit until the outcome is known both buttons are busy, the back key
// cannot close the sheet (it stays on top and says so), and the result is checked against the id of the order this
// sheet made. If the sheet goes while its order is outstanding (the scene ends), the gateway's late answer only
// refreshes the wallet and tells the user in a toast. Without payment settings no figures are shown and Deposit
// stays disabled: money is never computed from made-up percentages. Owned by its node in the main-menu scene.
#include <optional>
#include <string>

#include "core/models/PaymentSettingsData.h"
#include "core/models/Transaction.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "ui/nav/PopoverView.h"
#include "wallet/MoneySheet.h"

namespace zt {

class Label;
class Node;
class PrimaryButton;
class AlertSlider;

class DepositCalcPopover : public PopoverView {
  public:
    // Builds the sheet under `canvas`.
    static DepositCalcPopover* Create(Node* canvas);

    using PopoverView::Show;
    void Show(const ArgumentList& args) override;
    void Hide() override;
    void OnFocus(bool dataUpdated) override { (void)dataUpdated; }
    void OnDestroy() override;

    void OnDepositButtonPressed();
    void OnCancelButtonPressed();
    void ProcessCallBack(const std::string& status);

    [[nodiscard]] bool OrderOutstanding() const { return !pendingTransactionId_.empty(); }
    // The outcome alert last shown (tests read it).
    [[nodiscard]] const std::string& LastMessage() const { return lastMessage_; }

    Label* sgstLabel = nullptr;
    Label* cgstLabel = nullptr;
    Label* totalGstLabel = nullptr;
    Label* cashToAddValLabel = nullptr;
    Label* exlTaxValLabel = nullptr;
    Label* sgstValLabel = nullptr;
    Label* cgstValLabel = nullptr;
    Label* totalGstValLabel = nullptr;
    Label* discountBonusValLabel = nullptr;
    Label* AdditionalBonusValLabel = nullptr;
    Label* AddCashValLabel = nullptr;
    Node* AdditionalBonusGO = nullptr;
    PrimaryButton* DepositButton = nullptr;
    PrimaryButton* CancelButton = nullptr;
    std::string rs = "₹";
    double sgstPerc = 0, cgstPerc = 0, totalGstPerc = 0, bonusPerc = 0;
    int amountToDeposit = 0;

    static constexpr const char* kOrderRefused = "Something went wrong.\nTry again later";
    static constexpr const char* kNotConfirmed =
        "We could not confirm this payment yet.\nIts status will show on your transactions page.";

  private:
    void TakeSettings(const PaymentSettingsData& settings);
    void ComputeLabels();
    void SetButtons(bool interactable);
    AlertSlider* Alert(const std::string& message, const std::string& primary, const std::string& secondary = "");
    Task<void> RequestOrder();
    Task<void> CheckStatus(std::string status, std::string transactionId);
    void CloseSheet();

    std::string pendingTransactionId_;
    std::string lastMessage_;
    PaymentSettingsWatch settings_;
    ConnectionBag wiring_;
};

}  // namespace zt
