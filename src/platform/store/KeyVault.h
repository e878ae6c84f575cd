#pragma once
// KeyVault is a place outside the data folder that can keep the device key, so that a copy of the data folder alone
// does not open the encrypted store. The desktop's is the secret service (GNOME Keyring, KWallet) reached through
// libsecret: SecretServiceVault. Keys are kept as text (64 hexadecimal digits) under the absolute path of the data
// folder they belong to, so several folders (bots, tests) never share one. The calls are synchronous D-Bus calls,
// made once when a store first needs its key. Main thread only.
#include <memory>
#include <string>
#include <string_view>

namespace zt {

class KeyVault {
  public:
    enum class Result {
        Ok,           // done (Load: the key is in *secret)
        Missing,      // the service runs but holds no key for this folder
        Unavailable,  // no service, or it failed: the key file is the way
    };

    virtual ~KeyVault() = default;
    [[nodiscard]] virtual Result Load(const std::string& folder, std::string* secret) = 0;
    [[nodiscard]] virtual Result Store(const std::string& folder, std::string_view secret) = 0;
    [[nodiscard]] virtual Result Remove(const std::string& folder) = 0;

    // The vault the client's stores use: the secret service when this session has a D-Bus session bus, else none.
    // SetSystem replaces it (nullptr: key files only), e.g. for bots, whose data folders are thrown away.
    [[nodiscard]] static KeyVault* System();
    static void SetSystem(std::unique_ptr<KeyVault> vault);
    static void DisableSystem();
};

}  // namespace zt
