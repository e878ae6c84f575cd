#pragma once
// TextRenderer turns a Label into a texture of white glyphs (tinted by the label's colour when drawn): it parses
// the "<b>" markup, wraps at the rectangle's width, shrinks the size when autoShrink asks for it, and aligns the
// lines. Textures are cached by what shapes them (text, pixel size, weight, wrap width, alignment), so colour and
// alpha animations cost nothing, and the least recently used are freed past a bound. Owned by the renderer; main
// thread only.
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/engine/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace zt {

class FontCache;
class Label;

struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;   // pixels
    int height = 0;  // pixels
};

class TextRenderer {
  public:
    TextRenderer(SDL_Renderer* renderer, FontCache& fonts);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The label's text for a rectangle of `rectSize` canvas units drawn at `pixelScale` window pixels per unit;
    // null for empty text or when no font is available. Valid until the next call of EndFrame.
    const TextTexture* Get(const Label& label, Vec2 rectSize, float pixelScale);
    // How far along a one-line label's drawn width its first `characters` characters reach, from 0 to 1 (the
    // caret's place in a text field).
    float PrefixFraction(const Label& label, size_t characters, float pixelScale);
    // Frees textures past the bound (least recently used first).
    void EndFrame();

  private:
    struct Entry {
        TextTexture text;
        size_t bytes = 0;
        std::list<std::string>::iterator recent;
    };
    TextTexture Build(const Label& label, Vec2 rectSize, float pixelScale);

    SDL_Renderer* renderer_;
    FontCache& fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> recent_;  // most recent first
    size_t bytes_ = 0;
};

}  // namespace zt
