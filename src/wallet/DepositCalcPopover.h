#pragma once
// DepositCalcPopover is the deposit sheet: how the amount splits into value and GST, the bonus, what will be
// credited; the order request, the hand-off to the payment gateway and the status check of that order.
//
// One order at a time: from the tap on Deposit until the outcome is known the sheet waits: it says what to do
// ("Finish the payment in your browser"), shows the checkout page's address with "Open again" and "Copy" (and
// says so when no browser could be started or none seemed to come up), and offers "Check payment" (ask now) and
// "Cancel" (stop waiting; the server is asked once, so a payment made meanwhile is still shown). The back key
// cannot close the sheet while it waits (it stays on top and says so), and the result is checked against the id
// of the order this sheet made. If the sheet goes while its order is outstanding (the scene ends), the gateway's
// late answer only refreshes the wallet and tells the user in a toast. Without payment settings no figures are shown
// and Deposit stays disabled: money is never computed from made-up percentages. Owned by its node in the main-menu
// scene.
#include <optional>
#include <string>

#include "core/models/PaymentSettingsData.h"
#include "core/models/Transaction.h"
#include "platform/device/IPhonePePlatform.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "ui/nav/PopoverView.h"
#include "wallet/MoneySheet.h"

namespace zt {

class Label;
class Node;
class PrimaryButton;
class AlertSlider;
class Button;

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
    // The wait's own buttons.
    void OnOpenAgainPressed();
    void OnCheckPaymentPressed();
    void OnCancelWaitPressed();
    void OnCopyAddressPressed();
    // What the wait says for what is known of the browser.
    [[nodiscard]] static const char* WaitText(HandOff::Browser browser);
    void ProcessCallBack(const std::string& status);

    [[nodiscard]] bool OrderOutstanding() const { return !pendingTransactionId_.empty(); }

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
    Node* waitPanel = nullptr;
    Label* waitText = nullptr;
    Label* waitAddress = nullptr;
    Button* openAgainButton = nullptr;
    Button* checkPaymentButton = nullptr;
    Button* cancelWaitButton = nullptr;
    Button* copyAddressButton = nullptr;
    std::string rs = "₹";
    double sgstPerc = 0, cgstPerc = 0, totalGstPerc = 0, bonusPerc = 0;
    int amountToDeposit = 0;

    static constexpr const char* kOrderRefused = "Something went wrong.\nTry again later";
    static constexpr const char* kNotConfirmed =
        "We could not confirm this payment yet.\nIts status will show on your transactions page.";
    static constexpr const char* kFinishInBrowser = "Finish the payment in your browser";
    static constexpr const char* kNoBrowser = "We could not open your browser.\nOpen this address in a browser to pay:";
    static constexpr const char* kBrowserNotSeen =
        "Finish the payment in your browser.\nIf it did not open, open this address in a browser:";
    static constexpr const char* kWaiting = "Waiting for the payment to finish";
    static constexpr const char* kCancelled =
        "Payment cancelled.\nIf you paid in the browser already, your wallet will show it.";

  private:
    void TakeSettings(const PaymentSettingsData& settings);
    void ComputeLabels();
    void SetButtons(bool interactable);
    AlertSlider* Alert(const std::string& message, const std::string& primary, const std::string& secondary = "");
    Task<void> RequestOrder();
    Task<void> CheckStatus(std::string status, std::string transactionId);
    void CloseSheet();
    void ShowWait(bool waiting);
    void TakeHandOff(const HandOff& handOff);

    std::string pendingTransactionId_;
    bool cancelled_ = false;
    Connection handOff_;
    PaymentSettingsWatch settings_;
    ConnectionBag wiring_;
};

}  // namespace zt
