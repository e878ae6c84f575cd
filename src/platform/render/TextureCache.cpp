#include "platform/render/TextureCache.h"

#include <SDL.h>

#include "platform/log/Log.h"

namespace zt {

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* TextureCache::Get(const SpritePtr& sprite) {
    if (!sprite || sprite->Empty()) return nullptr;
    // A picture whose pixel count does not match its size is broken (a bad download); it is not drawn.
    if (sprite->pixels.size() != static_cast<size_t>(sprite->width) * static_cast<size_t>(sprite->height))
        return nullptr;
    auto it = entries_.find(sprite.get());
    if (it != entries_.end()) {
        Entry& entry = it->second;
        // The same address may now hold another sprite (the old one was freed): compare the owners too.
        bool same = !entry.sprite.expired() && entry.sprite.lock() == sprite;
        if (same && entry.version == sprite->version && entry.texture) return entry.texture;
        if (same && entry.texture && entry.version != sprite->version) {
            int w = 0, h = 0;
            SDL_QueryTexture(entry.texture, nullptr, nullptr, &w, &h);
            if (w == sprite->width && h == sprite->height) {
                SDL_UpdateTexture(entry.texture, nullptr, sprite->pixels.data(), sprite->width * 4);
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
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    entries_[sprite.get()] = {sprite, sprite->version, texture};
    return texture;
}

void TextureCache::EndFrame() {
    if (++framesSinceSweep_ < 60) return;
    framesSinceSweep_ = 0;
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
