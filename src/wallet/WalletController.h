#pragma once
// WalletController is the wallet tab: the five balances (total, deposits, winnings, cashback, bonus) from the
// wallet context, refreshed each time the tab shows, and the ways on: add cash (the store tab), withdraw, the
// transactions page and identity verification. Owned by the wallet page's node; main thread only.
#include "platform/engine/Signal.h"
#include "ui/nav/PageController.h"

namespace zt {

class Label;
struct WalletData;

class WalletController : public PageController {
  public:
    void OnShown() override;
    void Fill(const WalletData& data);

    Label* totalBalance = nullptr;
    Label* deposits = nullptr;
    Label* winning = nullptr;
    Label* cashback = nullptr;
    Label* bonus = nullptr;
    const char* inrIcon = "₹";
    bool isLoaded = false;
    ConnectionBag wiring;

  private:
    Connection changed_;
};

}  // namespace zt
