// The chooser's parent window, apart from the rest: SDL's window-system header brings X11's macros (None, Status)
// that would clash with the chooser's own names, so it comes after them and nothing follows it.
#include "platform/device/FileChooser.h"

#include <cstdio>

// clang-format off
#include <SDL.h>
#include <SDL_syswm.h>
// clang-format on

namespace zt {

std::string FileChooser::FocusedWindow() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return "";
    SDL_Window* window = SDL_GetKeyboardFocus();
    if (!window) return "";
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return "";
    char text[32];
    std::snprintf(text, sizeof text, "x11:%lx", static_cast<unsigned long>(info.info.x11.window));
    return text;
}

}  // namespace zt
