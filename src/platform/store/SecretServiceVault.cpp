// The only file that speaks to libsecret (and so to glib).
#include <libsecret/secret.h>

#include <algorithm>
#include <string>

#include "platform/log/Log.h"
#include "platform/store/SecretServiceVault.h"

namespace zt {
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

// Logs and frees a libsecret error; Unavailable, since the key file then serves.
KeyVault::Result Failed(const char* step, GError* error) {
    Log::Warning(std::string("SecretServiceVault: ") + step + ": " + (error ? error->message : "unknown error") +
                 "; the key file is used instead");
    if (error) g_error_free(error);
    return KeyVault::Result::Unavailable;
}

}  // namespace

KeyVault::Result SecretServiceVault::Load(const std::string& folder, std::string* secret) {
    GError* error = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &error, "folder", folder.c_str(), nullptr);
    if (error) return Failed("lookup", error);
    if (!found) return Result::Missing;
    *secret = found;
    secret_password_free(found);
    return Result::Ok;
}

KeyVault::Result SecretServiceVault::Store(const std::string& folder, std::string_view secret) {
    GError* error = nullptr;
    std::string text(secret);
    std::string label = "Zentaro data key (" + folder + ")";
    gboolean stored = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), text.c_str(),
                                                 nullptr, &error, "folder", folder.c_str(), nullptr);
    std::fill(text.begin(), text.end(), '\0');
    if (error) return Failed("store", error);
    return stored ? Result::Ok : Failed("store", nullptr);
}

KeyVault::Result SecretServiceVault::Remove(const std::string& folder) {
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "folder", folder.c_str(), nullptr);
    if (error) return Failed("remove", error);
    return Result::Ok;
}

}  // namespace zt
