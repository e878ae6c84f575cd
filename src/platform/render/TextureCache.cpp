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

// The source span [first, last) of each output pixel along one axis, `from` pixels resampled to `to`, band by band:
// output band k takes source band k only (bands given by their cuts, both starting at 0 and ending at the sizes).
struct Span {
    int first, last;
};
std::vector<Span> Spans(const int* fromCuts, const int* toCuts, int bands) {
    std::vector<Span> spans;
    for (int k = 0; k < bands; ++k) {
        const int from0 = fromCuts[k], from = fromCuts[k + 1] - from0, to0 = toCuts[k], to = toCuts[k + 1] - to0;
        if (to <= 0) continue;
        const double step = static_cast<double>(from) / to;
        for (int o = 0; o < to; ++o) {
            int first = from0 + static_cast<int>(o * step);
            int last = std::max(first + 1, std::min(from0 + from, from0 + static_cast<int>((o + 1) * step)));
            spans.push_back({std::min(first, std::max(from0, fromCuts[k + 1] - 1)), last});
        }
    }
    return spans;
}

// Area-averaged resampling of RGBA pixels (0xAABBGGRR) over the given spans, alpha premultiplied while averaging
// so transparent pixels do not darken edges.
std::vector<uint32_t> Resample(const Sprite& sprite, const std::vector<Span>& columns, const std::vector<Span>& rows) {
    const size_t width = columns.size();
    std::vector<uint32_t> out(width * rows.size());
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < width; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int v = rows[y].first; v < rows[y].last; ++v) {
                const uint32_t* row = &sprite.pixels[static_cast<size_t>(v) * static_cast<size_t>(sprite.width)];
                for (int u = columns[x].first; u < columns[x].last; ++u, ++n) {
                    uint32_t p = row[u];
                    double pa = (p >> 24) & 0xFF;
                    r += (p & 0xFF) * pa, g += ((p >> 8) & 0xFF) * pa, b += ((p >> 16) & 0xFF) * pa, a += pa;
                }
            }
            uint32_t value = 0;
            if (a > 0) {
                auto channel = [a](double c) {
                    return static_cast<uint32_t>(std::lround(std::clamp(c / a, 0.0, 255.0)));
                };
                uint32_t alpha = static_cast<uint32_t>(std::lround(a / n));
                value = channel(r) | (channel(g) << 8) | (channel(b) << 16) | (alpha << 24);
            }
            out[y * width + x] = value;
        }
    }
    return out;
}

std::vector<uint32_t> Resample(const Sprite& sprite, int width, int height) {
    const int fromX[2] = {0, sprite.width}, toX[2] = {0, width};
    const int fromY[2] = {0, sprite.height}, toY[2] = {0, height};
    return Resample(sprite, Spans(fromX, toX, 1), Spans(fromY, toY, 1));
}

// How far in from its edges a picture is solid: past every pixel that is not, counted from its nearest edge.
int SolidInset(const Sprite& sprite) {
    const int w = sprite.width, h = sprite.height;
    int inset = 0;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = &sprite.pixels[static_cast<size_t>(y) * static_cast<size_t>(w)];
        const int rowEdge = std::min(y, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            if ((row[x] >> 24) == 0xFF) continue;
            inset = std::max(inset, std::min(rowEdge, std::min(x, w - 1 - x)) + 1);
        }
    }
    return 2 * inset < std::min(w, h) ? inset : -1;
}

// The facts about a nine-sliced picture's parts that let the renderer draw them cheaply.
TextureCache::SliceFacts SliceFactsFor(const Sprite& sprite) {
    TextureCache::SliceFacts facts;
    const int w = sprite.width, h = sprite.height;
    const int x0 = static_cast<int>(sprite.border[0]), x1 = w - static_cast<int>(sprite.border[2]);
    const int y0 = static_cast<int>(sprite.border[3]), y1 = h - static_cast<int>(sprite.border[1]);
    if (!(x0 >= 0 && y0 >= 0 && x1 > x0 && y1 > y0 && x1 <= w && y1 <= h)) return facts;
    auto at = [&](int x, int y) { return sprite.pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + x]; };
    bool uniform = true;
    for (int y = y0; y < y1 && uniform; ++y)
        for (int x = x0; x < x1 && uniform; ++x) uniform = at(x, y) == at(x0, y0);
    if (uniform) facts.middle = at(x0, y0);
    // The top and bottom edges along x, the left and right ones along y.
    bool edges = true;
    for (int y = 0; y < h && edges; ++y) {
        if (y >= y0 && y < y1) continue;
        for (int x = x0 + 1; x < x1 && edges; ++x) edges = at(x, y) == at(x0, y);
    }
    for (int x = 0; x < w && edges; ++x) {
        if (x >= x0 && x < x1) continue;
        for (int y = y0 + 1; y < y1 && edges; ++y) edges = at(x, y) == at(x, y0);
    }
    facts.edgesUniform = edges;
    return facts;
}

// A picture that can draw its pixels again (Sprite::make) keeps no copy once its texture holds them; a device reset
// or a resampled copy draws them anew.
void ReleasePixels(const Sprite& sprite) {
    if (sprite.make) std::vector<uint32_t>().swap(sprite.pixels);
}

}  // namespace

SDL_Texture* TextureCache::Upload(const uint32_t* pixels, int width, int height) {
    // The software renderer blends a picture fastest when it has the target's own pixel order.
    SDL_Texture* texture = SDL_CreateTexture(renderer_, software_ ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture) Update(texture, pixels, width, height);
    return texture;
}

void TextureCache::Update(SDL_Texture* texture, const uint32_t* pixels, int width, int height) {
    if (!software_) {
        SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
        return;
    }
    std::vector<uint32_t> converted(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, pixels, width * 4, SDL_PIXELFORMAT_ARGB8888,
                          converted.data(), width * 4) == 0)
        SDL_UpdateTexture(texture, nullptr, converted.data(), width * 4);
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : sliced_)
        if (entry.slices.texture) SDL_DestroyTexture(entry.slices.texture);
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
    SDL_Texture* texture = Upload(pixels.data(), width, height);
    if (!texture) return nullptr;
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
                Update(entry.texture, sprite->pixels.data(), sprite->width, sprite->height);
                entry.opaqueInset = SolidInset(*sprite);
                entry.slices = SliceFactsFor(*sprite);
                ReleasePixels(*sprite);
                entry.version = sprite->version;
                return entry.texture;
            }
        }
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entries_.erase(it);
    }
    SDL_Texture* texture = Upload(sprite->pixels.data(), sprite->width, sprite->height);
    if (!texture) {
        Log::Error("TextureCache: cannot create a texture for " + sprite->name + ": " + SDL_GetError());
        return nullptr;
    }
    int inset = SolidInset(*sprite);
    SliceFacts slices = SliceFactsFor(*sprite);
    ReleasePixels(*sprite);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // The software renderer filters a stretch through a temporary picture per draw; what stands still is drawn
    // from resampled copies (GetScaled), so only moving or growing pictures are stretched, and those nearest.
    if (software_) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    entries_[sprite.get()] = {sprite, sprite->version, texture, inset, slices};
    return texture;
}

const TextureCache::Slices* TextureCache::GetSliced(const SpritePtr& sprite, float scale, uint32_t tint) {
    if (!sprite || !std::isfinite(scale) || scale <= 0 || scale > 16) return nullptr;
    int border[4];
    for (int k = 0; k < 4; ++k) border[k] = static_cast<int>(sprite->border[k]);
    // Resampling costs about what the picture has pixels; only small pictures (the shapes made by code) may have a
    // copy for every scale and tint they are drawn at.
    constexpr int kMaxPixels = 128 * 128;
    if (sprite->width * sprite->height > kMaxPixels) {
        if (std::fabs(scale - 1.f) >= 1e-3f) return nullptr;
        SDL_Texture* texture = Get(sprite);
        auto it = entries_.find(sprite.get());
        if (!texture || it == entries_.end()) return nullptr;
        plain_ = {texture,           sprite->width, sprite->height, {border[0], border[1], border[2], border[3]},
                  it->second.slices, false};
        return &plain_;
    }
    SlicedKey key{sprite.get(), static_cast<int>(std::lround(scale * 1024)), tint};
    auto it = sliced_.find(key);
    bool same = it != sliced_.end() && it->second.version == sprite->version && it->second.sprite.lock() == sprite;
    if (same) {
        it->second.lastFrame = frame_;
        return it->second.slices.texture ? &it->second.slices : nullptr;
    }
    // Made on the first request, so that what is drawn never depends on what was drawn before: a part drawn again
    // inside a damaged rectangle must match the pixels around it.
    if (it != sliced_.end()) {
        if (it->second.slices.texture) SDL_DestroyTexture(it->second.slices.texture);
        sliced_.erase(it);
    }
    // A picture zoomed or pulsing asks for a new scale every frame: past a few dozen copies, those not drawn in the
    // last frames go (a copy made again is the same copy).
    constexpr size_t kMostCopies = 64;
    if (sliced_.size() >= kMostCopies) {
        for (auto old = sliced_.begin(); old != sliced_.end();) {
            if (old->second.lastFrame + 2 < frame_) {
                if (old->second.slices.texture) SDL_DestroyTexture(old->second.slices.texture);
                old = sliced_.erase(old);
            } else {
                ++old;
            }
        }
    }
    SlicedEntry& entry = sliced_[key] = SlicedEntry{sprite, sprite->version, {}, frame_};
    const int middleW = sprite->width - border[0] - border[2], middleH = sprite->height - border[1] - border[3];
    if (sprite->Empty() || middleW <= 0 || middleH <= 0 ||
        sprite->Pixels().size() != static_cast<size_t>(sprite->width) * static_cast<size_t>(sprite->height))
        return nullptr;
    const float exact = static_cast<float>(key.scale) / 1024.f;
    // Each of the nine parts is resampled on its own, so that no pixel of a corner bleeds into an edge or the middle
    // (which then stay of one colour along their length where the picture's do). A middle of one colour becomes a
    // tile's length, so edges and middle are laid as copies of it.
    const SliceFacts original = SliceFactsFor(*sprite);
    const bool tiles = original.middle && original.edgesUniform;
    Sprite copy;
    int scaled[4];
    for (int k = 0; k < 4; ++k)
        scaled[k] = std::max(border[k] > 0 ? 1 : 0, static_cast<int>(std::lround(border[k] * exact)));
    const int bandW = tiles ? kSliceTile : std::max(1, static_cast<int>(std::lround(middleW * exact)));
    const int bandH = tiles ? kSliceTile : std::max(1, static_cast<int>(std::lround(middleH * exact)));
    copy.width = scaled[0] + scaled[2] + bandW;
    copy.height = scaled[1] + scaled[3] + bandH;
    for (int k = 0; k < 4; ++k) copy.border[k] = static_cast<float>(scaled[k]);
    const int fromX[4] = {0, border[0], sprite->width - border[2], sprite->width};
    const int toX[4] = {0, scaled[0], copy.width - scaled[2], copy.width};
    const int fromY[4] = {0, border[3], sprite->height - border[1], sprite->height};
    const int toY[4] = {0, scaled[3], copy.height - scaled[1], copy.height};
    copy.pixels = Resample(*sprite, Spans(fromX, toX, 3), Spans(fromY, toY, 3));
    if (tint) {
        // The same products SDL's colour modulation makes.
        const uint32_t mod[4] = {tint & 0xFF, (tint >> 8) & 0xFF, (tint >> 16) & 0xFF, tint >> 24};
        for (uint32_t& p : copy.pixels) {
            uint32_t out = 0;
            for (int c = 0; c < 4; ++c) out |= (((p >> (8 * c)) & 0xFF) * mod[c] / 255) << (8 * c);
            p = out;
        }
    }
    SDL_Texture* texture = Upload(copy.pixels.data(), copy.width, copy.height);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    entry.slices = {
        texture, copy.width, copy.height, {scaled[0], scaled[1], scaled[2], scaled[3]}, SliceFactsFor(copy), tint != 0};
    return &entry.slices;
}

std::optional<int> TextureCache::OpaqueInset(const SpritePtr& sprite) const {
    if (!sprite) return std::nullopt;
    auto it = entries_.find(sprite.get());
    if (it == entries_.end() || !it->second.texture || it->second.version != sprite->version ||
        it->second.sprite.lock() != sprite || it->second.opaqueInset < 0)
        return std::nullopt;
    return it->second.opaqueInset;
}

void TextureCache::EndFrame() {
    ++frame_;
    if (++framesSinceSweep_ < 60) return;
    framesSinceSweep_ = 0;
    for (auto it = sliced_.begin(); it != sliced_.end();) {
        // Gone sprites, and scales not drawn for a while (a card that grew passed through many).
        if (it->second.sprite.expired() || frame_ - it->second.lastFrame > 120) {
            if (it->second.slices.texture) SDL_DestroyTexture(it->second.slices.texture);
            it = sliced_.erase(it);
        } else {
            ++it;
        }
    }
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
