/*
 * Shows the wallet balances by connecting to the wallet context on the first OnShown and passing
 * cached and later data to Fill, while every OnShown also asks for a money refresh.
 */
#include "wallet/WalletController.h"

#include <string>

#include "core/DataContexts.h"
#include "core/MoneyFormat.h"
#include "platform/engine/Label.h"
#include "screens/MoneyRefresh.h"
#include "wallet/MoneyMath.h"

namespace zt {

void WalletController::OnShown() {
    if (!isLoaded) {
        isLoaded = true;
        // The placeholders go in before the first Fill, so a wallet already cached replaces them
        // at once.
        for (Label* label : {totalBalance, deposits, winning, cashback, bonus})
            if (label) label->text = std::string(inrIcon) + " ...";
        auto& wallet = WalletDataContext::Instance();
        changed_ = wallet.WalletDataChanged.Connect([this](const WalletData& data) { Fill(data); });
        if (wallet.WalletData) Fill(*wallet.WalletData);
    }
    MoneyRefresh::UserAndWallet();
}

void WalletController::Fill(const WalletData& data) {
    if (totalBalance) totalBalance->text = FormatRupees(data.totalBalance);
    if (deposits) deposits->text = FormatRupees(data.depositBalance);
    if (winning) winning->text = FormatRupees(data.winningBalance);
    if (cashback) cashback->text = FormatRupees(data.cashBonus);
    if (bonus) bonus->text = FormatRupees(data.bonus);
}

}  // namespace zt
