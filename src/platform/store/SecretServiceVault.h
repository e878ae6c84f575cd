#pragma once
// SecretServiceVault keeps device keys in the freedesktop secret service (GNOME Keyring, KWallet) through
// libsecret, each under the schema "in.zentaro.DeviceKey" with the data folder's path as its "folder" attribute.
// libsecret (and glib with it) is loaded when a key is first asked for, not at start-up: a session without a
// secret service never loads it. Any failure, a library that cannot be loaded included, is logged and answered
// Unavailable, so the key file serves instead. Main thread only.
#include <memory>
#include <string>

#include "platform/store/KeyVault.h"

namespace zt {

class SecretServiceVault final : public KeyVault {
  public:
    static constexpr const char* kLibrary = "libsecret-1.so.0";

    // `library`: the file name of libsecret to load (another name for tests).
    explicit SecretServiceVault(std::string library = kLibrary);
    ~SecretServiceVault() override;
    SecretServiceVault(const SecretServiceVault&) = delete;
    SecretServiceVault& operator=(const SecretServiceVault&) = delete;

    [[nodiscard]] Result Load(const std::string& folder, std::string* secret) override;
    [[nodiscard]] Result Store(const std::string& folder, std::string_view secret) override;
    [[nodiscard]] Result Remove(const std::string& folder) override;

  private:
    struct Api;
    // The library's functions, loaded on the first call; null when it cannot be loaded (said once).
    const Api* Library();

    std::string library_;
    std::unique_ptr<Api> api_;
    bool tried_ = false;
};

}  // namespace zt
