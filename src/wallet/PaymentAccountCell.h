#pragma once
// PaymentAccountCell is one registered withdrawal account in the withdrawal page's list: a UPI address with every
// other character before the "@" masked, or a bank account as "xxxxxxx" and its last four digits, with the
// account kind's picture and a tick when selected. A tap raises onSelected. Owned by its node; main thread only.
#include <vector>

#include "core/models/PaymentAccount.h"
#include "platform/art/IconArt.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace zt {

class Button;
class Image;
class Label;
class Node;

class PaymentAccountCell : public Component {
  public:
    enum class PaymentAccountType { Upi = 0, BankAccount = 1 };
    struct BankAccountIcon {
        PaymentAccountType type;
        Icon icon;
    };

    static PaymentAccountCell* Create(Node* parent, int index);

    void Awake() override;
    void UpdateData(const PaymentAccount& account);
    void Select();
    void Deselect();

    Label* accountLabel = nullptr;
    Image* icon = nullptr;
    Button* button = nullptr;
    Node* tickMark = nullptr;
    PaymentAccount paymentAccount;
    PaymentAccountType accountType = PaymentAccountType::Upi;
    bool isSelected = false;
    Signal<PaymentAccountCell*> onSelected;
    std::vector<BankAccountIcon> icons = {{PaymentAccountType::Upi, Icon::Upi},
                                          {PaymentAccountType::BankAccount, Icon::Bank}};

  private:
    Connection click_;
};

}  // namespace zt
