/*
 * Copies profile and wallet data into whichever targets its owner has set. Start subscribes to
 * both contexts and then draws what they hold at that moment, so the targets must be set before it
 * runs or they stay blank until the next change. Later changes go through the same two Show
 * methods.
 */
#include "startup/PlayerDataView.h"

#include "core/DataContexts.h"
#include "core/MoneyFormat.h"
#include "platform/engine/Label.h"
#include "ui/ProfilePhoto.h"

namespace zt {

std::string PlayerDataView::DisplayName(const std::string& fullName) {
    return fullName.empty() ? "Player" : fullName;
}

void PlayerDataView::Start() {
    auto& user = UserDataContext::Instance();
    connections_ += user.ProfileDataChanged.Connect([this](const ProfileData& data) { ShowProfile(data); });
    auto& wallet = WalletDataContext::Instance();
    connections_ += wallet.WalletDataChanged.Connect([this](const WalletData& data) { ShowWallet(data); });
    ShowProfile(user.profileData);
    // With no wallet loaded yet, a default WalletData stands in until the first change signal.
    ShowWallet(wallet.WalletData.value_or(WalletData{}));
}

void PlayerDataView::ShowProfile(const ProfileData& data) {
    if (photo) {
        photo->UpdateData(data);
        photo->UpdateNameTag(DisplayName(data.fullName));
    }
    if (nameLabel) nameLabel->text = namePrefix + DisplayName(data.fullName);
    // An empty number clears the label instead of leaving a bare "+91 ".
    if (phoneLabel) phoneLabel->text = data.phNo.empty() ? "" : "+91 " + data.phNo;
}

void PlayerDataView::ShowWallet(const WalletData& data) {
    if (totalBalance) totalBalance->text = FormatRupees(data.totalBalance);
    if (winningBalance) winningBalance->text = FormatRupees(data.winningBalance);
    if (depositBalance) depositBalance->text = FormatRupees(data.depositBalance);
    if (bonusBalance) bonusBalance->text = FormatRupees(data.bonus + data.cashBonus);
}

}  // namespace zt
