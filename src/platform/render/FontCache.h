#pragma once
// FontCache finds the client's typeface (DejaVu Sans, regular and bold: it has the rupee sign and the card suits)
// and keeps SDL_ttf fonts open per pixel size, closing the least recently used ones past a bound. Owned by the
// renderer; main thread only. SDL_ttf must be initialised while it lives.
#include <list>
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace zt {

class FontCache {
  public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Whether the typeface was found; without it labels are not drawn.
    [[nodiscard]] bool Available() const { return !regularPath_.empty(); }
    // The font at `pixelSize` (clamped to 4..512), or null when it cannot be opened.
    TTF_Font* Get(int pixelSize, bool bold);

    [[nodiscard]] const std::string& RegularPath() const { return regularPath_; }
    [[nodiscard]] const std::string& BoldPath() const { return boldPath_; }

    // Where the typeface file for `bold` lies: the Debian path, else fontconfig's answer (fc-match), else "".
    static std::string Locate(bool bold);

  private:
    using Key = std::pair<int, bool>;
    std::string regularPath_;
    std::string boldPath_;
    std::map<Key, std::pair<TTF_Font*, std::list<Key>::iterator>> fonts_;
    std::list<Key> recent_;  // most recent first
};

}  // namespace zt
