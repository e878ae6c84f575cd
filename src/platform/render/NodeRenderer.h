#pragma once
// NodeRenderer draws the App's node tree with an SDL renderer: the drawing layers bottom first, each subtree
// depth-first in sibling order. Per node it composes the world transform top-down once per frame (so rotated,
// flipped and scaled images and text are drawn exactly, as textured triangles), multiplies the canvas-group alpha
// down the tree and clips to RectMask bounds. Images draw plain, nine-sliced or filled (bars and the radial sweep
// of timer rings); labels draw through TextRenderer. Owned by SdlPlatform; main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Letterbox.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace zt {

class App;
class Node;
class Image;
class Label;
class InputField;
class FontCache;
class TextRenderer;
class TextureCache;

class NodeRenderer {
  public:
    NodeRenderer(SDL_Renderer* renderer, FontCache& fonts);
    ~NodeRenderer();
    NodeRenderer(const NodeRenderer&) = delete;
    NodeRenderer& operator=(const NodeRenderer&) = delete;

    // Clears the target (bars in `barColor`) and draws every layer of `app` letterboxed by `box`.
    void Draw(App& app, const Letterbox& box, Color barColor);

    // Counters of the last frame (for benchmarks and the verbose log).
    struct Stats {
        int nodes = 0;
        int images = 0;
        int labels = 0;
        int triangles = 0;
    };
    [[nodiscard]] const Stats& LastStats() const { return stats_; }

  private:
    struct Clip {
        float x0, y0, x1, y1;  // window pixels
    };
    void DrawNode(Node& node, const Affine& parentToWindow, float parentAlpha, Clip clip);
    void DrawImage(const Image& image, Rect rect, const Affine& toWindow, float alpha);
    void DrawLabel(const Label& label, Rect rect, const Affine& toWindow, float alpha);
    // The text cursor of the focused field: after the text (at `afterX`) or at the start of an empty one.
    void DrawCaret(const Label& label, Rect rect, const Affine& toWindow, float alpha, std::optional<float> afterX);
    // The character index of a field's text nearest to a canvas point, as the last frame drew it.
    std::optional<size_t> CaretAt(const InputField& field, Vec2 point);
    void ApplyClip(const Clip& clip);
    // Adds the local point `p` with texture coordinate `uv` (v down) to the pending mesh.
    void AddVertex(const Affine& toWindow, Vec2 p, Vec2 uv, uint32_t color);
    void AddQuadIndices(int first);
    void Submit(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextRenderer> text_;
    std::vector<float> xy_;
    std::vector<float> uv_;
    std::vector<uint32_t> colors_;  // SDL_Color bytes r, g, b, a
    std::vector<int> indices_;
    Stats stats_;
    Clip currentClip_{0, 0, 0, 0};
    double time_ = 0;
    const InputField* focusedField_ = nullptr;
    Affine canvasToWindow_;
};

}  // namespace zt
