#pragma once
// FontCache finds the client's typefaces and keeps SDL_ttf fonts open per pixel size, closing the least recently
// used ones past a bound. DejaVu Sans (regular and bold: it has the rupee sign and the card suits) draws Latin
// text; each Indian script falls back to its own Noto Sans face (Debian's fonts-noto-core), opened with the
// script's tag so that HarfBuzz, which SDL_ttf shapes with, joins conjuncts and places vowel signs. A script
// without its face is drawn with DejaVu (boxes), logged once. Owned by the renderer; main thread only. SDL_ttf
// must be initialised while it lives.
#include <array>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/render/ScriptRuns.h"

typedef struct _TTF_Font TTF_Font;

namespace zt {

class FontCache {
  public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Whether the Latin typeface was found; without it labels are not drawn.
    [[nodiscard]] bool Available() const { return !paths_[0][0].empty(); }
    // The font for `script` at `pixelSize` (clamped to 4..512), or null when it cannot be opened.
    TTF_Font* Get(int pixelSize, bool bold, Script script = Script::Latin);
    // Whether `script` has a face of its own (else it is drawn with the Latin face).
    [[nodiscard]] bool HasFace(Script script) { return !PathFor(script, false).empty(); }
    // The file a script's face is read from ("" when it has none of its own), looked up when first asked.
    [[nodiscard]] const std::string& PathFor(Script script, bool bold);

    // Width in pixels of `text` drawn run by run in each run's face.
    int Measure(std::string_view text, int pixelSize, bool bold);

    // Where the Latin typeface file for `bold` lies: the Debian path, else fontconfig's answer (fc-match), else "".
    static std::string Locate(bool bold);
    // Where the face of `script` lies: the Debian path of its Noto Sans face, else fontconfig's match for the
    // script's language, else "".
    static std::string Locate(Script script, bool bold);

  private:
    // A face's file, mapped read-only once and shared by every size opened from it: glyphs load without reads and
    // seeks, and only the pages a face uses become resident.
    struct MappedFile {
        const void* data = nullptr;
        size_t size = 0;
    };
    // The mapping of `path`, made on first use; null when the file cannot be mapped (it is then opened by name).
    const MappedFile* Map(const std::string& path);

    using Key = std::tuple<int, bool, Script>;
    std::array<std::array<std::string, 2>, kScriptCount> paths_;  // [script][bold]
    std::map<Key, std::pair<TTF_Font*, std::list<Key>::iterator>> fonts_;
    std::map<std::string, MappedFile> files_;
    std::list<Key> recent_;       // most recent first
    unsigned located_ = 0;        // scripts whose faces were looked up, one bit each
    unsigned missingLogged_ = 0;  // scripts whose missing face was logged, one bit each
};

}  // namespace zt
