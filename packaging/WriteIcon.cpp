// Writes the program's icon, drawn by its own art code, as a PNG file of the given size (the package's hicolor
// icons are made this way when the package is built).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/art/AppIconArt.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zt_write_icon SIZE FILE.png\n");
        return 2;
    }
    int size = std::atoi(argv[1]);
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "zt_write_icon: a size from 16 to 1024\n");
        return 2;
    }
    zt::SpritePtr icon = zt::AppIconArt::Draw(size);
    const auto& pixels = icon->Pixels();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(pixels.data()), icon->width, icon->height, 32, icon->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface || IMG_SavePNG(surface, argv[2]) != 0) {
        std::fprintf(stderr, "zt_write_icon: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FreeSurface(surface);
    return 0;
}
