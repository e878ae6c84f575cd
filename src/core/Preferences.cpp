#include "core/Preferences.h"

#include <memory>

#include "platform/log/Log.h"
#include "platform/store/DataFolder.h"
#include "platform/store/EncryptedPrefs.h"
#include "platform/store/KeyVault.h"
#include "platform/store/PlainPrefs.h"

namespace zt {
namespace {

std::unique_ptr<PrefsStore> g_encrypted;
std::unique_ptr<PrefsStore> g_plain;

std::filesystem::path Folder() {
    if (auto folder = DataFolder::Ensure()) return *folder;
    // Without a data folder nothing can be kept across runs: this run's own temporary folder, never a fixed name in
    // /tmp that someone else may have made. Failing even that, the stores work in memory and log each failed save.
    Log::Error("No data folder; preferences will not be kept");
    if (auto temporary = DataFolder::ProcessTemporary()) return *temporary;
    return "/nonexistent/zentaro";
}

}  // namespace

PrefsStore& Preferences::Encrypted() {
    if (!g_encrypted) g_encrypted = std::make_unique<EncryptedPrefs>(Folder(), KeyVault::System());
    return *g_encrypted;
}

PrefsStore& Preferences::Plain() {
    if (!g_plain) g_plain = std::make_unique<PlainPrefs>(Folder());
    return *g_plain;
}

void Preferences::Reset() {
    g_encrypted.reset();
    g_plain.reset();
}

}  // namespace zt
