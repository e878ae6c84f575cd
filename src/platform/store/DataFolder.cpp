/*
 * Chooses the folder for the program's data and creates it when needed. Resolve only picks a path,
 * in order of preference, and creates nothing; Ensure calls it and then makes the folder. When no
 * path can be found, Ensure falls back to one temporary folder shared by the whole process and
 * deleted at normal exit. The explicit path and the temporary folder are static state without a
 * lock, and SetExplicit affects only later calls.
 */
#include "platform/store/DataFolder.h"

#include "platform/log/Log.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zt {
namespace {

std::filesystem::path& ExplicitPath() {
    static std::filesystem::path path;
    return path;
}

// An empty variable counts as unset, as the XDG rules say.
const char* Env(const char* name) {
    const char* value = std::getenv(name);
    return (value && *value) ? value : nullptr;
}

std::filesystem::path HomeFolder() {
    if (const char* home = Env("HOME")) return home;
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, leaving found null, so both are
    // checked.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir) {
        // pw_dir points into buffer, so it must be copied into the returned path before buffer
        // goes away.
        return found->pw_dir;
    }
    return {};
}

std::filesystem::path& ProcessFolder() {
    static std::filesystem::path path;
    return path;
}

// Runs at exit, where a thrown exception would end the program abruptly, so removal errors go into
// ec and are dropped.
void RemoveProcessFolder() {
    std::error_code ec;
    if (!ProcessFolder().empty()) std::filesystem::remove_all(ProcessFolder(), ec);
}

}  // namespace

std::optional<std::filesystem::path> DataFolder::CreateFresh(const std::string& stem) {
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    std::string safeStem = stem;
    // A slash would point into a subfolder and a zero byte would cut the name short for mkdtemp;
    // "a/b" becomes "a_b".
    for (char& c : safeStem)
        if (c == '/' || c == '\0') c = '_';
    std::string pattern = (temp / (safeStem + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so pattern then holds the real name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        Log::Error("DataFolder: cannot create a temporary folder in " + temp.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    return std::filesystem::path(pattern);
}

std::optional<std::filesystem::path> DataFolder::ProcessTemporary(const std::string& stem) {
    // The first successful call fixes the folder, and later stems are ignored. A failure is not
    // remembered, so the next call tries again.
    if (!ProcessFolder().empty()) return ProcessFolder();
    std::optional<std::filesystem::path> made = CreateFresh(stem);
    if (!made) return std::nullopt;
    ProcessFolder() = *made;
    // The static path was constructed by the calls above, before this registration, so it is
    // destroyed only after the handler has used it.
    std::atexit(RemoveProcessFolder);
    return made;
}

void DataFolder::SetExplicit(std::filesystem::path path) {
    ExplicitPath() = std::move(path);
}

std::filesystem::path DataFolder::Resolve() {
    if (!ExplicitPath().empty()) return ExplicitPath();
    if (const char* dir = Env("ZENTARO_DATA_DIR")) return dir;
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = Env("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::filesystem::path(xdg) / "zentaro";
    std::filesystem::path home = HomeFolder();
    if (home.empty()) return {};
    return home / ".local" / "share" / "zentaro";
}

std::optional<std::filesystem::path> DataFolder::Ensure() {
    std::filesystem::path folder = Resolve();
    if (folder.empty()) {
        Log::Warning(
            "DataFolder: no --data-dir, ZENTARO_DATA_DIR, XDG_DATA_HOME or home folder; the data of this run "
            "is kept in a temporary folder and removed at its end");
        return ProcessTemporary();
    }
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return folder;
    // A bare relative name has no parent to create. Parents get default rights; only the last
    // folder is made with 0700.
    if (folder.has_parent_path()) {
        std::filesystem::create_directories(folder.parent_path(), ec);
        if (ec) {
            Log::Error("DataFolder: cannot create " + folder.parent_path().string() + ": " + ec.message());
            return std::nullopt;
        }
    }
    // Created private from the start: mkdir applies the mode itself, there is no window with wider rights.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        Log::Error("DataFolder: cannot create " + folder.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    // EEXIST was let through because another process may have just made the folder, but the name
    // may also belong to a plain file.
    if (!std::filesystem::is_directory(folder, ec)) {
        Log::Error("DataFolder: " + folder.string() + " exists but is not a folder");
        return std::nullopt;
    }
    return folder;
}

}  // namespace zt
