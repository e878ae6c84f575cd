#pragma once
// TextureCache uploads sprites to GPU (or software) textures on first use and again when a sprite's version
// changes, and frees the textures of sprites nobody holds any more. Owned by the renderer; main thread only.
#include <cstdint>
#include <memory>
#include <optional>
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
    // How many pixels in from every edge the picture is solid (alpha 255 everywhere inside), once its texture is
    // made; nothing when no part of it is solid or it has no texture yet.
    [[nodiscard]] std::optional<int> OpaqueInset(const SpritePtr& sprite) const;
    // What a nine-sliced picture's parts hold, known once its texture is made (null before): the one colour of
    // its middle (0xAABBGGRR; nothing when it holds more), and whether each edge's pixels stay the same along it.
    struct SliceFacts {
        std::optional<uint32_t> middle;
        bool edgesUniform = false;
    };
    // A nine-sliced picture at `scale` window pixels to one picture pixel, with its borders in whole pixels: a copy
    // resampled once for that scale whose middle band (when of one colour) is kSliceTile pixels long, so that edges
    // and middle are drawn as 1:1 copies laid side by side; `tint` (0xAABBGGRR, 0 for none) is multiplied into the
    // copy so it needs no colour modulation. Large pictures get no copy: the picture itself at scale 1 (tint not
    // applied), else null.
    static constexpr int kSliceTile = 64;
    struct Slices {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int border[4] = {0, 0, 0, 0};  // left, bottom, right, top
        SliceFacts facts;
        bool tinted = false;
    };
    [[nodiscard]] const Slices* GetSliced(const SpritePtr& sprite, float scale, uint32_t tint);
    // Frees textures whose sprites are gone.
    void EndFrame();

    [[nodiscard]] size_t Count() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<const Sprite> sprite;
        uint64_t version = 0;
        SDL_Texture* texture = nullptr;
        int opaqueInset = -1;  // -1: no solid part
        SliceFacts slices;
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
    struct SlicedKey {
        const Sprite* sprite;
        int scale;  // in 1/1024ths
        uint32_t tint;
        bool operator==(const SlicedKey&) const = default;
    };
    struct SlicedHash {
        size_t operator()(const SlicedKey& k) const {
            return std::hash<const void*>()(k.sprite) ^ (static_cast<size_t>(k.scale) * 2654435761u) ^
                   (static_cast<size_t>(k.tint) * 40503u);
        }
    };
    struct SlicedEntry {
        std::weak_ptr<const Sprite> sprite;
        uint64_t version = 0;
        Slices slices;
        uint64_t lastFrame = 0;
    };
    void TrimScaled(uint32_t now);
    // A texture of RGBA pixels (0xAABBGGRR), in the pixel order that draws fastest on this renderer.
    SDL_Texture* Upload(const uint32_t* pixels, int width, int height);
    void Update(SDL_Texture* texture, const uint32_t* pixels, int width, int height);

    SDL_Renderer* renderer_;
    std::unordered_map<const Sprite*, Entry> entries_;
    std::unordered_map<ScaledKey, Scaled, ScaledHash> scaled_;
    std::unordered_map<SlicedKey, SlicedEntry, SlicedHash> sliced_;
    Slices plain_;  // GetSliced's answer at scale 1
    uint64_t frame_ = 0;
    size_t scaledBytes_ = 0;
    bool software_ = false;
    uint64_t uses_ = 0;
    int framesSinceSweep_ = 0;
};

}  // namespace zt
