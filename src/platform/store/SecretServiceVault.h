#pragma once
// SecretServiceVault keeps device keys in the freedesktop secret service (GNOME Keyring, KWallet) through
// libsecret, each under the schema "in.zentaro.DeviceKey" with the data folder's path as its "folder" attribute.
// Any failure of the service is logged and answered Unavailable, so the key file serves instead. Main thread only.
#include "platform/store/KeyVault.h"

namespace zt {

class SecretServiceVault final : public KeyVault {
  public:
    [[nodiscard]] Result Load(const std::string& folder, std::string* secret) override;
    [[nodiscard]] Result Store(const std::string& folder, std::string_view secret) override;
    [[nodiscard]] Result Remove(const std::string& folder) override;
};

}  // namespace zt
