#pragma once
// ImageDecoder turns downloaded or picked picture files (PNG and JPEG) into sprites. The picture's size is read
// from its header before decoding, so an absurdly large or malformed file is refused rather than exhausting
// memory; anything that is not a PNG or JPEG is refused too. Main thread (or any thread: it keeps no state).
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/engine/Sprite.h"

namespace zt {

class ImageDecoder {
  public:
    static constexpr int kMaxSide = 8192;
    static constexpr int64_t kMaxPixels = 32LL * 1024 * 1024;

    struct Size {
        int width = 0;
        int height = 0;
    };

    // The sprite of an in-memory picture, or null (with `error` set) when it is refused or cannot be decoded.
    static SpritePtr Decode(std::span<const uint8_t> bytes, std::string name = "", std::string* error = nullptr);
    // The same for a file (at most 64 MB).
    static SpritePtr DecodeFile(const std::filesystem::path& path, std::string* error = nullptr);
    // The width and height written in a PNG or JPEG header; 0 x 0 when it is neither or the header is broken.
    static Size PeekSize(std::span<const uint8_t> bytes);
};

}  // namespace zt
