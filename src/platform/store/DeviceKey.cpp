/*
 * Finds, creates and moves the device key between a vault and a key file. Obtain joins the rest:
 * it asks the vault first, then the key file, and makes a new key only when the caller allows it.
 * A key travels to the vault as hexadecimal text and lies in the key file as raw bytes, so the
 * vault path goes through Hex and FromHex, the file path through Load. Text and file buffers that
 * held a key are overwritten once it has been taken out of them.
 */
#include "platform/store/DeviceKey.h"

#include "platform/log/Log.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/KeyVault.h"

#include <sodium.h>
#include <cstring>

namespace zt {
namespace {

// sodium_init gives 0 the first time, 1 when the library is already initialised and -1 on failure,
// so 0 and 1 both count as ready. The static keeps the first answer: a failure is not tried again.
bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

DeviceKey::~DeviceKey() {
    sodium_memzero(bytes_.data(), bytes_.size());
}

// sodium_memcmp takes the same time wherever the first difference lies, so its timing tells
// nothing about the key.
bool DeviceKey::operator==(const DeviceKey& other) const {
    return sodium_memcmp(bytes_.data(), other.bytes_.data(), kSize) == 0;
}

std::optional<DeviceKey> DeviceKey::Random() {
    if (!SodiumReady()) {
        Log::Error("DeviceKey: libsodium could not be initialised");
        return std::nullopt;
    }
    DeviceKey key;
    randombytes_buf(key.bytes_.data(), kSize);
    return key;
}

// Takes exactly 64 digits. With no characters to ignore and no end pointer, sodium_hex2bin fails
// on anything that is not a hexadecimal digit, so a half-filled key is not returned.
std::optional<DeviceKey> DeviceKey::FromHex(std::string_view hex) {
    if (!SodiumReady() || hex.size() != 2 * kSize) return std::nullopt;
    DeviceKey key;
    size_t length = 0;
    if (sodium_hex2bin(key.bytes_.data(), kSize, hex.data(), hex.size(), nullptr, &length, nullptr) != 0 ||
        length != kSize)
        return std::nullopt;
    return key;
}

std::string DeviceKey::Hex() const {
    // sodium_bin2hex also writes a closing NUL, hence 65 characters, of which pop_back drops the
    // last.
    std::string hex(2 * kSize + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes_.data(), kSize);
    hex.pop_back();
    return hex;
}

// The path is made absolute before its parent is taken, because a bare file name has none. With
// /home/u as the working folder, ./data/device.key gives /home/u/data. Normalising works on the
// text alone, so symbolic links are not resolved.
std::string DeviceKey::VaultName(const std::filesystem::path& keyFile) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(keyFile, ec).parent_path();
    return (ec ? keyFile.parent_path() : folder).lexically_normal().string();
}

bool DeviceKey::MoveIntoVault(const DeviceKey& key, const std::filesystem::path& keyFile, KeyVault& vault) {
    std::string name = VaultName(keyFile);
    std::string hex = key.Hex();
    KeyVault::Result stored = vault.Store(name, hex);
    sodium_memzero(hex.data(), hex.size());
    if (stored != KeyVault::Result::Ok) return false;
    std::string back;
    // FromHex gives nothing for unusable text, and an empty optional never equals a key, so a
    // garbled answer counts as different.
    bool same = vault.Load(name, &back) == KeyVault::Result::Ok && FromHex(back) == key;
    sodium_memzero(back.data(), back.size());
    if (!same) {
        Log::Warning("DeviceKey: the secret service did not give back the key it took; the key file stays");
        return false;
    }
    std::error_code ec;
    if (std::filesystem::exists(keyFile, ec)) {
        if (!std::filesystem::remove(keyFile, ec)) {
            Log::Warning("DeviceKey: the key is in the secret service but " + keyFile.string() +
                         " could not be removed: " + ec.message());
            // The vault holds the key, so the move counts as done. A later Obtain that finds the
            // leftover file tries the removal again.
            return true;
        }
        Log::Info("DeviceKey: moved the key of " + name + " into the secret service");
    }
    return true;
}

std::optional<DeviceKey> DeviceKey::Obtain(const std::filesystem::path& keyFile, KeyVault* vault, Create create,
                                           std::string* reason) {
    // Stays Unavailable when there is no vault. The steps further down dereference vault only when
    // this is Missing, which only a vault's answer can bring about.
    KeyVault::Result found = KeyVault::Result::Unavailable;
    if (vault) {
        std::string hex;
        found = vault->Load(VaultName(keyFile), &hex);
        std::optional<DeviceKey> stored = found == KeyVault::Result::Ok ? FromHex(hex) : std::nullopt;
        sodium_memzero(hex.data(), hex.size());
        if (found == KeyVault::Result::Ok && !stored) {
            Log::Warning("DeviceKey: the secret service holds no usable key for " + VaultName(keyFile));
            // Counted as missing so that the steps below may store a good key over the unusable
            // entry.
            found = KeyVault::Result::Missing;
        }
        if (stored) {
            // A key file that holds the same key is what a move cut short left behind: finish it.
            LoadStatus fileStatus = LoadStatus::Failed;
            std::string fileReason;
            // A file with a different key is left alone and the vault's key wins. The outcome of
            // the move is ignored, since the stored key is returned either way.
            if (std::optional<DeviceKey> file = Load(keyFile, &fileStatus, &fileReason); file && *file == *stored)
                MoveIntoVault(*file, keyFile, *vault);
            return stored;
        }
    }

    LoadStatus status = LoadStatus::Failed;
    std::optional<DeviceKey> file = Load(keyFile, &status, reason);
    if (file) {
        if (found == KeyVault::Result::Missing) MoveIntoVault(*file, keyFile, *vault);
        return file;
    }
    // A failed read ends here even with Create::Yes, because the file may still hold the key that
    // the store was sealed with.
    if (create == Create::No || status == LoadStatus::Failed) {
        if (status == LoadStatus::Missing)
            *reason = "the key file " + keyFile.string() + " is missing";
        else
            *reason = "the key file is unusable: " + *reason;
        return std::nullopt;
    }
    // A malformed file skips this branch: LoadOrCreate replaces it, and a later Obtain can move
    // the new key into the vault.
    if (found == KeyVault::Result::Missing && status == LoadStatus::Missing) {
        // A fresh key goes straight into the secret service; only if it will not take it, into a key file.
        std::optional<DeviceKey> fresh = Random();
        if (fresh && MoveIntoVault(*fresh, keyFile, *vault)) return fresh;
    }
    std::optional<DeviceKey> made = LoadOrCreate(keyFile);
    if (!made) *reason = "no device key";
    return made;
}

std::optional<DeviceKey> DeviceKey::Load(const std::filesystem::path& path, LoadStatus* status, std::string* reason) {
    AtomicFile::ReadResult read = AtomicFile::Read(path);
    if (read.status == AtomicFile::ReadStatus::Missing) {
        *status = LoadStatus::Missing;
        return std::nullopt;
    }
    if (read.status == AtomicFile::ReadStatus::Failed) {
        *status = LoadStatus::Failed;
        *reason = read.error;
        return std::nullopt;
    }
    // Checked before the copy, so memcpy has kSize bytes to read. An empty file is malformed, not
    // missing.
    if (read.bytes.size() != kSize) {
        sodium_memzero(read.bytes.data(), read.bytes.size());
        *status = LoadStatus::Malformed;
        *reason =
            "the key file holds " + std::to_string(read.bytes.size()) + " bytes instead of " + std::to_string(kSize);
        return std::nullopt;
    }
    DeviceKey key;
    std::memcpy(key.bytes_.data(), read.bytes.data(), kSize);
    sodium_memzero(read.bytes.data(), read.bytes.size());
    *status = LoadStatus::Ok;
    return key;
}

std::optional<DeviceKey> DeviceKey::LoadOrCreate(const std::filesystem::path& path) {
    if (!SodiumReady()) {
        Log::Error("DeviceKey: libsodium could not be initialised");
        return std::nullopt;
    }
    LoadStatus status = LoadStatus::Failed;
    std::string reason;
    if (auto key = Load(path, &status, &reason)) return key;
    if (status == LoadStatus::Failed) {
        Log::Error("DeviceKey: cannot read " + path.string() + ": " + reason);
        return std::nullopt;
    }
    if (status == LoadStatus::Malformed) Log::Warning("DeviceKey: replacing " + path.string() + ": " + reason);

    std::optional<DeviceKey> fresh = Random();
    if (!fresh) return std::nullopt;
    DeviceKey key = *fresh;
    std::string_view bytes(reinterpret_cast<const char*>(key.bytes_.data()), kSize);
    // A missing key is created without overwriting, so two stores opening at once agree on one key.
    AtomicFile::Replace replace = status == LoadStatus::Malformed ? AtomicFile::Replace::Yes : AtomicFile::Replace::No;
    std::string error;
    if (AtomicFile::Write(path, bytes, 0600, replace, &error)) return key;
    // The file appeared after the Load above, so the key in it is used and the fresh one is
    // dropped.
    if (replace == AtomicFile::Replace::No && error.rfind("exists", 0) == 0) {
        if (auto existing = Load(path, &status, &reason)) return existing;
    }
    Log::Error("DeviceKey: cannot create " + path.string() + ": " + error);
    return std::nullopt;
}

}  // namespace zt
