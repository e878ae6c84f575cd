/*
 * Seals the preference text into one secretbox and opens it again. The constructor's Load leads to
 * Unseal, which looks for a key but never creates one; a save leads to Seal, which may. Both keep
 * what they get in key_, so Obtain is not called again once it has succeeded.
 */
#include "platform/store/EncryptedPrefs.h"

#include "platform/store/DeviceKey.h"
#include "platform/store/KeyVault.h"

#include <sodium.h>

namespace zt {
namespace {

// File layout: magic, nonce, secretbox (MAC then ciphertext).
constexpr std::string_view kMagic = "ZTPREFS1";
// 8 bytes of magic and 24 of nonce make 32. With the 16-byte MAC the smallest valid file has 48
// bytes and holds an empty text.
constexpr size_t kHeaderSize = kMagic.size() + crypto_secretbox_NONCEBYTES;

}  // namespace

EncryptedPrefs::EncryptedPrefs(const std::filesystem::path& folder, KeyVault* vault)
    : PrefsStore(folder / kFileName, "EncryptedPrefs"), keyFile_(folder / kKeyFileName), vault_(vault) {
    // Load calls the virtual Unseal, so it has to run here, where this class's override is in
    // force and keyFile_ and vault_ are set, and not in the base constructor.
    Load();
}

// Defined here because the header only declares DeviceKey, and unique_ptr needs the whole type to
// delete it.
EncryptedPrefs::~EncryptedPrefs() = default;

std::optional<std::string> EncryptedPrefs::Unseal(std::string_view fileBytes, std::string* reason) {
    if (sodium_init() < 0) {
        *reason = "libsodium could not be initialised";
        return std::nullopt;
    }
    // The size test also guards Open, whose subtractions would wrap around on a shorter file.
    if (fileBytes.size() < kHeaderSize + crypto_secretbox_MACBYTES || fileBytes.substr(0, kMagic.size()) != kMagic) {
        *reason = "not an encrypted store file, or cut short";
        return std::nullopt;
    }
    if (!key_) {
        std::optional<DeviceKey> key = DeviceKey::Obtain(keyFile_, vault_, DeviceKey::Create::No, reason);
        if (!key) return std::nullopt;
        key_ = std::make_unique<DeviceKey>(*key);
    }
    if (auto text = Open(fileBytes, *key_)) return text;
    // A key file put back beside the store (a restored backup) may be the one that opens it, not the vault's.
    DeviceKey::LoadStatus status = DeviceKey::LoadStatus::Failed;
    std::string fileReason;
    // Without a vault key_ came from this very file, so a second try is pointless. key_ changes
    // only after the file's key has really opened the store.
    if (std::optional<DeviceKey> file = vault_ ? DeviceKey::Load(keyFile_, &status, &fileReason) : std::nullopt;
        file && !(*file == *key_)) {
        if (auto text = Open(fileBytes, *file)) {
            key_ = std::make_unique<DeviceKey>(*file);
            DeviceKey::MoveIntoVault(*file, keyFile_, *vault_);
            return text;
        }
    }
    *reason = "authentication failed: the file was changed or sealed with another key";
    return std::nullopt;
}

std::optional<std::string> EncryptedPrefs::Open(std::string_view fileBytes, const DeviceKey& key) {
    const auto* nonce = reinterpret_cast<const unsigned char*>(fileBytes.data() + kMagic.size());
    const auto* box = reinterpret_cast<const unsigned char*>(fileBytes.data() + kHeaderSize);
    size_t boxSize = fileBytes.size() - kHeaderSize;
    std::string text(boxSize - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(text.data()), box, boxSize, nonce, key.Data()) != 0)
        return std::nullopt;
    return text;
}

std::optional<std::string> EncryptedPrefs::Seal(std::string_view text, std::string* reason) {
    if (!key_) {
        std::optional<DeviceKey> key = DeviceKey::Obtain(keyFile_, vault_, DeviceKey::Create::Yes, reason);
        if (!key) return std::nullopt;
        key_ = std::make_unique<DeviceKey>(*key);
    }
    std::string bytes(kHeaderSize + crypto_secretbox_MACBYTES + text.size(), '\0');
    std::copy(kMagic.begin(), kMagic.end(), bytes.begin());
    auto* nonce = reinterpret_cast<unsigned char*>(bytes.data() + kMagic.size());
    // The key stays the same from save to save, so the nonce must not: two texts sealed under one
    // key and nonce would reveal their XOR.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(reinterpret_cast<unsigned char*>(bytes.data() + kHeaderSize),
                          reinterpret_cast<const unsigned char*>(text.data()), text.size(), nonce, key_->Data());
    return bytes;
}

}  // namespace zt
