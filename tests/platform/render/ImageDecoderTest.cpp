#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/render/ImageDecoder.h"

namespace zt {
namespace {

// A 40 x 30 picture: red left half, blue right half, saved as PNG or JPEG and read back as bytes.
std::vector<uint8_t> Encoded(bool jpeg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 30, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, 20, 30}, right{20, 0, 20, 30};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    auto path =
        std::filesystem::temp_directory_path() / ("zt-decode-" + std::to_string(getpid()) + (jpeg ? ".jpg" : ".png"));
    if (jpeg) {
        IMG_SaveJPG(s, path.c_str(), 90);
    } else {
        IMG_SavePNG(s, path.c_str());
    }
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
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
        uint32_t leftPixel = sprite->pixels[15 * 40 + 5], rightPixel = sprite->pixels[15 * 40 + 35];
        EXPECT_GT(leftPixel & 0xFF, 200u) << "red in the first byte";
        EXPECT_GT((rightPixel >> 16) & 0xFF, 200u) << "blue in the third byte";
        EXPECT_EQ(leftPixel >> 24, 255u);
    }
}

TEST(ImageDecoder, RefusesBrokenForeignAndOversizedPictures) {
    auto png = Encoded(false);
    std::string error;
    std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    EXPECT_FALSE(ImageDecoder::Decode(truncated, "", &error));
    std::vector<uint8_t> garbage(4096, 0x5A);
    EXPECT_FALSE(ImageDecoder::Decode(garbage, "", &error));
    EXPECT_EQ(error, "not a PNG or JPEG picture");
    EXPECT_FALSE(ImageDecoder::Decode({}, "", &error));
    std::vector<uint8_t> bmp = {'B', 'M', 0, 0, 0, 0};
    EXPECT_FALSE(ImageDecoder::Decode(bmp, "", &error));

    // A PNG header claiming 100000 x 100000 pixels is refused before any decoding.
    std::vector<uint8_t> bomb = png;
    bomb[16] = 0, bomb[17] = 0x01, bomb[18] = 0x86, bomb[19] = 0xA0;
    bomb[20] = 0, bomb[21] = 0x01, bomb[22] = 0x86, bomb[23] = 0xA0;
    EXPECT_EQ(ImageDecoder::PeekSize(bomb).width, 100000);
    EXPECT_FALSE(ImageDecoder::Decode(bomb, "", &error));
    EXPECT_EQ(error, "picture too large");

    // A JPEG with nothing after its start marker, and one whose segment length runs off the end.
    std::vector<uint8_t> stub = {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xFF};
    EXPECT_EQ(ImageDecoder::PeekSize(stub).width, 0);
    EXPECT_FALSE(ImageDecoder::Decode(stub, "", &error));
    EXPECT_FALSE(ImageDecoder::DecodeFile("/nonexistent/zt/picture.png", &error));
}

}  // namespace
}  // namespace zt
