#pragma once
// PlainPrefs is the ordinary key-value preference store: settings that are no secret (the chosen Ludo colour),
// kept as readable text in "prefs.txt" in the data folder. Owned by whoever opens it; main thread only.
#include "platform/store/PrefsStore.h"

namespace zt {

class PlainPrefs final : public PrefsStore {
  public:
    static constexpr const char* kFileName = "prefs.txt";

    // Opens (reads) the store in `folder`, which must exist (DataFolder::Ensure()).
    explicit PlainPrefs(const std::filesystem::path& folder);

  protected:
    std::optional<std::string> Unseal(std::string_view fileBytes, std::string* reason) override;
    std::optional<std::string> Seal(std::string_view text, std::string* reason) override;
};

}  // namespace zt
