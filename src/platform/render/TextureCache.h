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
    // Frees textures whose sprites are gone.
    void EndFrame();

    [[nodiscard]] size_t Count() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<const Sprite> sprite;
        uint64_t version = 0;
        SDL_Texture* texture = nullptr;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<const Sprite*, Entry> entries_;
    int framesSinceSweep_ = 0;
};

}  // namespace zt
