#pragma once
// IconArt draws the client's icon set by code: white shapes on transparency, so an Image's colour tints them
// (Theme colours). Each icon is drawn once per pixel size and shared. Main thread.
#include <string_view>

#include "platform/engine/Sprite.h"

namespace zt {

enum class Icon {
    BackArrow,
    Close,
    Wallet,
    Coin,
    Rupee,
    Home,
    Store,
    Profile,
    Leaderboard,
    Settings,
    Trophy,
    Check,
    Cross,
    Info,
    Shield,
    Bank,
    Upi,
    Share,
    SoundOn,
    SoundOff,
    MusicOn,
    MusicOff,
    Spinner,
    Count
};

class IconArt {
  public:
    // The icon as a square picture `size` pixels across (default suits a 72-unit icon on a large window).
    static SpritePtr Get(Icon icon, int size = 128);
    [[nodiscard]] static std::string_view Name(Icon icon);
};

}  // namespace zt
