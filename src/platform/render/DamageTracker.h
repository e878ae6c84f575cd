#pragma once
// DamageTracker decides what of a frame has to be drawn again, apart from how it is drawn. The renderer lists what
// it would draw, in drawing order, with each node's bounds in window pixels; the tracker compares that with the
// list of the frame the renderer keeps: a node that appeared, went away, moved or changed how it looks (its change
// stamp from the App's change tracker is newer than the kept frame) damages its old and new bounds. Overlapping
// damage merges, so no pixel is drawn twice. It also keeps the books of the still base (the frame's bottom items,
// drawn once into a texture of their own while they stay exactly as they are) and answers whether an item is hidden
// inside a rectangle by an opaque item drawn after it. It draws nothing and knows no SDL. Owned by NodeRenderer;
// main thread only.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/engine/Math.h"

namespace zt {

class Node;

// A rectangle in window pixels, from (x0, y0) to (x1, y1); empty when it has no area.
struct PixelRect {
    float x0, y0, x1, y1;
    [[nodiscard]] bool Empty() const { return !(x1 > x0 && y1 > y0); }
    [[nodiscard]] PixelRect Intersect(const PixelRect& o) const;
    [[nodiscard]] PixelRect Union(const PixelRect& o) const;
    [[nodiscard]] bool Overlaps(const PixelRect& o) const { return !Intersect(o).Empty(); }
    // Whether `o` lies inside this one (an empty `o` lies inside anything).
    [[nodiscard]] bool Contains(const PixelRect& o) const {
        return o.Empty() || (o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1);
    }
    [[nodiscard]] double Area() const { return Empty() ? 0.0 : double(x1 - x0) * double(y1 - y0); }
    bool operator==(const PixelRect&) const = default;
};

class DamageTracker {
  public:
    // Starts the list of a frame drawn on a target of this size (whole pixels from 0, 0).
    void Begin(PixelRect target);
    // The change stamp the kept frame shows: a node whose look changed after it is drawn again.
    [[nodiscard]] uint64_t KeptStamp() const { return keptStamp_; }
    // Lists the next item in drawing order. `bounds`: what its drawing may touch; `opaque`: a part of it its drawing
    // covers completely, hiding whatever lies under it (empty when none); `dirty`: its look changed.
    void Add(const Node* node, PixelRect bounds, PixelRect opaque, bool dirty);
    // Ends the list and finds the damage. `canPatch`: a kept frame exists that the damage may be drawn over;
    // `viewport` and `bars` change everything when they change. `stamp` is the App's change stamp now. Returns
    // true when the whole target is drawn again.
    bool Finish(bool canPatch, Rect viewport, Color bars, uint64_t stamp);
    // The rectangles to draw again this frame (after Finish), disjoint and within the target.
    [[nodiscard]] const std::vector<PixelRect>& Damage() const { return damage_; }
    // Forgets the kept frame: the next frame is drawn whole.
    void Forget() { keptValid_ = false; }

    // Whether item `index` of this frame's list, within `area`, lies under an opaque item drawn after it.
    [[nodiscard]] bool Hidden(size_t index, const PixelRect& area) const;

    // The still base. BaseToBuild says how many bottom items to draw into the base before this frame's damage
    // (0: keep it as it is); the renderer reports with BaseBuilt. BaseInUse is how many bottom items the damaged
    // rectangles take from the base this frame instead of drawing them (0: none).
    [[nodiscard]] size_t BaseToBuild();
    void BaseBuilt(size_t count, bool ok);
    [[nodiscard]] size_t BaseInUse() const { return baseValid_ ? baseItems_.size() : 0; }

  private:
    struct Entry {
        const Node* node;
        PixelRect bounds;
        PixelRect opaque;
        bool dirty;
    };
    void FindDamage();
    void AddDamage(PixelRect area);

    std::vector<Entry> items_;
    std::unordered_map<const Node*, PixelRect> drawn_, drawing_;  // bounds drawn by the kept frame / by this one
    std::vector<PixelRect> damage_;
    PixelRect target_{0, 0, 0, 0};
    size_t firstChanged_ = 0;  // the lowest item that changed this frame
    bool keptValid_ = false;
    uint64_t keptStamp_ = 0;
    Rect keptViewport_{0, 0, 0, 0};
    Color keptBars_;
    std::vector<std::pair<const Node*, PixelRect>> baseItems_;  // the items drawn into the base, in order
    std::unordered_set<const Node*> baseNodes_;
    bool baseValid_ = false;
    bool baseBroken_ = false;  // an item of the base went away
    int framesSinceBase_ = 1 << 20;
    int partialFrames_ = 0;  // drawn frames in a row with some, not all, of the target redrawn
};

}  // namespace zt
