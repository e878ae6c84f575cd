#include "platform/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log/Log.h"

namespace zt {

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

namespace {

// Resampled textures kept at most (bytes); past it, copies not drawn for a while make room.
constexpr size_t kScaledBudget = 16u << 20;
// A copy not drawn for this long may be dropped to make room for another.
constexpr uint32_t kScaledIdleMs = 2000;
// A size asked for twice within this long is drawn from a resampled copy.
constexpr uint32_t kScaledWithinMs = 500;

// Area-averaged resampling of RGBA pixels (0xAABBGGRR) to `width` x `height`, alpha premultiplied while averaging
// so transparent pixels do not darken edges.
std::vector<uint32_t> Resample(const Sprite& sprite, int width, int height) {
    std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    const double sx = static_cast<double>(sprite.width) / width, sy = static_cast<double>(sprite.height) / height;
    for (int y = 0; y < height; ++y) {
        int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, std::min(sprite.height, static_cast<int>((y + 1) * sy)));
        for (int x = 0; x < width; ++x) {
            int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, std::min(sprite.width, static_cast<int>((x + 1) * sx)));
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int v = y0; v < y1; ++v) {
                const uint32_t* row = &sprite.pixels[static_cast<size_t>(v) * static_cast<size_t>(sprite.width)];
                for (int u = x0; u < x1; ++u, ++n) {
                    uint32_t p = row[u];
                    double pa = (p >> 24) & 0xFF;
                    r += (p & 0xFF) * pa, g += ((p >> 8) & 0xFF) * pa, b += ((p >> 16) & 0xFF) * pa, a += pa;
                }
            }
            uint32_t value = 0;
            if (a > 0) {
                auto channel = [a](double c) { return static_cast<uint32_t>(std::lround(std::clamp(c / a, 0.0, 255.0))); };
                uint32_t alpha = static_cast<uint32_t>(std::lround(a / n));
                value = channel(r) | (channel(g) << 8) | (channel(b) << 16) | (alpha << 24);
            }
            out[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = value;
        }
    }
    return out;
}

// A picture that can draw its pixels again (Sprite::make) keeps no copy once its texture holds them; a device reset
// or a resampled copy draws them anew.
void ReleasePixels(const Sprite& sprite) {
    if (sprite.make) std::vector<uint32_t>().swap(sprite.pixels);
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    for (auto& [key, entry] : scaled_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* TextureCache::GetScaled(const SpritePtr& sprite, int width, int height) {
    if (!sprite || sprite->Empty() || width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
    Scaled& entry = scaled_[ScaledKey{sprite.get(), width, height}];
    entry.lastUse = ++uses_;
    const uint32_t now = SDL_GetTicks();
    bool same = !entry.sprite.expired() && entry.sprite.lock() == sprite && entry.version == sprite->version;
    if (!same) {
        if (entry.texture) {
            SDL_DestroyTexture(entry.texture);
            scaledBytes_ -= static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
        }
        entry = Scaled{sprite, sprite->version, nullptr, uses_, now};
        return nullptr;  // first request of this size
    }
    if (entry.texture) {
        entry.usedAt = now;
        return entry.texture;
    }
    // Only a picture drawn again soon (frames of something moving) is worth a copy; an occasional frame (a
    // screenshot every few seconds) stretches it instead of holding a second picture in memory.
    if (now - entry.askedAt > kScaledWithinMs) {
        entry.askedAt = now;
        return nullptr;
    }
    // A picture whose pixel count does not match its size is broken (a bad download); it is not drawn.
    if (sprite->Pixels().size() != static_cast<size_t>(sprite->width) * static_cast<size_t>(sprite->height))
        return nullptr;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (scaledBytes_ + bytes > kScaledBudget) TrimScaled(now);
    if (scaledBytes_ + bytes > kScaledBudget) return nullptr;  // the copies in use fill the budget: stretch this one
    std::vector<uint32_t> pixels = Resample(*sprite, width, height);
    ReleasePixels(*sprite);
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);  // drawn at its own size: nothing to filter
    entry.texture = texture;
    entry.usedAt = now;
    scaledBytes_ += bytes;
    return entry.texture;
}

void TextureCache::TrimScaled(uint32_t now) {
    // Copies not drawn for a while make room; copies in use are never evicted for others, which would only trade
    // places every frame.
    for (auto it = scaled_.begin(); it != scaled_.end() && scaledBytes_ > kScaledBudget / 2;) {
        if (it->second.texture && now - it->second.usedAt > kScaledIdleMs) {
            SDL_DestroyTexture(it->second.texture);
            scaledBytes_ -= static_cast<size_t>(it->first.width) * static_cast<size_t>(it->first.height) * 4;
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
}

SDL_Texture* TextureCache::Get(const SpritePtr& sprite) {
    if (!sprite || sprite->Empty()) return nullptr;
    auto it = entries_.find(sprite.get());
    // The same address may now hold another sprite (the old one was freed): compare the owners too.
    if (it != entries_.end() && it->second.texture && it->second.version == sprite->version &&
        it->second.sprite.lock() == sprite)
        return it->second.texture;
    // A picture whose pixel count does not match its size is broken (a bad download); it is not drawn.
    if (sprite->Pixels().size() != static_cast<size_t>(sprite->width) * static_cast<size_t>(sprite->height))
        return nullptr;
    if (it != entries_.end()) {
        Entry& entry = it->second;
        bool same = !entry.sprite.expired() && entry.sprite.lock() == sprite;
        if (same && entry.texture && entry.version != sprite->version) {
            int w = 0, h = 0;
            SDL_QueryTexture(entry.texture, nullptr, nullptr, &w, &h);
            if (w == sprite->width && h == sprite->height) {
                SDL_UpdateTexture(entry.texture, nullptr, sprite->pixels.data(), sprite->width * 4);
                ReleasePixels(*sprite);
                entry.version = sprite->version;
                return entry.texture;
            }
        }
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entries_.erase(it);
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sprite->width, sprite->height);
    if (!texture) {
        Log::Error("TextureCache: cannot create a texture for " + sprite->name + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(texture, nullptr, sprite->pixels.data(), sprite->width * 4);
    ReleasePixels(*sprite);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The software renderer filters a stretch through a temporary picture per draw; what stands still is drawn
    // from resampled copies (GetScaled), so only moving or growing pictures are stretched, and those nearest.
    if (software_) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    entries_[sprite.get()] = {sprite, sprite->version, texture};
    return texture;
}

void TextureCache::EndFrame() {
    if (++framesSinceSweep_ < 60) return;
    framesSinceSweep_ = 0;
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        // Gone sprites, and sizes asked for once long ago (a scale animation leaves many).
        bool stale = it->second.sprite.expired() || (!it->second.texture && uses_ - it->second.lastUse > 4096);
        if (stale) {
            if (it->second.texture) {
                SDL_DestroyTexture(it->second.texture);
                scaledBytes_ -= static_cast<size_t>(it->first.width) * static_cast<size_t>(it->first.height) * 4;
            }
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.sprite.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace zt
