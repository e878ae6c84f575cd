#include "wallet/WalletController.h"

#include <string>

#include "core/DataContexts.h"
#include "platform/engine/Label.h"
#include "screens/MoneyRefresh.h"
#include "wallet/MoneyMath.h"

namespace zt {

void WalletController::OnShown() {
    if (!isLoaded) {
        isLoaded = true;
        for (Label* label : {totalBalance, deposits, winning, cashback, bonus})
            if (label) label->text = std::string(inrIcon) + " ...";
        auto& wallet = WalletDataContext::Instance();
        changed_ = wallet.WalletDataChanged.Connect([this](const WalletData& data) { Fill(data); });
        if (wallet.WalletData) Fill(*wallet.WalletData);
    }
    MoneyRefresh::UserAndWallet();
}

void WalletController::Fill(const WalletData& data) {
    if (totalBalance) totalBalance->text = MoneyText::WalletFigure(data.totalBalance);
    if (deposits) deposits->text = MoneyText::WalletFigure(data.depositBalance);
    if (winning) winning->text = MoneyText::WalletFigure(data.winningBalance);
    if (cashback) cashback->text = MoneyText::WalletFigure(data.cashBonus);
    if (bonus) bonus->text = MoneyText::WalletFigure(data.bonus);
}

}  // namespace zt
