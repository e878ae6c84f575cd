#pragma once
// DeviceKey is the random 32-byte secret that seals the encrypted preference store. It lives in the desktop's
// secret service when one runs (see KeyVault), so that a copy of the data folder alone cannot open the store, and
// otherwise in a key file beside the store, created with mode 0600 from the start (never widened). A key file found
// while the secret service runs is moved into it: stored, read back and compared, and only then removed, so a
// failure at any step leaves the file in place. The bytes are never logged and are wiped from memory when the
// object goes. Owned by EncryptedPrefs; main thread only.
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zt {

class KeyVault;

class DeviceKey {
  public:
    static constexpr size_t kSize = 32;

    enum class LoadStatus { Ok, Missing, Malformed, Failed };
    enum class Create { No, Yes };

    // Reads an existing key file; *status says why nothing came back (and *reason, for Malformed and Failed).
    [[nodiscard]] static std::optional<DeviceKey> Load(const std::filesystem::path& path, LoadStatus* status,
                                                       std::string* reason);
    // Reads the key file, or creates it with fresh random bytes when it is missing. A malformed key file (wrong size)
    // can seal nothing, so it is replaced by a fresh one. Nothing on failure; the reason is logged.
    [[nodiscard]] static std::optional<DeviceKey> LoadOrCreate(const std::filesystem::path& path);

    // The key of the store whose key file would be `keyFile`: from `vault` when it has one (moving a key file into
    // it first, when there is one), else from the key file; with Create::Yes a missing key is made (in the vault
    // when it takes it, else in the key file). `vault` may be null. Nothing (reason in *reason) when there is none.
    [[nodiscard]] static std::optional<DeviceKey> Obtain(const std::filesystem::path& keyFile, KeyVault* vault,
                                                         Create create, std::string* reason);
    // Puts `key` into `vault` for the folder of `keyFile` and, once it reads back the same, removes the key file.
    // False (file kept) when the vault did not take it.
    static bool MoveIntoVault(const DeviceKey& key, const std::filesystem::path& keyFile, KeyVault& vault);

    // The name a vault keeps the key of `keyFile` under: the absolute path of its folder.
    [[nodiscard]] static std::string VaultName(const std::filesystem::path& keyFile);

    DeviceKey(const DeviceKey& other) = default;
    DeviceKey& operator=(const DeviceKey& other) = default;
    ~DeviceKey();

    [[nodiscard]] const unsigned char* Data() const { return bytes_.data(); }
    [[nodiscard]] bool operator==(const DeviceKey& other) const;

  private:
    DeviceKey() = default;
    [[nodiscard]] static std::optional<DeviceKey> Random();
    [[nodiscard]] static std::optional<DeviceKey> FromHex(std::string_view hex);
    [[nodiscard]] std::string Hex() const;

    std::array<unsigned char, kSize> bytes_{};
};

}  // namespace zt
