#include "platform/render/NodeRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/art/ShapeArt.h"
#include "platform/engine/App.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/RectMask.h"
#include "platform/render/FontCache.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/TextureCache.h"
#include "platform/log/Log.h"

namespace zt {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kInvisible = 0.002f;
// A pass over the frame's list per damaged rectangle costs little next to drawing pixels; past this many, they merge.
constexpr size_t kMaxDamageRects = 48;
// The still bottom of the frame is kept apart once it holds this many items, rebuilt at most every so many frames,
// and grown when the first change has stood this many items higher for a while.
constexpr size_t kMinBaseItems = 2;
constexpr int kBaseRebuildFrames = 15;
constexpr size_t kBaseGrowth = 4;
// A base costs a texture of the target's size: it is made only once this many frames in a row were partly redrawn
// (something keeps moving), not for a screen's one arrival animation.
constexpr int kBaseAfterFrames = 20;

uint32_t PackColor(Color c, float alpha) {
    auto byte = [](float v) {
        return std::isfinite(v) ? static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)) : 0u;
    };
    // SDL_Color is r, g, b, a in memory order.
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a * alpha) << 24);
}

Vec2 UvOf(Rect rect, Vec2 p) {
    return {(p.x - rect.x) / rect.width, 1.f - (p.y - rect.y) / rect.height};
}

Rect FitAspect(Rect rect, float aspect) {
    if (aspect <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    if (rect.width / rect.height > aspect) {
        float w = rect.height * aspect;
        return {rect.x + (rect.width - w) / 2, rect.y, w, rect.height};
    }
    float h = rect.width / aspect;
    return {rect.x, rect.y + (rect.height - h) / 2, rect.width, h};
}

bool Finite(const Affine& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

float AxisScale(const Affine& m) {
    return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d));
}

// Where a box `width` wide (or `height` high) starts inside `rect` under an alignment; y grows upwards.
float AlignedX(TextAlign align, const Rect& rect, float width) {
    switch (align) {
        case TextAlign::TopLeft:
        case TextAlign::Left:
        case TextAlign::BottomLeft:
            return rect.x;
        case TextAlign::TopRight:
        case TextAlign::Right:
        case TextAlign::BottomRight:
            return rect.x + rect.width - width;
        default:
            return rect.x + (rect.width - width) / 2;
    }
}

float AlignedY(TextAlign align, const Rect& rect, float height) {
    switch (align) {
        case TextAlign::TopLeft:
        case TextAlign::Top:
        case TextAlign::TopRight:
            return rect.y + rect.height - height;
        case TextAlign::BottomLeft:
        case TextAlign::Bottom:
        case TextAlign::BottomRight:
            return rect.y;
        default:
            return rect.y + (rect.height - height) / 2;
    }
}

}  // namespace

NodeRenderer::NodeRenderer(SDL_Renderer* renderer, FontCache& fonts)
    : renderer_(renderer),
      textures_(std::make_unique<TextureCache>(renderer)),
      text_(std::make_unique<TextRenderer>(renderer, fonts)) {
    SDL_RendererInfo info{};
    targetKeepsPixels_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

NodeRenderer::~NodeRenderer() {
    if (kept_) SDL_DestroyTexture(kept_);
    if (base_) SDL_DestroyTexture(base_);
}

std::optional<size_t> NodeRenderer::CaretAt(const InputField& field, Vec2 point) {
    const Label* label = field.textLabel;
    if (!label || !label->node() || label->text.empty()) return std::nullopt;
    const Node* node = label->node();
    Affine toWindow = canvasToWindow_ * node->LocalToWorld();
    float pixelScale = AxisScale(toWindow);
    if (!(pixelScale > 1e-4f) || !std::isfinite(pixelScale)) return std::nullopt;
    Rect rect = node->LocalRect();
    const TextTexture* text = text_->Get(*label, {std::fabs(rect.width), std::fabs(rect.height)}, pixelScale);
    if (!text || text->width <= 0) return std::nullopt;
    float width = text->width / pixelScale;
    float along = (node->WorldToLocal(point).x - AlignedX(label->alignment, rect, width)) / width;
    // The boundary whose place is nearest to the tap.
    size_t characters = Utf8Length(label->text), best = 0;
    if (characters > 256) {  // measuring every boundary of a long text is not worth it: share the width out evenly
        return static_cast<size_t>(std::lround(std::clamp(along, 0.f, 1.f) * static_cast<float>(characters)));
    }
    float bestDistance = std::fabs(along);
    for (size_t i = 1; i <= characters; ++i) {
        float distance = std::fabs(text_->PrefixFraction(*label, i, pixelScale) - along);
        if (distance < bestDistance) bestDistance = distance, best = i;
    }
    return best;
}

NodeRenderer::Clip NodeRenderer::Clip::Intersect(const Clip& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

NodeRenderer::Clip NodeRenderer::Clip::Union(const Clip& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

bool NodeRenderer::EnsureKeptFrame(int width, int height) {
    if (kept_ && keptWidth_ == width && keptHeight_ == height) return true;
    if (kept_) SDL_DestroyTexture(kept_);
    keptValid_ = false;
    kept_ = nullptr;
    if (width <= 0 || height <= 0) return false;
    kept_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!kept_) {
        // Without target textures every frame is drawn whole, as before.
        Log::Warning(std::string("NodeRenderer: no frame texture, drawing every frame whole: ") + SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
    keptWidth_ = width;
    keptHeight_ = height;
    return true;
}

void NodeRenderer::Draw(App& app, const Letterbox& box, Color barColor) {
    stats_ = {};
    time_ = app.UnscaledTime();
    focusedField_ = app.Events().Focused();
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    SDL_SetRenderTarget(renderer_, nullptr);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    Clip whole{0, 0, static_cast<float>(width), static_cast<float>(height)};
    target_ = whole;

    // 1. What this frame shows, in drawing order.
    Rect view = box.Viewport();
    Clip viewClip{std::floor(view.x), std::floor(view.y), std::ceil(view.x + view.width),
                  std::ceil(view.y + view.height)};
    canvasToWindow_ = box.CanvasToWindowTransform();
    items_.clear();
    for (Node* layer : app.Layers()) {
        Node* parent = layer->Parent();
        if (parent && !parent->ActiveInHierarchy()) continue;
        Affine parentToWindow = parent ? canvasToWindow_ * parent->LocalToWorld() : canvasToWindow_;
        float alpha = parent ? CanvasGroup::AlphaAt(parent) : 1.f;
        Collect(*layer, parentToWindow, alpha, viewClip.Intersect(whole), false);
    }

    // 2. Which parts differ from the kept frame.
    bool keep = false;
    if (targetKeepsPixels_) {
        // The software renderer draws into memory that holds the last frame: the damage goes straight there.
        if (width != keptWidth_ || height != keptHeight_) keptValid_ = false;
        keptWidth_ = width;
        keptHeight_ = height;
        keep = width > 0 && height > 0;
    } else {
        keep = EnsureKeptFrame(width, height);
    }
    bool full = !keep || !keptValid_ || !SameRect(view, keptViewport_) || !(barColor == keptBars_);
    if (full) {
        damage_.assign(1, whole);
        drawing_.clear();
        for (const Item& item : items_) drawing_[item.node] = drawing_[item.node].Union(item.bounds);
    } else {
        FindDamage(whole);
    }
    std::swap(drawn_, drawing_);
    keptValid_ = keep;
    keptStamp_ = app.ChangeStamp();
    keptViewport_ = view;
    keptBars_ = barColor;

    // 3. The still bottom of the frame, kept apart when that pays (see ChooseBase).
    size_t first = 0;
    if (keep && !full && !damage_.empty()) first = ChooseBase(whole, barColor);
    if (full || damage_.empty()) partialFrames_ = 0;
    if (full) baseValid_ = false;
    stats_.cachedItems = static_cast<int>(first);

    // 4. The damaged parts drawn again, into the kept frame, which then goes to the target.
    if (kept_ && keep && !targetKeepsPixels_) SDL_SetRenderTarget(renderer_, kept_);
    for (const Clip& area : damage_) {
        ++stats_.damagedRects;
        stats_.damagedPixels += area.Area();
        currentClip_ = {-1, -1, -1, -1};
        ApplyClip(area);
        if (first > 0) {
            SDL_Rect rect{static_cast<int>(area.x0), static_cast<int>(area.y0), static_cast<int>(area.x1 - area.x0),
                          static_cast<int>(area.y1 - area.y0)};
            SDL_RenderCopy(renderer_, base_, &rect, &rect);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, byte(barColor.r), byte(barColor.g), byte(barColor.b), 255);
            SDL_RenderFillRect(renderer_, nullptr);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        for (size_t i = first; i < items_.size(); ++i) {
            const Item& item = items_[i];
            if (!item.bounds.Overlaps(area)) continue;
            DrawItem(item, item.clip.Intersect(area));
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (kept_ && keep && !targetKeepsPixels_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_RenderCopy(renderer_, kept_, nullptr, nullptr);
    }
    items_.clear();
    textures_->EndFrame();
    text_->EndFrame();
}

size_t NodeRenderer::ChooseBase(Clip whole, Color barColor) {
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
        valid = BuildBase(firstChanged_, whole, barColor);
    return valid ? baseItems_.size() : 0;
}

bool NodeRenderer::BuildBase(size_t count, Clip whole, Color barColor) {
    baseValid_ = false;
    if (!base_ || baseWidth_ != keptWidth_ || baseHeight_ != keptHeight_) {
        if (base_) SDL_DestroyTexture(base_);
        base_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, keptWidth_, keptHeight_);
        if (!base_) return false;
        SDL_SetTextureBlendMode(base_, SDL_BLENDMODE_NONE);
        baseWidth_ = keptWidth_;
        baseHeight_ = keptHeight_;
    }
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    SDL_SetRenderTarget(renderer_, base_);
    currentClip_ = {-1, -1, -1, -1};
    ApplyClip(whole);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, byte(barColor.r), byte(barColor.g), byte(barColor.b), 255);
    SDL_RenderFillRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    baseItems_.clear();
    baseNodes_.clear();
    for (size_t i = 0; i < count; ++i) {
        DrawItem(items_[i], items_[i].clip);
        baseItems_.emplace_back(items_[i].node, items_[i].bounds);
        baseNodes_.insert(items_[i].node);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    currentClip_ = {-1, -1, -1, -1};
    framesSinceBase_ = 0;
    baseValid_ = true;
    baseBroken_ = false;
    return true;
}

void NodeRenderer::FindDamage(Clip whole) {
    damage_.clear();
    drawing_.clear();
    firstChanged_ = items_.size();
    for (const Item& item : items_) {
        Clip& bounds = drawing_[item.node];
        bounds = bounds.Union(item.bounds);
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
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
    for (const Clip& d : damage_) area += d.Area();
    if (damage_.size() > kMaxDamageRects || area > 0.6 * whole.Area()) {
        Clip all{0, 0, 0, 0};
        for (const Clip& d : damage_) all = all.Union(d);
        damage_.assign(1, all.Area() > 0.6 * whole.Area() ? whole : all);
    }
}

void NodeRenderer::AddDamage(Clip area) {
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

void NodeRenderer::ApplyClip(const Clip& clip) {
    if (clip.x0 == currentClip_.x0 && clip.y0 == currentClip_.y0 && clip.x1 == currentClip_.x1 &&
        clip.y1 == currentClip_.y1)
        return;
    currentClip_ = clip;
    SDL_Rect rect{static_cast<int>(clip.x0), static_cast<int>(clip.y0), static_cast<int>(clip.x1 - clip.x0),
                  static_cast<int>(clip.y1 - clip.y0)};
    SDL_RenderSetClipRect(renderer_, &rect);
}

NodeRenderer::Clip NodeRenderer::LocalBounds(Rect local, const Affine& toWindow) const {
    Clip out{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec2 corner : {Vec2{local.x, local.y}, Vec2{local.x + local.width, local.y},
                        Vec2{local.x, local.y + local.height}, Vec2{local.x + local.width, local.y + local.height}}) {
        Vec2 w = toWindow.Apply(corner);
        out = {std::min(out.x0, w.x), std::min(out.y0, w.y), std::max(out.x1, w.x), std::max(out.y1, w.y)};
    }
    return out;
}

NodeRenderer::Clip NodeRenderer::LabelBounds(const Label& label, Rect rect, const Affine& toWindow) {
    Clip bounds{0, 0, 0, 0};
    if (auto place = PlaceText(label, rect, toWindow)) bounds = LocalBounds({place->x, place->y, place->w, place->h}, toWindow);
    if (focusedField_ && focusedField_->textLabel == &label) {
        // The caret sits within the text or the rectangle, and may stand taller than either.
        float caretHeight = label.fontSize * 1.15f, caretWidth = std::max(2.f, label.fontSize * 0.07f);
        Rect around{rect.x - caretWidth, rect.y + (rect.height - caretHeight) / 2, rect.width + 2 * caretWidth,
                    caretHeight};
        bounds = bounds.Union(LocalBounds(around, toWindow));
        if (auto place = PlaceText(label, rect, toWindow))
            bounds = bounds.Union(LocalBounds({place->x - caretWidth, around.y, place->w + 2 * caretWidth, caretHeight}, toWindow));
    }
    return bounds;
}

void NodeRenderer::Collect(Node& node, const Affine& parentToWindow, float parentAlpha, Clip clip, bool parentDirty) {
    if (!node.ActiveSelf() || node.DestroyPending()) return;
    ++stats_.nodes;
    Affine toWindow = parentToWindow * node.LocalToParent();
    float alpha = parentAlpha;
    if (auto* group = node.GetComponent<CanvasGroup>(); group && group->Enabled())
        alpha = (group->ignoreParentGroups ? 1.f : parentAlpha) * group->alpha;
    if (!(alpha > kInvisible)) return;  // also refuses a NaN alpha
    Rect rect = node.LocalRect();
    // A broken layout value (NaN or infinity from a bad calculation) hides the subtree instead of reaching SDL.
    if (!Finite(toWindow) || !Finite(rect)) return;
    alpha = std::min(alpha, 1.f);
    bool dirty = parentDirty || node.LastVisualChange() > keptStamp_;
    bool subtreeDirty = parentDirty || node.LastInheritedChange() > keptStamp_;

    Clip bounds{0, 0, 0, 0};
    for (auto& component : node.Components()) {
        if (!component->Enabled()) continue;
        if (dynamic_cast<const Image*>(component.get())) {
            bounds = bounds.Union(LocalBounds(rect, toWindow));
        } else if (auto* label = dynamic_cast<const Label*>(component.get())) {
            bounds = bounds.Union(LabelBounds(*label, rect, toWindow));
        }
    }
    bounds = bounds.Intersect(clip);
    if (!bounds.Empty()) items_.push_back({&node, toWindow, alpha, rect, clip, bounds, dirty});

    Clip childClip = clip;
    if (auto* mask = node.GetComponent<RectMask>(); mask && mask->Enabled()) {
        Clip masked = LocalBounds(rect, toWindow);
        childClip = clip.Intersect({std::floor(masked.x0), std::floor(masked.y0), std::ceil(masked.x1), std::ceil(masked.y1)});
        if (childClip.Empty()) return;
    }
    for (auto& child : node.Children()) Collect(*child, toWindow, alpha, childClip, subtreeDirty);
}

void NodeRenderer::DrawItem(const Item& item, const Clip& clip) {
    if (clip.Empty()) return;
    ApplyClip(clip);
    for (auto& component : item.node->Components()) {
        if (!component->Enabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(component.get())) {
            DrawImage(*image, item.rect, item.toWindow, item.alpha);
        } else if (auto* label = dynamic_cast<const Label*>(component.get())) {
            DrawLabel(*label, item.rect, item.toWindow, item.alpha);
        }
    }
}

void NodeRenderer::AddVertex(const Affine& toWindow, Vec2 p, Vec2 uv, uint32_t color) {
    Vec2 w = toWindow.Apply(p);
    xy_.push_back(w.x);
    xy_.push_back(w.y);
    uv_.push_back(uv.x);
    uv_.push_back(uv.y);
    colors_.push_back(color);
}

void NodeRenderer::AddQuadIndices(int first) {
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(first + i);
}

void NodeRenderer::Submit(SDL_Texture* texture) {
    if (!indices_.empty()) {
        SDL_RenderGeometryRaw(renderer_, texture, xy_.data(), 2 * sizeof(float),
                              reinterpret_cast<const SDL_Color*>(colors_.data()), sizeof(uint32_t), uv_.data(),
                              2 * sizeof(float), static_cast<int>(colors_.size()), indices_.data(),
                              static_cast<int>(indices_.size()), sizeof(int));
        stats_.triangles += static_cast<int>(indices_.size() / 3);
    }
    xy_.clear();
    uv_.clear();
    colors_.clear();
    indices_.clear();
}

void NodeRenderer::DrawImage(const Image& image, Rect rect, const Affine& toWindow, float alpha) {
    float a = image.color.a * alpha;
    if (!(a > kInvisible) || rect.width == 0 || rect.height == 0) return;
    uint32_t color = PackColor(image.color, alpha);
    SpritePtr sprite = image.sprite;
    bool sliced = image.type == ImageType::Sliced;
    if (!sprite && image.cornerRadius > 0) {
        // A radius beyond half the short side would squash the corners into ellipses (the nine-slice shrinks
        // both borders to fit); clamped there, a pill's ends are half circles.
        float radius = std::min({image.cornerRadius, std::fabs(rect.width) / 2, std::fabs(rect.height) / 2});
        sprite = ShapeArt::RoundedRect(radius);
        sliced = image.type != ImageType::Filled;
    }
    SDL_Texture* texture = sprite ? textures_->Get(sprite) : nullptr;
    if (sprite && !texture) return;  // a broken picture draws nothing rather than a white box
    ++stats_.images;
    if (sprite && image.preserveAspect && image.type != ImageType::Sliced)
        rect = FitAspect(rect, static_cast<float>(sprite->width) / sprite->height);

    float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    const float* border = sprite ? sprite->border : nullptr;
    bool hasBorder = border && (border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0);

    if (sliced && texture && hasBorder) {
        // Nine-slice: the border keeps its size (canvas units = sprite pixels), shrunk only when the rect is
        // smaller than the two borders together; the middle stretches.
        float l = border[0], b = border[1], r = border[2], t = border[3];
        float w = std::fabs(rect.width), h = std::fabs(rect.height);
        if (l + r > w && l + r > 0) {
            float k = w / (l + r);
            l *= k, r *= k;
        }
        if (b + t > h && b + t > 0) {
            float k = h / (b + t);
            b *= k, t *= k;
        }
        float tw = static_cast<float>(sprite->width), th = static_cast<float>(sprite->height);
        float xs[4] = {x0, x0 + l, x1 - r, x1};
        float ys[4] = {y0, y0 + b, y1 - t, y1};
        float us[4] = {0, border[0] / tw, 1 - border[2] / tw, 1};
        float vs[4] = {1, 1 - border[1] / th, border[3] / th, 0};
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) AddVertex(toWindow, {xs[i], ys[j]}, {us[i], vs[j]}, color);
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                int first = j * 4 + i;
                for (int k : {first, first + 1, first + 5, first, first + 5, first + 4}) indices_.push_back(k);
            }
        }
        Submit(texture);
        return;
    }

    float fill = std::isfinite(image.fillAmount) ? std::clamp(image.fillAmount, 0.f, 1.f) : 1.f;
    if (image.type == ImageType::Filled && fill < 1.f) {
        if (fill <= 0.f) return;
        if (image.fillMethod == FillMethod::Horizontal) {
            x1 = x0 + rect.width * fill;
        } else if (image.fillMethod == FillMethod::Vertical) {
            y1 = y0 + rect.height * fill;
        } else {
            // Radial sweep from 12 o'clock: a fan from the centre through the rect's corners to the end angle.
            Vec2 centre = rect.Center();
            float hw = rect.width / 2, hh = rect.height / 2;
            float sign = image.fillClockwise ? 1.f : -1.f;
            auto edgePoint = [&](float angle) {
                float dx = std::sin(angle) * sign, dy = std::cos(angle);
                float tx = std::fabs(dx) > 1e-6f ? std::fabs(hw / dx) : 1e30f;
                float ty = std::fabs(dy) > 1e-6f ? std::fabs(hh / dy) : 1e30f;
                float t = std::min(tx, ty);
                return Vec2{centre.x + dx * t, centre.y + dy * t};
            };
            float end = fill * 2 * kPi;
            float corner = std::atan2(std::fabs(hw), std::fabs(hh));
            float angles[4] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner};
            AddVertex(toWindow, centre, UvOf(rect, centre), color);
            int count = 0;
            auto add = [&](Vec2 p) {
                AddVertex(toWindow, p, UvOf(rect, p), color);
                ++count;
            };
            add(edgePoint(0));
            for (float angle : angles)
                if (angle < end) add(edgePoint(angle));
            add(edgePoint(end));
            for (int i = 1; i < count; ++i) {
                indices_.push_back(0);
                indices_.push_back(i);
                indices_.push_back(i + 1);
            }
            Submit(texture);
            return;
        }
    }
    bool cropped = image.type == ImageType::Filled && fill < 1.f;  // a bar shows part of its picture
    if (texture && !cropped && DrawUpright(sprite, {x0, y0, x1 - x0, y1 - y0}, toWindow, image.color, alpha)) return;
    Rect full = rect;
    Vec2 corners[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};  // top-left, top-right, bottom-right, bottom-left
    for (Vec2 p : corners) AddVertex(toWindow, p, UvOf(full, p), color);
    AddQuadIndices(0);
    Submit(texture);
}

std::optional<NodeRenderer::TextPlace> NodeRenderer::PlaceText(const Label& label, Rect rect, const Affine& toWindow) {
    if (label.text.empty() || !std::isfinite(label.fontSize) || label.fontSize <= 0) return std::nullopt;
    float pixelScale = AxisScale(toWindow);
    if (!(pixelScale > 1e-4f) || !std::isfinite(pixelScale)) return std::nullopt;
    const TextTexture* text = text_->Get(label, {std::fabs(rect.width), std::fabs(rect.height)}, pixelScale);
    if (!text || !text->texture) return std::nullopt;
    float w = text->width / pixelScale, h = text->height / pixelScale;
    float x = AlignedX(label.alignment, rect, w), y = AlignedY(label.alignment, rect, h);
    // Snap the text to whole window pixels when it is not rotated, so glyphs stay crisp.
    if (std::fabs(toWindow.b) < 1e-6f && std::fabs(toWindow.c) < 1e-6f) {
        Vec2 origin = toWindow.Apply({x, y + h});
        Vec2 snapped{std::round(origin.x), std::round(origin.y)};
        x += (snapped.x - origin.x) / toWindow.a;
        y += (snapped.y - origin.y) / toWindow.d;
    }
    return TextPlace{text, x, y, w, h, pixelScale};
}

bool NodeRenderer::DrawUpright(const SpritePtr& sprite, Rect rect, const Affine& toWindow, Color color, float alpha) {
    // Only a picture that is neither turned nor mirrored maps to a window rectangle (y runs down in the window).
    if (std::fabs(toWindow.b) > 1e-6f || std::fabs(toWindow.c) > 1e-6f || !(toWindow.a > 0) || !(toWindow.d < 0))
        return false;
    Vec2 topLeft = toWindow.Apply({rect.x, rect.y + rect.height});
    Vec2 bottomRight = toWindow.Apply({rect.x + rect.width, rect.y});
    int left = static_cast<int>(std::lround(topLeft.x)), top = static_cast<int>(std::lround(topLeft.y));
    SDL_Rect dst{left, top, static_cast<int>(std::lround(bottomRight.x)) - left,
                 static_cast<int>(std::lround(bottomRight.y)) - top};
    if (dst.w <= 0 || dst.h <= 0) return false;
    SDL_Texture* texture = dst.w == sprite->width && dst.h == sprite->height ? textures_->Get(sprite)
                                                                             : textures_->GetScaled(sprite, dst.w, dst.h);
    if (!texture) return false;
    uint32_t packed = PackColor(color, alpha);
    SDL_SetTextureColorMod(texture, packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
    SDL_SetTextureAlphaMod(texture, (packed >> 24) & 0xFF);
    SDL_RenderCopy(renderer_, texture, nullptr, &dst);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    ++stats_.triangles;
    return true;
}

void NodeRenderer::DrawLabel(const Label& label, Rect rect, const Affine& toWindow, float alpha) {
    float a = label.color.a * alpha;
    if (!(a > kInvisible) || !std::isfinite(label.fontSize) || label.fontSize <= 0) return;
    float pixelScale = AxisScale(toWindow);
    if (!(pixelScale > 1e-4f) || !std::isfinite(pixelScale)) return;
    bool caret = focusedField_ && focusedField_->textLabel == &label &&
                 std::fmod(time_, 2 * InputField::kCaretBlinkHalfPeriod) < InputField::kCaretBlinkHalfPeriod;
    std::optional<TextPlace> place = PlaceText(label, rect, toWindow);
    if (!place) {
        if (caret) DrawCaret(label, rect, toWindow, alpha, std::nullopt);
        return;
    }
    ++stats_.labels;
    float x = place->x, y = place->y, w = place->w, h = place->h;
    uint32_t color = PackColor(label.color, alpha);
    if (focusedField_ && focusedField_->textLabel == &label && focusedField_->HasSelection()) {
        // The selection: a light band of the text's colour behind the selected characters.
        auto [first, last] = focusedField_->SelectionRange();
        float from = x + w * text_->PrefixFraction(label, first, pixelScale);
        float to = x + w * text_->PrefixFraction(label, last, pixelScale);
        uint32_t band = PackColor(label.color.WithAlpha(label.color.a * 0.25f), alpha);
        Rect selection{from, y, to - from, h};
        Vec2 edges[4] = {{from, y + h}, {to, y + h}, {to, y}, {from, y}};
        for (Vec2 p : edges) AddVertex(toWindow, p, UvOf(selection, p), band);
        AddQuadIndices(0);
        Submit(nullptr);
    }
    Rect quad{x, y, w, h};
    Vec2 corners[4] = {{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}};
    for (Vec2 p : corners) AddVertex(toWindow, p, UvOf(quad, p), color);
    AddQuadIndices(0);
    Submit(place->text->texture);
    if (caret) {
        float along = text_->PrefixFraction(label, focusedField_->CaretIndex(), pixelScale);
        DrawCaret(label, rect, toWindow, alpha, x + w * along - (along >= 1 ? 1 / pixelScale : 0));
    }
}

void NodeRenderer::DrawCaret(const Label& label, Rect rect, const Affine& toWindow, float alpha,
                             std::optional<float> afterX) {
    // A thin bar after the typed text (or where text would start), blinking about once a second.
    float height = label.fontSize * 1.15f, width = std::max(2.f, label.fontSize * 0.07f);
    float x = afterX ? *afterX : AlignedX(label.alignment, rect, width);
    float y = rect.y + (rect.height - height) / 2;
    uint32_t color = PackColor(label.color, alpha);
    Rect quad{x, y, width, height};
    Vec2 corners[4] = {{x, y + height}, {x + width, y + height}, {x + width, y}, {x, y}};
    for (Vec2 p : corners) AddVertex(toWindow, p, UvOf(quad, p), color);
    AddQuadIndices(0);
    Submit(nullptr);
}

}  // namespace zt
