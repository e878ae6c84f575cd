#pragma once
// AppIconArt draws the program's own icon by code: a die on the navy of the client's backdrop, its four corner
// pips in the four seat colours of the board and a gold one in the middle. The same picture is the window's icon
// and, written at the hicolor sizes when the package is built, the desktop menu's icon. Any thread.
#include "platform/engine/Sprite.h"

namespace zt {

class AppIconArt {
  public:
    // The icon as a square picture `size` pixels across (16 to 1024).
    static SpritePtr Draw(int size);
};

}  // namespace zt
