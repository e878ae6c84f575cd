/*
 * Reads a picture's size from its header, applies the limits, and only then lets SDL_image
 * allocate and decode the pixels. DecodeFile() loads the bytes and hands them to Decode(), which
 * calls PeekSize() and then DecodePixels(). The sprite's final width and height come from the
 * decoded surface, not from the header. The sprite also gets a function that repeats the decoding
 * from a private copy of the file, so the caller's bytes need not outlive the call.
 */
#include "platform/render/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace zt {
namespace {

uint32_t Big32(const uint8_t* p) {
    // Most significant byte first: 00 00 04 38 gives 1080. The casts keep a high first byte from
    // being shifted into the sign bit of an int.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

uint16_t Big16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

}  // namespace

ImageDecoder::Size ImageDecoder::PeekSize(std::span<const uint8_t> b) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A PNG has an 8-byte signature, a 4-byte chunk length and the chunk type at 12, then the
    // width at 16 and the height at 20; 24 bytes cover them all.
    if (b.size() >= 24 && std::memcmp(b.data(), kPng, 8) == 0 && std::memcmp(b.data() + 12, "IHDR", 4) == 0) {
        uint32_t w = Big32(b.data() + 16), h = Big32(b.data() + 20);
        if (w > 0 && h > 0 && w <= 0x7FFFFFFF && h <= 0x7FFFFFFF) return {static_cast<int>(w), static_cast<int>(h)};
        return {};
    }
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        // Walk the JPEG segments to the frame header (SOFn), which holds the size.
        size_t at = 2;
        // Four bytes are the marker and the length field, the least needed to step over a segment.
        while (at + 4 <= b.size()) {
            if (b[at] != 0xFF) return {};
            uint8_t marker = b[at + 1];
            if (marker == 0xFF) {
                ++at;  // fill byte
                continue;
            }
            // These markers stand alone with no length field, so only their own two bytes are
            // skipped.
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                at += 2;
                continue;
            }
            uint16_t length = Big16(b.data() + at + 2);
            if (length < 2) return {};
            // C4, C8 and CC lie within the frame header range but mark other segments, so they are
            // stepped over like the rest.
            bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (at + 9 > b.size()) return {};
                // The marker, length and one precision byte take five bytes; the height comes
                // before the width.
                uint16_t h = Big16(b.data() + at + 5), w = Big16(b.data() + at + 7);
                if (w == 0 || h == 0) return {};
                return {w, h};
            }
            if (marker == 0xD9 || marker == 0xDA) return {};  // end of image or scan data before any frame
            // The length counts its own two bytes but not the marker: a length of 16 moves on by
            // 18.
            at += 2 + length;
        }
    }
    return {};
}

namespace {

// The picture's pixels as RGBA (0xAABBGGRR), row 0 at the top; empty when it cannot be decoded.
std::vector<uint32_t> DecodePixels(std::span<const uint8_t> bytes, int* width, int* height, const char** why) {
    SDL_RWops* io = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, on failure too, so it must not be closed again here.
    SDL_Surface* decoded = io ? IMG_Load_RW(io, 1) : nullptr;
    if (!decoded) {
        *why = "the picture cannot be decoded";
        return {};
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        *why = "the picture cannot be converted";
        return {};
    }
    *width = rgba->w;
    *height = rgba->h;
    std::vector<uint32_t> pixels(static_cast<size_t>(rgba->w) * rgba->h);
    SDL_LockSurface(rgba);
    // Rows are copied one by one because the surface's pitch may include padding, while the vector
    // is tightly packed.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + static_cast<size_t>(y) * rgba->w,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return pixels;
}

}  // namespace

SpritePtr ImageDecoder::Decode(std::span<const uint8_t> bytes, std::string name, std::string* error) {
    auto fail = [error](const char* why) -> SpritePtr {
        if (error) *error = why;
        return nullptr;
    };
    Size size = PeekSize(bytes);
    if (size.width <= 0 || size.height <= 0) return fail("not a PNG or JPEG picture");
    // Both limits matter: 8192 x 4096 is exactly kMaxPixels and passes, while 8192 x 8192 has
    // allowed sides but too many pixels.
    if (size.width > kMaxSide || size.height > kMaxSide || static_cast<int64_t>(size.width) * size.height > kMaxPixels)
        return fail("picture too large");
    // DecodePixels() passes the byte count to SDL as an int.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("picture too large");
    const char* why = nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->pixels = DecodePixels(bytes, &sprite->width, &sprite->height, &why);
    if (sprite->pixels.empty()) return fail(why ? why : "the picture cannot be decoded");
    sprite->name = std::move(name);
    // The file is kept instead of its pixels once the texture holds them (a file is a fraction of its pixels); the
    // pixels are decoded again only for a device reset or a resampled copy.
    auto file = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
    const int width = sprite->width, height = sprite->height;
    // Captures the file and the two numbers, not the sprite: a sprite holding a shared pointer to
    // itself would never be freed. If decoding fails or gives another size, the result is empty.
    sprite->make = [file, width, height] {
        int w = 0, h = 0;
        const char* ignored = nullptr;
        std::vector<uint32_t> pixels = DecodePixels(*file, &w, &h, &ignored);
        return w == width && h == height ? pixels : std::vector<uint32_t>{};
    };
    return sprite;
}

SpritePtr ImageDecoder::DecodeFile(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    auto bytes = std::filesystem::file_size(path, ec);
    if (ec || bytes > (64u << 20)) {
        if (error) *error = ec ? "the file cannot be read" : "picture too large";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> data(static_cast<size_t>(bytes));
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
        if (error) *error = "the file cannot be read";
        return nullptr;
    }
    return Decode(data, path.filename().string(), error);
}

}  // namespace zt
