#pragma once
// EncryptedPrefs is the key-value preference store for values that must not lie on disk in clear (the access token,
// the current match, the last transaction, the update path). The whole store is one libsodium secretbox
// (XSalsa20-Poly1305) in "prefs.enc", sealed with a fresh random nonce on every write under the device key, which
// lives in the desktop's secret service when one runs and otherwise in "device.key" (see DeviceKey). Any change to the
// file, or a key that is not the one it was sealed with, fails the authentication and the store starts empty (logged,
// never a value). Owned by whoever opens it; main thread only.
#include <memory>

#include "platform/store/PrefsStore.h"

namespace zt {

class DeviceKey;
class KeyVault;

class EncryptedPrefs final : public PrefsStore {
  public:
    static constexpr const char* kFileName = "prefs.enc";
    static constexpr const char* kKeyFileName = "device.key";

    // Opens (reads) the store in `folder`, which must exist (DataFolder::Ensure()), with its key from `vault`
    // (none: the key file alone). A missing key is created on the first save.
    explicit EncryptedPrefs(const std::filesystem::path& folder, KeyVault* vault = nullptr);
    ~EncryptedPrefs() override;

  protected:
    std::optional<std::string> Unseal(std::string_view fileBytes, std::string* reason) override;
    std::optional<std::string> Seal(std::string_view text, std::string* reason) override;

  private:
    static std::optional<std::string> Open(std::string_view fileBytes, const DeviceKey& key);

    std::filesystem::path keyFile_;
    KeyVault* vault_;
    std::unique_ptr<DeviceKey> key_;
};

}  // namespace zt
