#pragma once
// PlayerDataView keeps the player's figures on screen current: the avatar, name and phone from the user data
// context (refreshed on ProfileDataChanged) and the balances from the wallet data context (on WalletDataChanged).
// Any of its targets may be left unset. The main menu's header, wallet page and profile page each carry one. Owned
// by its node; main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace zt {

class Label;
class ProfilePhoto;
struct ProfileData;
struct WalletData;

class PlayerDataView : public Component {
  public:
    void Start() override;

    // The name to greet the player by: the profile's name, else "Player".
    static std::string DisplayName(const std::string& fullName);

    ProfilePhoto* photo = nullptr;
    Label* nameLabel = nullptr;
    std::string namePrefix;  // e.g. "Hi, "
    Label* phoneLabel = nullptr;
    Label* totalBalance = nullptr;
    Label* winningBalance = nullptr;
    Label* depositBalance = nullptr;
    Label* bonusBalance = nullptr;

  private:
    void ShowProfile(const ProfileData& data);
    void ShowWallet(const WalletData& data);
    ConnectionBag connections_;
};

}  // namespace zt
