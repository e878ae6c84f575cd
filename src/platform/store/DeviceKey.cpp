#include "platform/store/DeviceKey.h"

#include "platform/log/Log.h"
#include "platform/store/AtomicFile.h"

#include <sodium.h>
#include <cstring>

namespace zt {
namespace {

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

DeviceKey::~DeviceKey() {
    sodium_memzero(bytes_.data(), bytes_.size());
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

    DeviceKey key;
    randombytes_buf(key.bytes_.data(), kSize);
    std::string_view bytes(reinterpret_cast<const char*>(key.bytes_.data()), kSize);
    // A missing key is created without overwriting, so two stores opening at once agree on one key.
    AtomicFile::Replace replace = status == LoadStatus::Malformed ? AtomicFile::Replace::Yes : AtomicFile::Replace::No;
    std::string error;
    if (AtomicFile::Write(path, bytes, 0600, replace, &error)) return key;
    if (replace == AtomicFile::Replace::No && error.rfind("exists", 0) == 0) {
        if (auto existing = Load(path, &status, &reason)) return existing;
    }
    Log::Error("DeviceKey: cannot create " + path.string() + ": " + error);
    return std::nullopt;
}

}  // namespace zt
