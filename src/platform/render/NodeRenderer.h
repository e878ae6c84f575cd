#pragma once
// NodeRenderer draws the App's node tree with an SDL renderer: the drawing layers bottom first, each subtree
// depth-first in sibling order. Per node it composes the world transform top-down once per frame (so rotated,
// flipped and scaled images and text are drawn exactly, as textured triangles), multiplies the canvas-group alpha
// down the tree and clips to RectMask bounds. Images draw plain, nine-sliced or filled (bars and the radial sweep
// of timer rings); labels draw through TextRenderer. Owned by SdlPlatform; main thread only.
//
// Redrawing only what changed: the renderer keeps the last frame (the software renderer's target holds it; for
// others, a texture of the target's size does). Each frame it
// first lists what it would draw, with each node's bounds in window pixels, and compares that with the last frame:
// a node that appeared, went away, moved or changed how it looks (its change stamp from the App's change tracker,
// which covers its ancestors' changes too) damages its old and new bounds. Only the damaged rectangles are cleared
// and drawn again, by every listed node that overlaps them, in order and clipped to them, so the kept frame ends up
// exactly as a full redraw would; then the kept frame is copied to the target. The board under a moving token, the
// felt under a dealt card, panels and text that did not change cost nothing but that copy. What is drawn again is
// decided by the DamageTracker; this class only draws.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"
#include "platform/render/DamageTracker.h"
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
struct TextTexture;

class NodeRenderer {
  public:
    NodeRenderer(SDL_Renderer* renderer, FontCache& fonts);
    ~NodeRenderer();
    NodeRenderer(const NodeRenderer&) = delete;
    NodeRenderer& operator=(const NodeRenderer&) = delete;

    // Clears the target (bars in `barColor`) and draws every layer of `app` letterboxed by `box`. Relies on the
    // App's change stamps being current (App::ScanChanges after any change since the last Step).
    void Draw(App& app, const Letterbox& box, Color barColor);
    // The character index of a field's text nearest to a canvas point, as the last frame drew it (the platform
    // answers taps on text fields with it).
    std::optional<size_t> CaretAt(const InputField& field, Vec2 point);
    // Forgets the kept frame: the next Draw redraws everything.
    void Invalidate() { damage_.Forget(); }
    // Keeps the last frame in a texture even where the target would hold it (as with a GPU's target; tests).
    void KeepFramesInTexture() {
        targetKeepsPixels_ = false;
        damage_.Forget();
    }

    // Counters of the last frame (for benchmarks and the verbose log).
    struct Stats {
        int nodes = 0;
        int images = 0;
        int labels = 0;
        int triangles = 0;
        int damagedRects = 0;
        double damagedPixels = 0;  // redrawn this frame; the rest came from the kept frame
        int cachedItems = 0;       // bottom items whose pixels came from the base instead of being drawn
        int hiddenItems = 0;       // items left out of a damaged rectangle, hidden there under an opaque one
    };
    [[nodiscard]] const Stats& LastStats() const { return stats_; }

  private:
    // One node to draw this frame, with everything its drawing needs.
    struct Item {
        Node* node;
        Affine toWindow;
        float alpha;
        Rect rect;
        PixelRect clip;
        PixelRect bounds;  // what its graphics may touch, in window pixels, within the clip
    };
    // Where a label's text texture lands, in the node's local units.
    struct TextPlace {
        const TextTexture* text;
        float x, y, w, h;
        float pixelScale;
    };
    // Lists the visible nodes of a subtree in drawing order.
    void Collect(Node& node, const Affine& parentToWindow, float parentAlpha, PixelRect clip, bool parentDirty);
    [[nodiscard]] PixelRect LocalBounds(Rect local, const Affine& toWindow) const;
    [[nodiscard]] PixelRect LabelBounds(const Label& label, Rect rect, const Affine& toWindow);
    std::optional<TextPlace> PlaceText(const Label& label, Rect rect, const Affine& toWindow);
    void DrawItem(const Item& item, const PixelRect& clip);
    // A part of an image its drawing covers completely, in window pixels (empty when there is none).
    [[nodiscard]] PixelRect OpaqueBounds(const Image& image, Rect rect, const Affine& toWindow, float alpha);
    // Draws the bottom `count` items into the base texture; false when there is none.
    bool BuildBase(size_t count, PixelRect whole, Color barColor);
    bool EnsureKeptFrame(int width, int height);
    void DrawImage(const Image& image, Rect rect, const Affine& toWindow, float alpha);
    // A picture neither turned nor mirrored, as a copy of a texture resampled to its size in the window (much
    // cheaper than stretching it, above all for the software renderer); false when that does not apply.
    // Fills a plain colour box that is upright in the window; false when it is turned or mirrored.
    bool FillUpright(Rect rect, const Affine& toWindow, uint32_t packed);
    bool DrawUpright(const SpritePtr& sprite, Rect rect, const Affine& toWindow, Color color, float alpha);
    // A nine-sliced picture neither turned nor mirrored, as copies of its parts at the window's scale (a middle of
    // one colour as a fill); `border` is the border in the node's units. False when that does not apply.
    bool DrawSlicedUpright(const SpritePtr& sprite, Rect rect, const float border[4], const Affine& toWindow,
                           Color color, float alpha);
    void DrawLabel(const Label& label, Rect rect, const Affine& toWindow, float alpha);
    // The text cursor of the focused field: after the text (at `afterX`) or at the start of an empty one.
    void DrawCaret(const Label& label, Rect rect, const Affine& toWindow, float alpha, std::optional<float> afterX);
    void ApplyClip(const PixelRect& clip);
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
    std::vector<Item> items_;
    DamageTracker damage_;
    SDL_Texture* kept_ = nullptr;  // the kept frame, when the target does not hold it
    int keptWidth_ = 0, keptHeight_ = 0;
    SDL_Texture* base_ = nullptr;  // the still bottom of the frame (see DamageTracker)
    int baseWidth_ = 0, baseHeight_ = 0;
    bool software_ = false;           // drawn by SDL's software renderer
    bool targetKeepsPixels_ = false;  // the target holds the last frame (the software renderer's memory)
    PixelRect currentClip_{0, 0, 0, 0};
    double time_ = 0;
    const InputField* focusedField_ = nullptr;
    Affine canvasToWindow_;
};

}  // namespace zt
