// Writes every picture drawn by code onto one PNG sheet (icons on a dark and a light strip, avatars on their
// backdrops), so a person can look the art over at full size: zt_art_sheet OUT.png
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "platform/art/AvatarArt.h"
#include "platform/art/IconArt.h"
#include "platform/art/ShapeArt.h"

namespace {

// Wraps the sprite's own pixels in a temporary surface without copying them, so the sprite must
// outlive the call, and freeing the surface leaves that memory to the sprite. The const_cast only
// suits SDL's signature, as the blit just reads its source.
void Blit(SDL_Surface* sheet, const zt::Sprite& sprite, int x, int y) {
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(sprite.Pixels().data()), sprite.width,
                                                          sprite.height, 32, sprite.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_Rect at{x, y, sprite.width, sprite.height};
    SDL_BlitSurface(src, nullptr, sheet, &at);
    SDL_FreeSurface(src);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zt_art_sheet OUT.png\n");
        return 2;
    }
    const int icon = 128, cols = 8;
    int iconCount = static_cast<int>(zt::Icon::Count);
    // Rounds up so a part-filled last row still gets its space: 9 icons give (9 + 7) / 8 = 2 rows.
    int iconRows = (iconCount + cols - 1) / cols;
    int width = cols * (icon + 16) + 16;
    int avatarRows = (zt::AvatarArt::kPictureCount + 3) / 4;
    // Each icon strip takes 144 pixels a row plus 16 of margin, avatars take 272 a row, and 200
    // remain for the shapes. Those start 32 pixels into that part, so the 160-pixel ring ends 8
    // above the bottom edge.
    int height = 2 * iconRows * (icon + 16) + 32 + avatarRows * 272 + 200;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(sheet, nullptr, SDL_MapRGBA(sheet->format, 14, 26, 51, 255));
    SDL_Rect light{0, iconRows * (icon + 16) + 16, width, iconRows * (icon + 16) + 16};
    SDL_FillRect(sheet, &light, SDL_MapRGBA(sheet->format, 242, 245, 250, 255));
    for (int i = 0; i < iconCount; ++i) {
        auto sprite = zt::IconArt::Get(static_cast<zt::Icon>(i), icon);
        int x = 16 + (i % cols) * (icon + 16), y = 16 + (i / cols) * (icon + 16);
        Blit(sheet, *sprite, x, y);
        // The light strip shows the same icons darkened through a copy tinted to the text colour.
        zt::Sprite dark = *sprite;
        // The mask keeps alpha, so soft edges survive. Red sits in the lowest byte: 0x2E1A11 is
        // red 17, green 26, blue 46. Tinting a copy leaves the shared sprite from Get white.
        for (auto& p : dark.pixels) p = (p & 0xFF000000u) | 0x002E1A11u;
        Blit(sheet, dark, x, y + light.y);
    }
    int top = light.y + light.h + 16;
    const auto& colors = zt::AvatarArt::BackdropColors();
    for (int i = 0; i < zt::AvatarArt::kPictureCount; ++i) {
        int x = 16 + (i % 4) * 272, y = top + (i / 4) * 272;
        auto circle = zt::ShapeArt::Circle(256);
        zt::Sprite tinted = *circle;
        zt::Color c = colors[i % colors.size()];
        // The casts truncate, so a channel of 0.5 becomes 127.
        uint32_t rgb = static_cast<uint32_t>(c.r * 255) | (static_cast<uint32_t>(c.g * 255) << 8) |
                       (static_cast<uint32_t>(c.b * 255) << 16);
        for (auto& p : tinted.pixels) p = (p & 0xFF000000u) | rgb;
        Blit(sheet, tinted, x, y);
        Blit(sheet, *zt::AvatarArt::Picture(i), x, y);
    }
    int shapesTop = top + avatarRows * 272;
    Blit(sheet, *zt::ShapeArt::Ring(160, 0.18f), 16, shapesTop + 16);
    Blit(sheet, *zt::ShapeArt::RoundedRect(40), 200, shapesTop + 16);
    Blit(sheet, *zt::ShapeArt::RoundedOutline(40, 6), 320, shapesTop + 16);
    Blit(sheet, *zt::ShapeArt::SoftShadow(40, 24), 440, shapesTop + 16);
    int rc = IMG_SavePNG(sheet, argv[1]);
    SDL_FreeSurface(sheet);
    // Exit code 1 means the PNG could not be saved; 2 is kept for a wrong argument count.
    return rc == 0 ? 0 : 1;
}
