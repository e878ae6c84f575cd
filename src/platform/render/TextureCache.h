#pragma once
// TextureCache uploads sprites to GPU (or software) textures on first use and again when a sprite's version
// changes, and frees the textures of sprites nobody holds any more. Owned by the renderer; main thread only.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/engine/Sprite.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace zt {

class TextureCache {
  public:
    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of `sprite`, or null for an empty or broken sprite.
    SDL_Texture* Get(const SpritePtr& sprite);
    // The sprite resampled once to `width` x `height` pixels, so drawing it at that size is a plain copy rather
    // than a stretch of every pixel every frame. Made on the second request of a size (a size asked for once, as
    // during a scale animation, is not worth it); null until then, or when the size is out of range.
    SDL_Texture* GetScaled(const SpritePtr& sprite, int width, int height);
    // Frees textures whose sprites are gone.
    void EndFrame();

    [[nodiscard]] size_t Count() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<const Sprite> sprite;
        uint64_t version = 0;
        SDL_Texture* texture = nullptr;
    };
    struct ScaledKey {
        const Sprite* sprite;
        int width, height;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledHash {
        size_t operator()(const ScaledKey& k) const {
            return std::hash<const void*>()(k.sprite) ^ (static_cast<size_t>(k.width) * 73856093u) ^
                   (static_cast<size_t>(k.height) * 19349663u);
        }
    };
    struct Scaled {
        std::weak_ptr<const Sprite> sprite;
        uint64_t version = 0;
        SDL_Texture* texture = nullptr;  // null: asked for once so far
        uint64_t lastUse = 0;
        uint32_t askedAt = 0;  // SDL ticks of the request that found no copy
        uint32_t usedAt = 0;   // SDL ticks of the last draw from the copy
    };
    void TrimScaled(uint32_t now);

    SDL_Renderer* renderer_;
    std::unordered_map<const Sprite*, Entry> entries_;
    std::unordered_map<ScaledKey, Scaled, ScaledHash> scaled_;
    size_t scaledBytes_ = 0;
    bool software_ = false;
    uint64_t uses_ = 0;
    int framesSinceSweep_ = 0;
};

}  // namespace zt
