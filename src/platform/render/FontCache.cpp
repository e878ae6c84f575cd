/*
 * Finds a font file for each script and weight, opens it at the sizes asked for and measures text
 * that mixes scripts. Get does the central work: it settles the script, reuses an open font when
 * it can, and otherwise takes the path from PathFor, which searches once per script, and the bytes
 * from Map, which shares one mapping between all sizes of a file. Open fonts are limited by least
 * recent use, but mappings last until the destructor because open fonts read from them.
 */
#include "platform/render/FontCache.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/log/Log.h"

extern char** environ;

namespace zt {
namespace {

// Counts combinations of size, weight and script, not files: one face at three sizes takes three
// places.
constexpr size_t kMaxOpenFonts = 48;

// Runs `fc-match -f %{file} <pattern>` without a shell and returns what it printed.
std::string AskFontconfig(const char* pattern, const char* format = "%{file}") {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    char program[] = "fc-match";
    char formatFlag[] = "-f";
    std::string field = format;
    std::string patternText = pattern;
    // The argument array needs writable char pointers, hence the local copies above instead of
    // literals.
    char* argv[] = {program, formatFlag, field.data(), patternText.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to close before the loop below, or read would never see the end
    // of the output.
    close(pipeFds[1]);
    std::string out;
    if (rc == 0) {
        char buffer[512];
        ssize_t n;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0 && out.size() < 4096) out.append(buffer, n);
        int status = 0;
        // Collects the child so that it does not remain as a zombie process.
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
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (std::filesystem::is_regular_file(debian, ec)) return debian;
    std::string found = AskFontconfig(bold ? "DejaVu Sans:bold" : "DejaVu Sans");
    if (!found.empty() && std::filesystem::is_regular_file(found, ec)) return found;
    return "";
}

std::string FontCache::Locate(Script script, bool bold) {
    if (script == Script::Latin) return Locate(bold);
    std::string family = std::string("NotoSans") + ScriptRuns::NotoName(script);
    std::error_code ec;
    for (const char* folder : {"/usr/share/fonts/truetype/noto/", "/usr/share/fonts/opentype/noto/"}) {
        std::string path = folder + family + (bold ? "-Bold.ttf" : "-Regular.ttf");
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    // fontconfig answers its best face even when none has the script, so the match must cover the language.
    std::string pattern = std::string(":lang=") + ScriptRuns::Language(script) + (bold ? ":bold" : "");
    std::string found = AskFontconfig(pattern.c_str(), "%{file}|%{lang}");
    size_t bar = found.find('|');
    if (bar == std::string::npos) return "";
    // Fontconfig separates languages with bars. Turning them into spaces, with one at each end,
    // lets whole codes match: "file|en|hi" gives " en hi ", where " hi " is found but " h " is
    // not.
    std::string langs = "|" + found.substr(bar + 1) + "|";
    for (char& c : langs)
        if (c == '|') c = ' ';
    std::string file = found.substr(0, bar);
    bool covers = langs.find(std::string(" ") + ScriptRuns::Language(script) + " ") != std::string::npos;
    if (covers && std::filesystem::is_regular_file(file, ec)) return file;
    return "";
}

FontCache::FontCache() {
    // The Latin face now; the other scripts' faces when first drawn (fontconfig may have to be asked for them).
    paths_[0][0] = Locate(false);
    paths_[0][1] = Locate(true);
    // Without a bold file, bold text uses the regular one.
    if (paths_[0][1].empty()) paths_[0][1] = paths_[0][0];
    located_ = 1;
    if (!Available()) Log::Error("FontCache: DejaVu Sans not found (install fonts-dejavu-core); no text drawn");
}

FontCache::~FontCache() {
    // Fonts close before the mappings go, since a font opened from memory still reads it.
    for (auto& [key, entry] : fonts_) TTF_CloseFont(entry.first);
    for (auto& [path, file] : files_)
        if (file.data) munmap(const_cast<void*>(file.data), file.size);
}

const FontCache::MappedFile* FontCache::Map(const std::string& path) {
    auto [it, added] = files_.try_emplace(path);
    // A failed attempt leaves its empty entry behind, so the same path gives null at once and is
    // not tried again.
    if (!added) return it->second.data ? &it->second : nullptr;
    constexpr off_t kLargest = 64 << 20;  // a face file is a few megabytes at most
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info {};
    // The upper limit, 67108864 bytes, also keeps the size within the int that Get passes to SDL.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 && info.st_size <= kLargest) {
        void* data = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) it->second = {data, static_cast<size_t>(info.st_size)};
    }
    ::close(fd);
    return it->second.data ? &it->second : nullptr;
}

const std::string& FontCache::PathFor(Script script, bool bold) {
    int index = static_cast<int>(script);
    if (!(located_ & (1u << index))) {
        // One bit per script marks the search as done even when it found nothing, so fontconfig is
        // not started again for each text.
        located_ |= 1u << index;
        paths_[index][0] = Locate(script, false);
        paths_[index][1] = Locate(script, true);
        if (paths_[index][1].empty()) paths_[index][1] = paths_[index][0];
    }
    return paths_[index][bold ? 1 : 0];
}

TTF_Font* FontCache::Get(int pixelSize, bool bold, Script script) {
    if (!Available()) return nullptr;
    if (!HasFace(script)) {
        int index = static_cast<int>(script);
        if (!(missingLogged_ & (1u << index))) {
            missingLogged_ |= 1u << index;
            Log::Error(std::string("FontCache: no face for ") + ScriptRuns::Tag(script) +
                       " text (install fonts-noto-core); it is drawn with DejaVu Sans");
        }
        // Switching before the key is built lets the fallback share the Latin entries.
        script = Script::Latin;
    }
    // Sizes are clamped first, so requests for 2 and 4 pixels share one font.
    Key key{std::clamp(pixelSize, 4, 512), bold, script};
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        // Splicing moves the key to the front without invalidating the iterator stored in fonts_.
        recent_.splice(recent_.begin(), recent_, it->second.second);
        return it->second.first;
    }
    const std::string& path = PathFor(script, bold);
    TTF_Font* font = nullptr;
    if (const MappedFile* file = Map(path)) {
        SDL_RWops* io = SDL_RWFromConstMem(file->data, static_cast<int>(file->size));
        // The 1 hands the stream to SDL_ttf, which closes it; the mapped bytes remain ours.
        if (io) font = TTF_OpenFontRW(io, 1, std::get<0>(key));
    } else {
        font = TTF_OpenFont(path.c_str(), std::get<0>(key));
    }
    if (!font) {
        Log::Error(std::string("FontCache: cannot open font: ") + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (script != Script::Latin) {
        // The shaper applies a script's joining rules only when it is told the script.
        TTF_SetFontScriptName(font, ScriptRuns::Tag(script));
        TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
    }
    recent_.push_front(key);
    fonts_[key] = {font, recent_.begin()};
    // The new key is at the front, so the font about to be returned is not the one closed. An
    // earlier pointer may be closed here, so callers must not keep one across later calls.
    while (fonts_.size() > kMaxOpenFonts) {
        Key oldest = recent_.back();
        recent_.pop_back();
        auto it = fonts_.find(oldest);
        TTF_CloseFont(it->second.first);
        fonts_.erase(it);
    }
    return font;
}

int FontCache::Measure(std::string_view text, int pixelSize, bool bold) {
    int total = 0;
    for (const ScriptRun& run : ScriptRuns::Split(text)) {
        TTF_Font* font = Get(pixelSize, bold, run.script);
        // SDL_ttf needs a terminating null, which a string_view does not promise. A run without a
        // font, or one that fails to measure, adds no width.
        std::string copy(text.substr(run.offset, run.length));
        int w = 0, h = 0;
        if (font && TTF_SizeUTF8(font, copy.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

}  // namespace zt
