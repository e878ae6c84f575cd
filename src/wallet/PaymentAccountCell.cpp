/*
 * Builds a row for a withdrawal account, fills it from a PaymentAccount and reports taps. A tap
 * only emits onSelected with the cell itself; the tick changes when Select or Deselect is called,
 * so whoever listens decides which cell is selected. UpdateData may be called again on the same
 * cell to show another account.
 */
#include "wallet/PaymentAccountCell.h"

#include <string>

#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "ui/Widgets.h"
#include "wallet/AccountPatterns.h"

namespace zt {

using C = Theme::Colors;

PaymentAccountCell* PaymentAccountCell::Create(Node* parent, int index) {
    Image* row = ui::MakePanel(parent, "PaymentAccountCell" + std::to_string(index), C::Surface, {0, 0}, {984, 150},
                               Theme::Radius::Medium);
    Node* node = row->node();
    // The button is made before the cell component, because Awake looks for one on the node if the
    // field has not been set yet.
    Button* button = ui::MakeTappable(node);
    auto* cell = node->AddComponent<PaymentAccountCell>();
    cell->button = button;
    cell->icon = ui::MakeIcon(node, "Icon", Icon::Bank, {-400, 0}, 80, C::Primary);
    cell->accountLabel = ui::MakeLabel(node, "AccountLabel", "", Theme::Fonts::Body, C::TextPrimary, {0, 0}, {640, 70},
                                       {.align = TextAlign::Left, .shrinkToFit = true, .wrap = false});
    Image* tick = ui::MakePanel(node, "TickMark", C::Success, {410, 0}, {76, 76}, 38, ui::Hits::PassThrough);
    ui::MakeIcon(tick->node(), "Check", Icon::Check, {0, 0}, 50, C::TextOnDark);
    cell->tickMark = tick->node();
    // Starts hidden to match isSelected, which is false by default.
    cell->tickMark->SetActive(false);
    return cell;
}

void PaymentAccountCell::Awake() {
    if (!button) button = node()->GetComponent<Button>();
    if (button) click_ = button->onClick.Connect([this] { onSelected.Emit(this); });
}

void PaymentAccountCell::UpdateData(const PaymentAccount& account) {
    // The full account is kept with the cell, since the label carries only a masked form.
    paymentAccount = account;
    const std::string type = account.accountType.value_or("");
    // Looks the kind up in the icons table; a kind with no entry keeps the picture already shown.
    auto pictureOf = [this](PaymentAccountType kind) {
        for (const auto& entry : icons)
            if (entry.type == kind && icon) icon->sprite = IconArt::Get(entry.icon, 160);
    };
    // A type that is neither of these two, or is absent, leaves the label, picture and accountType
    // as they were.
    if (type == "vpa") {
        accountType = PaymentAccountType::Upi;
        std::string address = account.vpa && account.vpa->address ? *account.vpa->address : "";
        if (accountLabel) accountLabel->text = AccountPatterns::MaskUPIId(address);
        pictureOf(accountType);
    } else if (type == "bank_account") {
        accountType = PaymentAccountType::BankAccount;
        std::string number =
            account.bankAccount && account.bankAccount->account_number ? *account.bankAccount->account_number : "";
        // The seven x are fixed whatever the number's length: 123456789012 shows as xxxxxxx9012.
        if (accountLabel) accountLabel->text = "xxxxxxx" + AccountPatterns::GetLastFourDigits(number);
        pictureOf(accountType);
    }
}

// Sets the flag and the tick together and emits nothing, so it can be called from an onSelected
// handler without starting another round.
void PaymentAccountCell::Select() {
    isSelected = true;
    if (tickMark) tickMark->SetActive(true);
}

void PaymentAccountCell::Deselect() {
    isSelected = false;
    if (tickMark) tickMark->SetActive(false);
}

}  // namespace zt
