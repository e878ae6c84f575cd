#include "platform/render/ImageDecoder.h"

#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which uses FILE
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <png.h>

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

// The PNG's pixels through libpng's simplified reader, which turns every PNG kind (palette, grey, 16-bit, with or
// without alpha) into 8-bit RGBA and reports a broken file instead of jumping out.
std::vector<uint32_t> DecodePng(std::span<const uint8_t> bytes, int* width, int* height, const char** why) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        *why = "the picture cannot be decoded";
        return {};
    }
    if (image.width == 0 || image.height == 0 || image.width > ImageDecoder::kMaxSide ||
        image.height > ImageDecoder::kMaxSide ||
        static_cast<int64_t>(image.width) * image.height > ImageDecoder::kMaxPixels) {
        png_image_free(&image);
        *why = "picture too large";
        return {};
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint32_t> pixels(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        *why = "the picture cannot be decoded";
        return {};
    }
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    return pixels;
}

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void JpegQuiet(j_common_ptr) {}  // a warning (a damaged but readable file) is not printed

uint8_t Mul255(int a, int b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

// The JPEG's pixels through libjpeg, as RGBA. Errors jump back here (nothing with a destructor is made between the
// setjmp and the jumps but the pixel buffer, made before it). CMYK pictures are taken as the Adobe-inverted CMYK
// that such files carry.
std::vector<uint32_t> DecodeJpeg(std::span<const uint8_t> bytes, int* width, int* height, const char** why) {
    struct Buffers {
        std::vector<uint32_t> pixels;
        std::vector<uint8_t> row;
    };
    // On the heap, held by a pointer that does not change after the setjmp: a jump leaves nothing undefined.
    const auto buffers = std::make_unique<Buffers>();
    std::vector<uint32_t>& pixels = buffers->pixels;
    std::vector<uint8_t>& row = buffers->row;
    jpeg_decompress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.output_message = JpegQuiet;
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&info);
        *why = "the picture cannot be decoded";
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        *why = "the picture cannot be decoded";
        return {};
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const JDIMENSION w = info.output_width, h = info.output_height;
    if (w == 0 || h == 0 || w > ImageDecoder::kMaxSide || h > ImageDecoder::kMaxSide ||
        static_cast<int64_t>(w) * h > ImageDecoder::kMaxPixels || info.output_components != 4) {
        jpeg_destroy_decompress(&info);
        *why = "the picture cannot be decoded";
        return {};
    }
    pixels.resize(static_cast<size_t>(w) * h);
    row.resize(static_cast<size_t>(w) * 4);
    while (info.output_scanline < h) {
        JDIMENSION y = info.output_scanline;
        JSAMPROW target = cmyk ? row.data() : reinterpret_cast<JSAMPROW>(pixels.data() + static_cast<size_t>(y) * w);
        if (jpeg_read_scanlines(&info, &target, 1) != 1) break;
        if (!cmyk) continue;
        auto* out = reinterpret_cast<uint8_t*>(pixels.data() + static_cast<size_t>(y) * w);
        for (JDIMENSION x = 0; x < w; ++x) {
            const uint8_t* p = row.data() + static_cast<size_t>(x) * 4;
            out[x * 4] = Mul255(p[0], p[3]);
            out[x * 4 + 1] = Mul255(p[1], p[3]);
            out[x * 4 + 2] = Mul255(p[2], p[3]);
            out[x * 4 + 3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return std::move(pixels);
}

// The picture's pixels as RGBA (0xAABBGGRR), row 0 at the top; empty when it cannot be decoded.
std::vector<uint32_t> DecodePixels(std::span<const uint8_t> bytes, int* width, int* height, const char** why) {
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return DecodeJpeg(bytes, width, height, why);
    return DecodePng(bytes, width, height, why);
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
