#pragma once
// DeviceKey is the random 32-byte secret that seals the encrypted preference store. It lives in its own key file in
// the data folder, created on first use with mode 0600 from the start (never widened), and is never logged. The
// bytes are wiped from memory when the object goes. Owned by EncryptedPrefs; main thread only.
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace zt {

class DeviceKey {
  public:
    static constexpr size_t kSize = 32;

    enum class LoadStatus { Ok, Missing, Malformed, Failed };

    // Reads an existing key file; *status says why nothing came back (and *reason, for Malformed and Failed).
    [[nodiscard]] static std::optional<DeviceKey> Load(const std::filesystem::path& path, LoadStatus* status,
                                                       std::string* reason);
    // Reads the key file, or creates it with fresh random bytes when it is missing. A malformed key file (wrong size)
    // can seal nothing, so it is replaced by a fresh one. Nothing on failure; the reason is logged.
    [[nodiscard]] static std::optional<DeviceKey> LoadOrCreate(const std::filesystem::path& path);

    DeviceKey(const DeviceKey& other) = default;
    DeviceKey& operator=(const DeviceKey& other) = default;
    ~DeviceKey();

    [[nodiscard]] const unsigned char* Data() const { return bytes_.data(); }

  private:
    DeviceKey() = default;

    std::array<unsigned char, kSize> bytes_{};
};

}  // namespace zt
