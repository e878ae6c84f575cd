#pragma once
// DataFolder names the folder that holds the user's data (both preference stores, the device key, downloaded update
// packages). The first that is set wins: the path given on the command line (--data-dir), the environment variable
// ZENTARO_DATA_DIR, $XDG_DATA_HOME/zentaro, ~/.local/share/zentaro. With none of them (no home folder at all) the
// data lives in a temporary folder of this process's own. Process-wide state, main thread only.
#include <filesystem>
#include <optional>
#include <string>

namespace zt {

class DataFolder {
  public:
    // The command line's --data-dir; an empty path removes it again.
    static void SetExplicit(std::filesystem::path path);

    // The folder that would be used, without touching the disk; empty when nothing names one (no HOME at all).
    [[nodiscard]] static std::filesystem::path Resolve();

    // Resolve(), creating the folder (mode 0700) when missing; ProcessTemporary() when nothing names one. Nothing
    // when it cannot be had; the reason is logged.
    [[nodiscard]] static std::optional<std::filesystem::path> Ensure();

    // A new private folder (mode 0700) under the system's temporary folder, named `stem` plus random letters and
    // made by mkdtemp, so it is never a folder that someone else made beforehand under a name we could guess.
    [[nodiscard]] static std::optional<std::filesystem::path> CreateFresh(const std::string& stem);
    // This process's own temporary data folder: made with CreateFresh on first use, the same folder afterwards,
    // and removed when the process ends normally. For bots and machines without a home folder, whose data need
    // not outlive the run.
    [[nodiscard]] static std::optional<std::filesystem::path> ProcessTemporary(const std::string& stem = "zentaro");
};

}  // namespace zt
