/*
 * Locates the two typeface files once, at construction, then opens fonts on demand, one for each
 * clamped size and weight. An open font is recorded twice: fonts_ finds it by key, and recent_
 * orders the same keys by use. Each map entry also holds its key's position in the list, so a hit
 * can be moved to the front without a search. Both containers must change together.
 */
#include "platform/render/FontCache.h"

#include <SDL_ttf.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/log/Log.h"

extern char** environ;

namespace zt {
namespace {

constexpr size_t kMaxOpenFonts = 48;

// Runs `fc-match -f %{file} <pattern>` without a shell and returns what it printed.
std::string AskFontconfig(const char* pattern) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    char program[] = "fc-match";
    char format[] = "-f";
    char field[] = "%{file}";
    std::string patternText = pattern;
    char* argv[] = {program, format, field, patternText.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go before reading: while it stays open, read()
    // would wait for more instead of reporting end of file when the child exits.
    close(pipeFds[1]);
    std::string out;
    if (rc == 0) {
        char buffer[512];
        ssize_t n;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0 && out.size() < 4096) out.append(buffer, n);
        int status = 0;
        // Reaps the child so that it does not linger as a zombie; its status is not examined,
        // because Locate() checks the path itself.
        waitpid(pid, &status, 0);
    }
    close(pipeFds[0]);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace

std::string FontCache::Locate(bool bold) {
    const char* debian = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                              : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::error_code ec;
    if (std::filesystem::is_regular_file(debian, ec)) return debian;
    std::string found = AskFontconfig(bold ? "DejaVu Sans:bold" : "DejaVu Sans");
    if (!found.empty() && std::filesystem::is_regular_file(found, ec)) return found;
    return "";
}

FontCache::FontCache() : regularPath_(Locate(false)), boldPath_(Locate(true)) {
    if (regularPath_.empty()) Log::Error("FontCache: DejaVu Sans not found (install fonts-dejavu-core); no text drawn");
    if (boldPath_.empty()) boldPath_ = regularPath_;
}

FontCache::~FontCache() {
    for (auto& [key, entry] : fonts_) TTF_CloseFont(entry.first);
}

TTF_Font* FontCache::Get(int pixelSize, bool bold) {
    if (!Available()) return nullptr;
    // Clamping comes before the lookup, so requests for 600 and 900 share the entry for 512.
    Key key{std::clamp(pixelSize, 4, 512), bold};
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        // splice relinks the list node without invalidating iterators, so the position stored in
        // the map stays correct.
        recent_.splice(recent_.begin(), recent_, it->second.second);
        return it->second.first;
    }
    TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), key.first);
    if (!font) {
        Log::Error(std::string("FontCache: cannot open font: ") + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    recent_.push_front(key);
    fonts_[key] = {font, recent_.begin()};
    // The new key is at the front, so the font about to be returned is not the one closed. A
    // pointer from an earlier call may be, so callers should ask again rather than keep it.
    while (fonts_.size() > kMaxOpenFonts) {
        Key oldest = recent_.back();
        recent_.pop_back();
        auto it = fonts_.find(oldest);
        TTF_CloseFont(it->second.first);
        fonts_.erase(it);
    }
    return font;
}

}  // namespace zt
