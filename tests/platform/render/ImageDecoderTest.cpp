/*
 * Builds small pictures with SDL_image, libjpeg and libpng, then feeds their bytes to the decoder
 * and checks the size, pixels and error text that come back. The helpers return a whole encoded
 * file as a byte vector, and the tests decode it as it is or after cutting it, rewriting its
 * header or flipping some bytes. Decoded pixels are read as 32-bit values with red in the lowest
 * byte, then green, blue and alpha. JPEG results are compared with a margin because the format is
 * lossy, while visible PNG pixels must match exactly.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/render/ImageDecoder.h"
#include "support/TempFolder.h"

namespace zt {
namespace {

// A 40 x 30 picture: red left half, blue right half, saved as PNG or JPEG and read back as bytes.
std::vector<uint8_t> Encoded(bool jpeg) {
    // Without a temporary folder the result is empty, which a caller has to check before using the
    // bytes.
    test::TempFolder folder("zt-decode");
    if (folder.Path().empty()) return {};
    const auto path = folder / (jpeg ? "picture.jpg" : "picture.png");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
    // The halves meet at x = 20: columns 0 to 19 are red and 20 to 39 blue.
    SDL_Rect left{0, 0, 20, 30}, right{20, 0, 20, 30};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    if (jpeg) {
        IMG_SaveJPG(s, path.c_str(), 90);
    } else {
        IMG_SavePNG(s, path.c_str());
    }
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

TEST(ImageDecoder, DecodesPngAndJpegToSprites) {
    for (bool jpeg : {false, true}) {
        SCOPED_TRACE(jpeg ? "jpeg" : "png");
        auto bytes = Encoded(jpeg);
        ASSERT_FALSE(bytes.empty());
        auto size = ImageDecoder::PeekSize(bytes);
        EXPECT_EQ(size.width, 40);
        EXPECT_EQ(size.height, 30);
        auto sprite = ImageDecoder::Decode(bytes, "banner");
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->name, "banner");
        EXPECT_EQ(sprite->width, 40);
        ASSERT_EQ(sprite->pixels.size(), 40u * 30u);
        // Row 15, columns 5 and 35, so indices 605 and 635. Both lie 15 pixels from the seam at x
        // = 20, beyond the colour bleeding that JPEG causes there.
        uint32_t leftPixel = sprite->pixels[15 * 40 + 5], rightPixel = sprite->pixels[15 * 40 + 35];
        EXPECT_GT(leftPixel & 0xFF, 200u) << "red in the first byte";
        EXPECT_GT((rightPixel >> 16) & 0xFF, 200u) << "blue in the third byte";
        // A JPEG carries no alpha, so the decoder has to fill in 255 itself.
        EXPECT_EQ(leftPixel >> 24, 255u);
    }
}

TEST(ImageDecoder, RefusesBrokenForeignAndOversizedPictures) {
    auto png = Encoded(false);
    std::string error;
    // Losing the second half removes at least the closing chunk, while the signature still says
    // PNG.
    std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    EXPECT_FALSE(ImageDecoder::Decode(truncated, "", &error));
    // 0x5A starts neither a PNG (0x89) nor a JPEG (0xFF 0xD8), so the refusal comes from the
    // signature.
    std::vector<uint8_t> garbage(4096, 0x5A);
    EXPECT_FALSE(ImageDecoder::Decode(garbage, "", &error));
    EXPECT_EQ(error, "not a PNG or JPEG picture");
    EXPECT_FALSE(ImageDecoder::Decode({}, "", &error));
    std::vector<uint8_t> bmp = {'B', 'M', 0, 0, 0, 0};
    EXPECT_FALSE(ImageDecoder::Decode(bmp, "", &error));

    // A PNG header claiming 100000 x 100000 pixels is refused before any decoding.
    std::vector<uint8_t> bomb = png;
    // Bytes 16 to 19 of a PNG hold the width and 20 to 23 the height, high byte first: 0x000186A0
    // is 100000. The header's checksum no longer matches, yet the size must still be read and the
    // limit must be the error reported.
    bomb[16] = 0, bomb[17] = 0x01, bomb[18] = 0x86, bomb[19] = 0xA0;
    bomb[20] = 0, bomb[21] = 0x01, bomb[22] = 0x86, bomb[23] = 0xA0;
    EXPECT_EQ(ImageDecoder::PeekSize(bomb).width, 100000);
    EXPECT_FALSE(ImageDecoder::Decode(bomb, "", &error));
    EXPECT_EQ(error, "picture too large");

    // A JPEG with nothing after its start marker, and one whose segment length runs off the end.
    std::vector<uint8_t> stub = {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xFF};
    // The segment after the start marker claims 0xFFFF = 65535 bytes but the data ends right
    // there, so the search for a frame header must stop at the end and give width 0.
    EXPECT_EQ(ImageDecoder::PeekSize(stub).width, 0);
    EXPECT_FALSE(ImageDecoder::Decode(stub, "", &error));
    EXPECT_FALSE(ImageDecoder::DecodeFile("/nonexistent/zt/picture.png", &error));
}

// A 16 x 8 JPEG of one colour, written by libjpeg from `components` bytes a pixel in `space`.
std::vector<uint8_t> OneColourJpeg(J_COLOR_SPACE space, std::vector<uint8_t> pixel) {
    // The component count follows from the pixel's length, so `pixel` must have as many bytes as
    // `space` needs: 1 for grey, 3 for RGB, 4 for CMYK.
    const int w = 16, h = 8, components = static_cast<int>(pixel.size());
    std::vector<uint8_t> rows;
    for (int i = 0; i < w * h; ++i) rows.insert(rows.end(), pixel.begin(), pixel.end());
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    // The error manager must be in place before the compressor is created, since creation itself
    // may report errors. The standard one ends the process on a fatal error.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // A null buffer of size 0 makes libjpeg allocate its own, which this function then has to
    // free.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = components;
    info.in_color_space = space;
    // The defaults depend on the input colour space, so that is set first. They also reset the
    // quality tables, so the quality comes after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg advances next_scanline as rows are written. With 3 components, row 3 starts at
        // byte 3 * 16 * 3 = 144.
        JSAMPROW row = rows.data() + static_cast<size_t>(info.next_scanline) * w * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Only finishing the compression flushes the last bytes and settles `out` and `size`, so the
    // copy must wait until then. The buffer outlives the destroyed compressor.
    std::vector<uint8_t> bytes(out, out + size);
    std::free(out);
    return bytes;
}

// A 6 x 4 PNG written by libpng from `pixels` (one pixel's bytes, repeated) in `format`, with `colormap` for a
// palette picture.
std::vector<uint8_t> OneColourPng(png_uint_32 format, std::vector<uint8_t> pixel, std::vector<uint8_t> colormap = {}) {
    std::vector<uint8_t> data;
    for (int i = 0; i < 6 * 4; ++i) data.insert(data.end(), pixel.begin(), pixel.end());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 6;
    image.height = 4;
    image.format = format;
    // Each palette entry takes 4 bytes (R G B A), so a map of 8 bytes has 2 entries.
    image.colormap_entries = static_cast<png_uint_32>(colormap.size() / 4);
    const void* map = colormap.empty() ? nullptr : colormap.data();
    png_alloc_size_t size = 0;
    // With no buffer this call only measures the file, and the second one writes it. The zeros
    // keep 16-bit channels as they are and let libpng work out the row length.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, data.data(), 0, map)) return {};
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, data.data(), 0, map)) return {};
    bytes.resize(size);
    return bytes;
}

TEST(ImageDecoder, JpegsOfEveryColourLayoutComeOutInTheirColours) {
    struct Case {
        const char* what;
        J_COLOR_SPACE space;
        std::vector<uint8_t> pixel;
        uint8_t r, g, b;
    };
    // CMYK bytes here count light rather than ink, so each expected channel is its byte times the
    // last one over 255: 200 * 255 / 255 = 200, and 255 * 128 / 255 = 128.
    const Case cases[] = {
        {"grey", JCS_GRAYSCALE, {128}, 128, 128, 128},
        {"colour", JCS_RGB, {200, 30, 40}, 200, 30, 40},
        {"CMYK, stored inverted as such files are", JCS_CMYK, {200, 100, 50, 255}, 200, 100, 50},
        {"CMYK with black ink", JCS_CMYK, {255, 255, 255, 128}, 128, 128, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = OneColourJpeg(c.space, c.pixel);
        std::string error;
        auto sprite = ImageDecoder::Decode(bytes, "", &error);
        ASSERT_TRUE(sprite) << error;
        ASSERT_EQ(sprite->width, 16);
        ASSERT_EQ(sprite->height, 8);
        uint32_t p = sprite->pixels[4 * 16 + 7];
        // A margin of 6 absorbs the compression loss and the rounding of the colour conversion.
        EXPECT_NEAR(int(p & 0xFF), c.r, 6);
        EXPECT_NEAR(int((p >> 8) & 0xFF), c.g, 6);
        EXPECT_NEAR(int((p >> 16) & 0xFF), c.b, 6);
        EXPECT_EQ(p >> 24, 255u);

        // Cut short after its header: libjpeg reads what there is; never a crash, never a wrong size.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() * 2 / 3));
        // No sprite at all is accepted too, but one that is returned must have all 128 pixels,
        // including those whose data was cut off.
        if (auto partial = ImageDecoder::Decode(cut)) {
            EXPECT_EQ(partial->pixels.size(), 16u * 8u);
        }
        // Its frame header and nothing after it: the size reads, libjpeg gives up (and jumps out), nothing leaks.
        bool frameFound = false;
        // Starts after the two-byte start marker and looks for the frame header, 0xFF 0xC0 or 0xFF
        // 0xC1. The bound keeps the two length bytes readable.
        for (size_t i = 2; i + 4 < bytes.size() && !frameFound; ++i) {
            if (bytes[i] != 0xFF || (bytes[i + 1] != 0xC0 && bytes[i + 1] != 0xC1)) continue;
            // The length counts its own two bytes but not the marker's, hence the + 2. For three
            // components it is 17, so the header ends at i + 19.
            size_t end = i + 2 + (size_t(bytes[i + 2]) << 8 | bytes[i + 3]);
            std::vector<uint8_t> headerOnly(bytes.begin(), bytes.begin() + static_cast<long>(end));
            EXPECT_EQ(ImageDecoder::PeekSize(headerOnly).width, 16);
            EXPECT_FALSE(ImageDecoder::Decode(headerOnly, "", &error));
            EXPECT_EQ(error, "the picture cannot be decoded");
            frameFound = true;
        }
        // Without this, a file in which no frame header was found would skip the checks above
        // unnoticed.
        EXPECT_TRUE(frameFound);
        // Scan data turned to noise.
        std::vector<uint8_t> noisy = bytes;
        // Every third byte of the second half changes. The last two bytes, the end marker, are
        // spared.
        for (size_t i = noisy.size() / 2; i + 2 < noisy.size(); i += 3) noisy[i] ^= 0x5A;
        if (auto damaged = ImageDecoder::Decode(noisy)) {
            EXPECT_EQ(damaged->pixels.size(), 16u * 8u);
        }
    }
}

TEST(ImageDecoder, PngsOfEveryKindComeOutAsStraightRgba) {
    // libpng takes 16-bit channels in the machine's own byte order, so the values are copied as
    // they lie in memory.
    auto wide = [](std::vector<uint16_t> values) {
        std::vector<uint8_t> bytes(values.size() * 2);
        std::memcpy(bytes.data(), values.data(), bytes.size());
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        uint32_t pixel;  // bytes R G B A
    };
    // {10, 200, 30, 128} is 0A C8 1E 80, read as 0x801EC80A: the colour is not multiplied by its
    // alpha. The 16-bit case uses only 0 and 65535, which become 0 and 255 whatever the gamma. The
    // last palette picture uses index 1, the second entry.
    const Case cases[] = {
        {"grey", OneColourPng(PNG_FORMAT_GRAY, {128}), 0xFF808080u},
        {"colour with alpha", OneColourPng(PNG_FORMAT_RGBA, {10, 200, 30, 128}), 0x801EC80Au},
        {"16 bits a channel", OneColourPng(PNG_FORMAT_LINEAR_RGB_ALPHA, wide({65535, 0, 65535, 65535})), 0xFFFF00FFu},
        {"palette with transparency", OneColourPng(PNG_FORMAT_RGBA_COLORMAP, {0}, {40, 50, 60, 0}), 0x00000000u},
        {"palette", OneColourPng(PNG_FORMAT_RGBA_COLORMAP, {1}, {0, 0, 0, 0, 40, 50, 60, 255}), 0xFF3C3228u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.file.empty());
        std::string error;
        auto sprite = ImageDecoder::Decode(c.file, "", &error);
        ASSERT_TRUE(sprite) << error;
        ASSERT_EQ(sprite->pixels.size(), 24u);
        // Colour means nothing in a fully transparent pixel, so only its alpha is compared.
        if (c.pixel >> 24 == 0) {
            EXPECT_EQ(sprite->pixels[7] >> 24, 0u) << "fully see-through";
        } else {
            EXPECT_EQ(sprite->pixels[7], c.pixel) << std::hex << sprite->pixels[7];
        }
    }
}

}  // namespace
}  // namespace zt
