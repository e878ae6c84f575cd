#include "platform/render/ScreenshotWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>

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

bool ScreenshotWriter::SaveSurface(SDL_Surface* frame, const std::filesystem::path& path) {
    if (!frame || frame->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    if (SDL_MUSTLOCK(frame)) SDL_LockSurface(frame);
    auto* pixels = static_cast<uint32_t*>(frame->pixels);
    for (int y = 0; y < frame->h; ++y)
        for (int x = 0; x < frame->w; ++x) pixels[y * (frame->pitch / 4) + x] |= 0xFF000000u;
    if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(frame, &mode);
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    bool ok = IMG_SavePNG(frame, path.c_str()) == 0;
    SDL_SetSurfaceBlendMode(frame, mode);
    if (!ok) Log::Error("Screenshots: cannot write " + path.string() + ": " + SDL_GetError());
    return ok;
}

bool ScreenshotWriter::Save(SDL_Renderer* renderer, int width, int height, const std::filesystem::path& path) {
    if (!renderer || width <= 0 || height <= 0) return false;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) == 0;
    // The frame is opaque; drop any alpha the target may carry so viewers do not show it see-through.
    if (ok) {
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        auto* pixels = static_cast<uint32_t*>(surface->pixels);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels[y * (surface->pitch / 4) + x] |= 0xFF000000u;
        ok = IMG_SavePNG(surface, path.c_str()) == 0;
    }
    if (!ok) Log::Error("Screenshots: cannot write " + path.string() + ": " + SDL_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace zt
