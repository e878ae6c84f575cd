/*
 * Keeps the text on disk as it is: Unseal and Seal only copy it, so neither reports a failure.
 */
#include "platform/store/PlainPrefs.h"

namespace zt {

PlainPrefs::PlainPrefs(const std::filesystem::path& folder) : PrefsStore(folder / kFileName, "PlainPrefs") {
    Load();
}

std::optional<std::string> PlainPrefs::Unseal(std::string_view fileBytes, std::string*) {
    return std::string(fileBytes);
}

std::optional<std::string> PlainPrefs::Seal(std::string_view text, std::string*) {
    return std::string(text);
}

}  // namespace zt
