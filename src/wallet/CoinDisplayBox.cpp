/*
 * Puts the total balance on a label, once at start if the wallet is already loaded and again
 * whenever the wallet context signals a change.
 */
#include "wallet/CoinDisplayBox.h"

#include "core/DataContexts.h"
#include "core/MoneyFormat.h"
#include "platform/engine/Label.h"
#include "wallet/MoneyMath.h"

namespace zt {

void CoinDisplayBox::Start() {
    auto& wallet = WalletDataContext::Instance();
    changed_ = wallet.WalletDataChanged.Connect([this](const WalletData& data) { Show(data); });
    if (wallet.WalletData) Show(*wallet.WalletData);
}

void CoinDisplayBox::Show(const WalletData& data) {
    if (label) label->text = FormatRupees(data.totalBalance);
}

}  // namespace zt
