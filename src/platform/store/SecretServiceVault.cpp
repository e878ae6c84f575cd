// The only file that speaks to libsecret (and so to glib). The library is opened with dlopen on first use; its
// header gives the types and the schema's layout, the functions come from the loaded library.
#include <dlfcn.h>
#include <libsecret/secret.h>

#include <algorithm>
#include <string>

#include "platform/log/Log.h"
#include "platform/store/SecretServiceVault.h"

namespace zt {

// The library stays loaded for the rest of the run once opened, even after its vault is gone: glib keeps state
// (types, worker threads, the session bus connection) that must not be unloaded under it.
struct SecretServiceVault::Api {
    void* handle = nullptr;
    gchar* (*lookup)(const SecretSchema*, GCancellable*, GError**, ...) = nullptr;
    gboolean (*store)(const SecretSchema*, const gchar*, const gchar*, const gchar*, GCancellable*, GError**,
                      ...) = nullptr;
    gboolean (*clear)(const SecretSchema*, GCancellable*, GError**, ...) = nullptr;
    void (*freePassword)(gchar*) = nullptr;
    void (*freeError)(GError*) = nullptr;
};

namespace {

const SecretSchema* Schema() {
    static const SecretSchema schema = {
        "in.zentaro.DeviceKey",
        SECRET_SCHEMA_NONE,
        {{"folder", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr};
    return &schema;
}

template <class F>
bool Find(void* handle, const char* name, F*& out) {
    out = reinterpret_cast<F*>(dlsym(handle, name));
    return out != nullptr;
}

}  // namespace

SecretServiceVault::SecretServiceVault(std::string library) : library_(std::move(library)) {}

SecretServiceVault::~SecretServiceVault() = default;

const SecretServiceVault::Api* SecretServiceVault::Library() {
    if (tried_) return api_.get();
    tried_ = true;
    auto api = std::make_unique<Api>();
    api->handle = dlopen(library_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!api->handle) {
        const char* why = dlerror();
        Log::Warning("SecretServiceVault: cannot load " + library_ + ": " + (why ? why : "unknown error") +
                     "; the key file is used instead");
        return nullptr;
    }
    // dlsym on the library's handle also finds what its own dependencies (glib) define.
    if (!Find(api->handle, "secret_password_lookup_sync", api->lookup) ||
        !Find(api->handle, "secret_password_store_sync", api->store) ||
        !Find(api->handle, "secret_password_clear_sync", api->clear) ||
        !Find(api->handle, "secret_password_free", api->freePassword) ||
        !Find(api->handle, "g_error_free", api->freeError)) {
        Log::Warning("SecretServiceVault: " + library_ +
                     " lacks a function the vault needs; the key file is used "
                     "instead");
        return nullptr;
    }
    api_ = std::move(api);
    return api_.get();
}

namespace {

// Logs and frees a libsecret error; Unavailable, since the key file then serves.
KeyVault::Result Failed(const char* step, GError* error, void (*freeError)(GError*)) {
    Log::Warning(std::string("SecretServiceVault: ") + step + ": " + (error ? error->message : "unknown error") +
                 "; the key file is used instead");
    if (error) freeError(error);
    return KeyVault::Result::Unavailable;
}

}  // namespace

KeyVault::Result SecretServiceVault::Load(const std::string& folder, std::string* secret) {
    const Api* api = Library();
    if (!api) return Result::Unavailable;
    GError* error = nullptr;
    gchar* found = api->lookup(Schema(), nullptr, &error, "folder", folder.c_str(), nullptr);
    if (error) return Failed("lookup", error, api->freeError);
    if (!found) return Result::Missing;
    *secret = found;
    api->freePassword(found);
    return Result::Ok;
}

KeyVault::Result SecretServiceVault::Store(const std::string& folder, std::string_view secret) {
    const Api* api = Library();
    if (!api) return Result::Unavailable;
    GError* error = nullptr;
    std::string text(secret);
    std::string label = "Zentaro data key (" + folder + ")";
    gboolean stored = api->store(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), text.c_str(), nullptr, &error,
                                 "folder", folder.c_str(), nullptr);
    std::fill(text.begin(), text.end(), '\0');
    if (error) return Failed("store", error, api->freeError);
    return stored ? Result::Ok : Failed("store", nullptr, api->freeError);
}

KeyVault::Result SecretServiceVault::Remove(const std::string& folder) {
    const Api* api = Library();
    if (!api) return Result::Unavailable;
    GError* error = nullptr;
    api->clear(Schema(), nullptr, &error, "folder", folder.c_str(), nullptr);
    if (error) return Failed("remove", error, api->freeError);
    return Result::Ok;
}

}  // namespace zt
