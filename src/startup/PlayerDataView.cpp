/*
 * Copies the two data contexts into whichever labels are set. Start subscribes to both and then
 * draws what they hold now, so the view is right before the first change arrives; later signals go
 * through the same two Show methods.
 */
#include "startup/PlayerDataView.h"

#include <cmath>
#include <cstdio>

#include "core/DataContexts.h"
#include "platform/engine/Label.h"
#include "ui/ProfilePhoto.h"

namespace zt {

std::string PlayerDataView::Money(double amount) {
    // Beyond a trillion the figure is nonsense from the wire; it must still fit a label, not fill the screen.
    if (!std::isfinite(amount) || std::fabs(amount) >= 1e12) amount = 0;
    // The check above keeps the text to 17 characters at most, sign and rounding up to
    // 1000000000000.00 included, so 48 bytes cannot cut it short.
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", amount);
    return std::string("₹") + text;
}

std::string PlayerDataView::DisplayName(const std::string& fullName) {
    return fullName.empty() ? "Player" : fullName;
}

void PlayerDataView::Start() {
    auto& user = UserDataContext::Instance();
    connections_ += user.ProfileDataChanged.Connect([this](const ProfileData& data) { ShowProfile(data); });
    auto& wallet = WalletDataContext::Instance();
    connections_ += wallet.WalletDataChanged.Connect([this](const WalletData& data) { ShowWallet(data); });
    ShowProfile(user.profileData);
    // Before a wallet has been loaded the optional is empty and a default WalletData is drawn
    // instead.
    ShowWallet(wallet.WalletData.value_or(WalletData{}));
}

void PlayerDataView::ShowProfile(const ProfileData& data) {
    if (photo) {
        photo->UpdateData(data);
        photo->UpdateNameTag(DisplayName(data.fullName));
    }
    if (nameLabel) nameLabel->text = namePrefix + DisplayName(data.fullName);
    // With no number the label is blank, not a lone "+91".
    if (phoneLabel) phoneLabel->text = data.phNo.empty() ? "" : "+91 " + data.phNo;
}

void PlayerDataView::ShowWallet(const WalletData& data) {
    if (totalBalance) totalBalance->text = Money(data.totalBalance);
    if (winningBalance) winningBalance->text = Money(data.winningBalance);
    if (depositBalance) depositBalance->text = Money(data.depositBalance);
    // Two kinds of bonus share one label: 10 and 2.5 show as ₹12.50.
    if (bonusBalance) bonusBalance->text = Money(data.bonus + data.cashBonus);
}

}  // namespace zt
