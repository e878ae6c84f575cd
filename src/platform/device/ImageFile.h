#pragma once
// ImageFile checks a picture file that the user chose before anything is sent: it must exist as a regular file,
// be readable, hold at most `maxBytes`, and decode as a PNG or JPEG picture. The answer is the decoded preview or
// a sentence saying what is wrong, for the screen to show. Any thread; keeps no state.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/engine/Sprite.h"

namespace zt {

struct ImageFile {
    static constexpr std::uintmax_t kDefaultMaxBytes = 5u * 1024 * 1024;  // what the server takes

    std::filesystem::path path;
    SpritePtr preview;

    // The picture at `path`, or null with `error` set.
    [[nodiscard]] static bool Check(const std::filesystem::path& path, std::uintmax_t maxBytes, ImageFile& out,
                                    std::string& error);
};

}  // namespace zt
