/*
 * Checks a chosen picture from the cheapest test to the dearest: existence, file type, size,
 * readability and finally decoding. The first failure sets a sentence for the user and ends the
 * check; `out` is written only when all tests pass.
 */
#include "platform/device/ImageFile.h"

#include <cstdio>

#include "platform/render/ImageDecoder.h"

namespace zt {

bool ImageFile::Check(const std::filesystem::path& path, std::uintmax_t maxBytes, ImageFile& out, std::string& error) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        error = "There is no file at this path";
        return false;
    }
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "This is not a file";
        return false;
    }
    // On failure file_size returns the largest possible value, so ec must be tested before the
    // size, or an unreadable file would be reported as too large.
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "This file cannot be read";
        return false;
    }
    if (size > maxBytes) {
        error = "This picture is larger than " + std::to_string(maxBytes / (1024 * 1024)) + " MB";
        return false;
    }
    // Opening the file once separates a lack of read permission from a file that is not a picture.
    if (std::FILE* probe = std::fopen(path.c_str(), "rb")) {
        std::fclose(probe);
    } else {
        error = "This file cannot be read";
        return false;
    }
    std::string why;
    SpritePtr sprite = ImageDecoder::DecodeFile(path, &why);
    if (!sprite || sprite->Empty()) {
        error = "This file is not a picture (PNG or JPEG)";
        return false;
    }
    out.path = path;
    out.preview = std::move(sprite);
    return true;
}

}  // namespace zt
