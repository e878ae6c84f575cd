#pragma once
// DataFolder names the folder that holds the user's data (both preference stores, the device key, downloaded update
// packages). The first that is set wins: the path given on the command line (--data-dir), the environment variable
// ZENTARO_DATA_DIR, $XDG_DATA_HOME/zentaro, ~/.local/share/zentaro. Process-wide state, main thread only.
#include <filesystem>
#include <optional>

namespace zt {

class DataFolder {
  public:
    // The command line's --data-dir; an empty path removes it again.
    static void SetExplicit(std::filesystem::path path);

    // The folder that would be used, without touching the disk; empty when nothing names one (no HOME at all).
    [[nodiscard]] static std::filesystem::path Resolve();

    // Resolve(), creating the folder (mode 0700) when missing. Nothing when it cannot be had; the reason is logged.
    [[nodiscard]] static std::optional<std::filesystem::path> Ensure();
};

}  // namespace zt
