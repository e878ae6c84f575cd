// Cuts a rectangle out of a PNG and scales it, to look at screenshots up close: zt_png_crop IN X Y W H OUT [SCALE]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: zt_png_crop IN X Y W H OUT [SCALE]\n");
        return 2;
    }
    SDL_Surface* in = IMG_Load(argv[1]);
    if (!in) return 1;
    SDL_Rect from{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
    int scale = argc > 7 ? std::atoi(argv[7]) : 1;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, from.w * scale, from.h * scale, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect to{0, 0, from.w * scale, from.h * scale};
    SDL_SetSurfaceBlendMode(in, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(in, &from, out, &to);
    int rc = IMG_SavePNG(out, argv[6]);
    SDL_FreeSurface(in);
    SDL_FreeSurface(out);
    return rc == 0 ? 0 : 1;
}
