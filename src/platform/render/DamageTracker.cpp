#include "platform/render/DamageTracker.h"

#include <algorithm>
#include <cmath>

namespace zt {
namespace {

// A pass over the frame's list per damaged rectangle costs little next to drawing pixels; past this many, they merge.
constexpr size_t kMaxDamageRects = 48;
// Past this share of the target, one rectangle over everything costs less than many.
constexpr double kWholeShare = 0.6;
// The still bottom of the frame is kept apart once it holds this many items, rebuilt at most every so many frames,
// and grown when the first change has stood this many items higher for a while.
constexpr size_t kMinBaseItems = 2;
constexpr int kBaseRebuildFrames = 15;
constexpr size_t kBaseGrowth = 4;
// A base costs a texture of the target's size: it is made only once this many frames in a row were partly redrawn
// (something keeps moving), not for a screen's one arrival animation.
constexpr int kBaseAfterFrames = 20;
// Hidden() looks this far up the list for a cover; past it, drawing the item is cheaper than looking further.
constexpr size_t kCoverSearch = 96;

bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect PixelRect::Union(const PixelRect& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

void DamageTracker::Begin(PixelRect target) {
    target_ = target;
    items_.clear();
}

void DamageTracker::Add(const Node* node, PixelRect bounds, PixelRect opaque, bool dirty) {
    items_.push_back({node, bounds, opaque.Intersect(bounds), dirty});
}

bool DamageTracker::Finish(bool canPatch, Rect viewport, Color bars, uint64_t stamp) {
    bool whole = !canPatch || !keptValid_ || !SameRect(viewport, keptViewport_) || !(bars == keptBars_);
    if (whole) {
        damage_.assign(1, target_);
        drawing_.clear();
        for (const Entry& item : items_) drawing_[item.node] = drawing_[item.node].Union(item.bounds);
        firstChanged_ = 0;
    } else {
        FindDamage();
    }
    std::swap(drawn_, drawing_);
    keptValid_ = canPatch;
    keptStamp_ = stamp;
    keptViewport_ = viewport;
    keptBars_ = bars;
    if (whole || damage_.empty()) partialFrames_ = 0;
    if (whole) baseValid_ = false;
    return whole;
}

void DamageTracker::FindDamage() {
    damage_.clear();
    drawing_.clear();
    firstChanged_ = items_.size();
    for (const Entry& item : items_) {
        PixelRect& bounds = drawing_[item.node];
        bounds = bounds.Union(item.bounds);
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        const Entry& item = items_[i];
        auto before = drawn_.find(item.node);
        if (before == drawn_.end()) {
            AddDamage(item.bounds);  // newly shown
            firstChanged_ = std::min(firstChanged_, i);
        } else if (item.dirty || !(before->second == drawing_[item.node])) {
            AddDamage(before->second);
            AddDamage(item.bounds);
            firstChanged_ = std::min(firstChanged_, i);
        }
    }
    for (const auto& [node, bounds] : drawn_) {
        if (drawing_.count(node)) continue;
        AddDamage(bounds);  // gone, hidden or faded out
        if (baseNodes_.count(node)) baseBroken_ = true;
    }
    // Past a point, one rectangle (or the whole target) is cheaper than many passes over the list.
    double area = 0;
    for (const PixelRect& d : damage_) area += d.Area();
    if (damage_.size() > kMaxDamageRects || area > kWholeShare * target_.Area()) {
        PixelRect all{0, 0, 0, 0};
        for (const PixelRect& d : damage_) all = all.Union(d);
        damage_.assign(1, all.Area() > kWholeShare * target_.Area() ? target_ : all);
    }
}

void DamageTracker::AddDamage(PixelRect area) {
    // Whole pixels, with two to spare: the rasteriser may touch the pixel past a triangle's edge.
    area = {std::floor(area.x0) - 2, std::floor(area.y0) - 2, std::ceil(area.x1) + 2, std::ceil(area.y1) + 2};
    // Within the target: a copy from the base past its edge would be stretched, not cut.
    area = area.Intersect(target_);
    if (area.Empty()) return;
    // Overlapping rectangles merge, so no pixel is drawn twice in a frame.
    for (size_t i = 0; i < damage_.size();) {
        if (damage_[i].Overlaps(area)) {
            area = area.Union(damage_[i]);
            damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    damage_.push_back(area);
}

bool DamageTracker::Hidden(size_t index, const PixelRect& area) const {
    if (index >= items_.size()) return false;
    PixelRect visible = items_[index].bounds.Intersect(area);
    if (visible.Empty()) return true;
    size_t end = std::min(items_.size(), index + 1 + kCoverSearch);
    for (size_t j = index + 1; j < end; ++j) {
        if (items_[j].opaque.Contains(visible) && !items_[j].opaque.Empty()) return true;
    }
    return false;
}

size_t DamageTracker::BaseToBuild() {
    // The base is the frame's bottom items, drawn once into a texture of their own: a damaged rectangle then starts
    // as a copy of the base instead of being drawn up from the background, board or felt. It stays valid while
    // those items stay exactly as they were; it is built again (at most every so many frames, so a change low in
    // the list does not rebuild it every frame) where the first change now is.
    ++partialFrames_;
    bool valid = baseValid_ && !baseBroken_ && firstChanged_ >= baseItems_.size() && baseItems_.size() <= items_.size();
    for (size_t i = 0; valid && i < baseItems_.size(); ++i)
        valid = baseItems_[i].first == items_[i].node && baseItems_[i].second == items_[i].bounds;
    baseValid_ = valid;
    ++framesSinceBase_;
    bool grow = valid && firstChanged_ >= baseItems_.size() + kBaseGrowth && framesSinceBase_ > 4 * kBaseRebuildFrames;
    if ((!valid || grow) && firstChanged_ >= kMinBaseItems && firstChanged_ < items_.size() &&
        framesSinceBase_ > kBaseRebuildFrames && partialFrames_ > kBaseAfterFrames)
        return firstChanged_;
    return 0;
}

void DamageTracker::BaseBuilt(size_t count, bool ok) {
    baseItems_.clear();
    baseNodes_.clear();
    baseValid_ = ok;
    baseBroken_ = false;
    if (!ok) return;
    count = std::min(count, items_.size());
    for (size_t i = 0; i < count; ++i) {
        baseItems_.emplace_back(items_[i].node, items_[i].bounds);
        baseNodes_.insert(items_[i].node);
    }
    framesSinceBase_ = 0;
}

}  // namespace zt
