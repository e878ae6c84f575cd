// The window system's connection, for the idle wait: kept apart because Xlib's headers define names (Success,
// Status, None) that clash with the client's own.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/render/SdlPlatform.h"

namespace zt {

int SdlPlatform::DisplayConnection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) return XConnectionNumber(info.info.x11.display);
#endif
    return -1;
}

}  // namespace zt
