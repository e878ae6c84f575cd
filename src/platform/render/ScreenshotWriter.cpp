#include "platform/render/ScreenshotWriter.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/log/Log.h"

namespace zt {

ScreenshotWriter::ScreenshotWriter(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool ScreenshotWriter::Prepare() {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec || !std::filesystem::is_directory(folder_, ec)) {
        Log::Error("Screenshots: cannot create the folder " + folder_.string());
        return false;
    }
    return true;
}

void ScreenshotWriter::SceneChanged(double now) {
    sceneShotAt_ = now + kAfterSceneChange;
}

bool ScreenshotWriter::Due(double now) {
    if (nextPeriodic_ < 0) nextPeriodic_ = now + kPeriod;  // the clock's zero is arbitrary: count from the first frame
    bool due = false;
    if (sceneShotAt_ >= 0 && now >= sceneShotAt_) {
        sceneShotAt_ = -1;
        due = true;
    }
    if (now >= nextPeriodic_) {
        while (nextPeriodic_ <= now) nextPeriodic_ += kPeriod;
        due = true;
    }
    if (due) nextPeriodic_ = std::max(nextPeriodic_, now + kPeriod);
    return due;
}

bool ScreenshotWriter::IsDue(double now) const {
    if (nextPeriodic_ < 0) return false;  // the first call to Due starts the schedule
    return (sceneShotAt_ >= 0 && now >= sceneShotAt_) || now >= nextPeriodic_;
}

std::filesystem::path ScreenshotWriter::NextPath(const std::string& sceneName) {
    std::string safe;
    for (char c : sceneName) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        safe += ok ? c : '_';
        if (safe.size() >= 48) break;
    }
    if (safe.empty()) safe = "none";
    char number[16];
    std::snprintf(number, sizeof number, "%04d", ++counter_);
    return folder_ / ("frame-" + std::string(number) + "-" + safe + ".png");
}

namespace {

// Writes 32-bit ARGB8888 pixels as an opaque RGB PNG with fast compression: a screenshot is written while the
// program runs, and the default level spends several times as long for a file a little smaller. Rows go in
// unfiltered and already as RGB: for the flat colours of a UI the files come out as small as with a filter, in about
// two thirds of the time, libpng's own byte shuffling included.
bool WritePng(const uint8_t* pixels, int width, int height, int pitch, const std::filesystem::path& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // Made before setjmp, so that a jump out of libpng never skips its destructor.
    std::vector<uint8_t> row(static_cast<size_t>(std::max(width, 0)) * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_compression_level(png, 1);
        png_set_filter(png, 0, PNG_FILTER_NONE);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y) {
            const uint8_t* line = pixels + static_cast<ptrdiff_t>(y) * pitch;
            for (int x = 0; x < width; ++x) {
                uint32_t value;
                std::memcpy(&value, line + static_cast<ptrdiff_t>(x) * 4, 4);  // 0xAARRGGBB
                row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(value >> 16);
                row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(value >> 8);
                row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(value);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

}  // namespace

bool ScreenshotWriter::SaveSurface(SDL_Surface* frame, const std::filesystem::path& path) {
    if (!frame || frame->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    if (SDL_MUSTLOCK(frame)) SDL_LockSurface(frame);
    bool ok = WritePng(static_cast<const uint8_t*>(frame->pixels), frame->w, frame->h, frame->pitch, path);
    if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
    if (!ok) Log::Error("Screenshots: cannot write " + path.string());
    return ok;
}

bool ScreenshotWriter::Save(SDL_Renderer* renderer, int width, int height, const std::filesystem::path& path) {
    if (!renderer || width <= 0 || height <= 0) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    // The frame is written opaque (RGB), whatever alpha the target carries.
    if (ok) ok = WritePng(static_cast<const uint8_t*>(surface->pixels), width, height, surface->pitch, path);
    if (!ok) Log::Error("Screenshots: cannot write " + path.string() + ": " + SDL_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace zt
