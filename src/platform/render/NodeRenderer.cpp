#include "platform/render/NodeRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/art/ShapeArt.h"
#include "platform/engine/App.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/RectMask.h"
#include "platform/log/Log.h"
#include "platform/render/FontCache.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/TextureCache.h"

namespace zt {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kInvisible = 0.002f;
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
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    targetKeepsPixels_ = software_;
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

bool NodeRenderer::EnsureKeptFrame(int width, int height) {
    if (kept_ && keptWidth_ == width && keptHeight_ == height) return true;
    if (kept_) SDL_DestroyTexture(kept_);
    damage_.Forget();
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
    PixelRect whole{0, 0, static_cast<float>(width), static_cast<float>(height)};

    // 1. What this frame shows, in drawing order.
    Rect view = box.Viewport();
    PixelRect viewClip{std::floor(view.x), std::floor(view.y), std::ceil(view.x + view.width),
                       std::ceil(view.y + view.height)};
    canvasToWindow_ = box.CanvasToWindowTransform();
    items_.clear();
    damage_.Begin(whole);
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
        if (width != keptWidth_ || height != keptHeight_) damage_.Forget();
        keptWidth_ = width;
        keptHeight_ = height;
        keep = width > 0 && height > 0;
    } else {
        keep = EnsureKeptFrame(width, height);
    }
    bool full = damage_.Finish(keep, view, barColor, app.ChangeStamp());

    // 3. The still bottom of the frame, kept apart when that pays (see DamageTracker).
    size_t first = 0;
    if (keep && !full && !damage_.Damage().empty()) {
        if (size_t build = damage_.BaseToBuild()) damage_.BaseBuilt(build, BuildBase(build, whole, barColor));
        first = damage_.BaseInUse();
    }
    stats_.cachedItems = static_cast<int>(first);

    // 4. The damaged parts drawn again, into the kept frame, which then goes to the target. An item hidden there
    // under an opaque one drawn after it is left out.
    if (kept_ && keep && !targetKeepsPixels_) SDL_SetRenderTarget(renderer_, kept_);
    for (const PixelRect& area : damage_.Damage()) {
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
            if (damage_.Hidden(i, area)) {
                ++stats_.hiddenItems;
                continue;
            }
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

bool NodeRenderer::BuildBase(size_t count, PixelRect whole, Color barColor) {
    if (!base_ || baseWidth_ != keptWidth_ || baseHeight_ != keptHeight_) {
        if (base_) SDL_DestroyTexture(base_);
        base_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, keptWidth_, keptHeight_);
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
    for (size_t i = 0; i < count && i < items_.size(); ++i) DrawItem(items_[i], items_[i].clip);
    SDL_SetRenderTarget(renderer_, nullptr);
    currentClip_ = {-1, -1, -1, -1};
    return true;
}

void NodeRenderer::ApplyClip(const PixelRect& clip) {
    if (clip.x0 == currentClip_.x0 && clip.y0 == currentClip_.y0 && clip.x1 == currentClip_.x1 &&
        clip.y1 == currentClip_.y1)
        return;
    currentClip_ = clip;
    SDL_Rect rect{static_cast<int>(clip.x0), static_cast<int>(clip.y0), static_cast<int>(clip.x1 - clip.x0),
                  static_cast<int>(clip.y1 - clip.y0)};
    SDL_RenderSetClipRect(renderer_, &rect);
}

PixelRect NodeRenderer::LocalBounds(Rect local, const Affine& toWindow) const {
    PixelRect out{1e9f, 1e9f, -1e9f, -1e9f};
    for (Vec2 corner : {Vec2{local.x, local.y}, Vec2{local.x + local.width, local.y},
                        Vec2{local.x, local.y + local.height}, Vec2{local.x + local.width, local.y + local.height}}) {
        Vec2 w = toWindow.Apply(corner);
        out = {std::min(out.x0, w.x), std::min(out.y0, w.y), std::max(out.x1, w.x), std::max(out.y1, w.y)};
    }
    return out;
}

PixelRect NodeRenderer::LabelBounds(const Label& label, Rect rect, const Affine& toWindow) {
    PixelRect bounds{0, 0, 0, 0};
    if (auto place = PlaceText(label, rect, toWindow))
        bounds = LocalBounds({place->x, place->y, place->w, place->h}, toWindow);
    if (focusedField_ && focusedField_->textLabel == &label) {
        // The caret sits within the text or the rectangle, and may stand taller than either.
        float caretHeight = label.fontSize * 1.15f, caretWidth = std::max(2.f, label.fontSize * 0.07f);
        Rect around{rect.x - caretWidth, rect.y + (rect.height - caretHeight) / 2, rect.width + 2 * caretWidth,
                    caretHeight};
        bounds = bounds.Union(LocalBounds(around, toWindow));
        if (auto place = PlaceText(label, rect, toWindow))
            bounds = bounds.Union(
                LocalBounds({place->x - caretWidth, around.y, place->w + 2 * caretWidth, caretHeight}, toWindow));
    }
    return bounds;
}

void NodeRenderer::Collect(Node& node, const Affine& parentToWindow, float parentAlpha, PixelRect clip,
                           bool parentDirty) {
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
    bool dirty = parentDirty || node.LastVisualChange() > damage_.KeptStamp();
    bool subtreeDirty = parentDirty || node.LastInheritedChange() > damage_.KeptStamp();

    PixelRect bounds{0, 0, 0, 0}, opaque{0, 0, 0, 0};
    for (auto& component : node.Components()) {
        if (!component->Enabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(component.get())) {
            bounds = bounds.Union(LocalBounds(rect, toWindow));
            PixelRect covered = OpaqueBounds(*image, rect, toWindow, alpha);
            if (covered.Area() > opaque.Area()) opaque = covered;
        } else if (auto* label = dynamic_cast<const Label*>(component.get())) {
            bounds = bounds.Union(LabelBounds(*label, rect, toWindow));
        }
    }
    bounds = bounds.Intersect(clip);
    if (!bounds.Empty()) {
        items_.push_back({&node, toWindow, alpha, rect, clip, bounds});
        damage_.Add(&node, bounds, opaque.Intersect(clip), dirty);
    }

    PixelRect childClip = clip;
    if (auto* mask = node.GetComponent<RectMask>(); mask && mask->Enabled()) {
        PixelRect masked = LocalBounds(rect, toWindow);
        childClip =
            clip.Intersect({std::floor(masked.x0), std::floor(masked.y0), std::ceil(masked.x1), std::ceil(masked.y1)});
        if (childClip.Empty()) return;
    }
    for (auto& child : node.Children()) Collect(*child, toWindow, alpha, childClip, subtreeDirty);
}

PixelRect NodeRenderer::OpaqueBounds(const Image& image, Rect rect, const Affine& toWindow, float alpha) {
    PixelRect none{0, 0, 0, 0};
    // Only a picture drawn without transparency, neither turned nor mirrored, covers a window rectangle.
    if (!((PackColor(image.color, alpha) >> 24) == 255u) || image.preserveAspect) return none;
    if (std::fabs(toWindow.b) > 1e-6f || std::fabs(toWindow.c) > 1e-6f || !(toWindow.a > 0) || !(toWindow.d < 0))
        return none;
    if (image.type == ImageType::Filled && !(image.fillAmount >= 1.f)) return none;
    float insetX = 0, insetY = 0;  // in the node's units
    SpritePtr sprite = image.sprite;
    bool sliced = image.type == ImageType::Sliced;
    if (!sprite && image.cornerRadius > 0) {
        sprite = ShapeArt::RoundedRect(
            std::min({image.cornerRadius, std::fabs(rect.width) / 2, std::fabs(rect.height) / 2}));
        sliced = image.type != ImageType::Filled;
    }
    if (sprite) {
        // How far in from its edges the picture is solid, known once its texture is made.
        std::optional<int> inset = textures_->OpaqueInset(sprite);
        if (!inset) return none;
        const float* border = sprite->border;
        bool hasBorder = border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0;
        if (sliced && hasBorder) {
            // The borders keep their size (or shrink), so the solid middle starts no further in than in the picture.
            if (static_cast<float>(*inset) > std::min({border[0], border[1], border[2], border[3]})) return none;
            insetX = insetY = static_cast<float>(*inset + 1);
        } else {
            // Stretched: one picture pixel more for the sampling at the edge.
            insetX = static_cast<float>(*inset + 1) * std::fabs(rect.width) / static_cast<float>(sprite->width);
            insetY = static_cast<float>(*inset + 1) * std::fabs(rect.height) / static_cast<float>(sprite->height);
        }
    }
    if (!(2 * insetX < std::fabs(rect.width)) || !(2 * insetY < std::fabs(rect.height))) return none;
    Rect inner{std::min(rect.x, rect.x + rect.width) + insetX, std::min(rect.y, rect.y + rect.height) + insetY,
               std::fabs(rect.width) - 2 * insetX, std::fabs(rect.height) - 2 * insetY};
    PixelRect window = LocalBounds(inner, toWindow);
    // Whole pixels inside it, with one to spare for a filtered edge.
    return {std::ceil(window.x0) + 1, std::ceil(window.y0) + 1, std::floor(window.x1) - 1, std::floor(window.y1) - 1};
}

void NodeRenderer::DrawItem(const Item& item, const PixelRect& clip) {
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
        const float kept[4] = {l, b, r, t};
        if (software_ && DrawSlicedUpright(sprite, {x0, y0, x1 - x0, y1 - y0}, kept, toWindow, image.color, alpha))
            return;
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
    if (!texture && FillUpright({x0, y0, x1 - x0, y1 - y0}, toWindow, color)) return;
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

bool NodeRenderer::FillUpright(Rect rect, const Affine& toWindow, uint32_t packed) {
    // A plain colour box that is neither turned nor mirrored is a fill: the software renderer fills at memory speed
    // where its untextured triangles go pixel by pixel (a full-screen background cost milliseconds).
    if (std::fabs(toWindow.b) > 1e-6f || std::fabs(toWindow.c) > 1e-6f || !(toWindow.a > 0) || !(toWindow.d < 0))
        return false;
    Vec2 topLeft = toWindow.Apply({rect.x, rect.y + rect.height});
    Vec2 bottomRight = toWindow.Apply({rect.x + rect.width, rect.y});
    if (!std::isfinite(topLeft.x) || !std::isfinite(topLeft.y) || !std::isfinite(bottomRight.x) ||
        !std::isfinite(bottomRight.y))
        return false;
    static constexpr float kFar = 1 << 24;  // beyond any window; keeps the rounding inside int
    auto pixel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, -kFar, kFar))); };
    int left = pixel(topLeft.x), top = pixel(topLeft.y);
    SDL_Rect dst{left, top, pixel(bottomRight.x) - left, pixel(bottomRight.y) - top};
    if (dst.w <= 0 || dst.h <= 0) return true;  // covers no pixel
    const Uint8 a = static_cast<Uint8>(packed >> 24);
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF, a);
    SDL_RenderFillRect(renderer_, &dst);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ++stats_.triangles;
    return true;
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
    SDL_Texture* texture = dst.w == sprite->width && dst.h == sprite->height
                               ? textures_->Get(sprite)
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

bool NodeRenderer::DrawSlicedUpright(const SpritePtr& sprite, Rect rect, const float border[4], const Affine& toWindow,
                                     Color color, float alpha) {
    // Upright, the same scale both ways, and borders at their own size (not shrunk into a small rectangle).
    const float scale = toWindow.a;
    if (std::fabs(toWindow.b) > 1e-6f || std::fabs(toWindow.c) > 1e-6f || !(scale > 0) ||
        !(std::fabs(-toWindow.d - scale) <= 1e-4f * scale) || !(rect.width > 0) || !(rect.height > 0))
        return false;
    for (int k = 0; k < 4; ++k)
        if (border[k] != sprite->border[k]) return false;
    const uint32_t packed = PackColor(color, alpha);
    // The colour goes into the copy itself (drawn then without modulation, SDL's fast path), except while a group
    // fades it: every step of a fade would be a copy of its own.
    const uint32_t tint = alpha >= 1.f && packed != 0xFFFFFFFFu ? packed : 0u;
    const TextureCache::Slices* slices = textures_->GetSliced(sprite, scale, tint);
    if (!slices) return false;
    const uint32_t mod = slices->tinted ? 0xFFFFFFFFu : packed;
    // Window pixel edges, left to right and top to bottom (the node's y runs up): the outer ones rounded, the
    // borders exactly as wide as in the picture drawn at this scale, so that corners and edges are copied 1:1.
    Vec2 topLeft = toWindow.Apply({rect.x, rect.y + rect.height});
    Vec2 bottomRight = toWindow.Apply({rect.x + rect.width, rect.y});
    const int* b = slices->border;
    int xs[4] = {static_cast<int>(std::lround(topLeft.x)), 0, 0, static_cast<int>(std::lround(bottomRight.x))};
    int ys[4] = {static_cast<int>(std::lround(topLeft.y)), 0, 0, static_cast<int>(std::lround(bottomRight.y))};
    xs[1] = xs[0] + b[0], xs[2] = xs[3] - b[2], ys[1] = ys[0] + b[3], ys[2] = ys[3] - b[1];
    if (xs[2] < xs[1] || ys[2] < ys[1]) return false;
    int us[4] = {0, b[0], slices->width - b[2], slices->width};
    int vs[4] = {0, b[3], slices->height - b[1], slices->height};
    const float tw = static_cast<float>(slices->width), th = static_cast<float>(slices->height);
    SDL_Texture* texture = slices->texture;
    SDL_SetTextureColorMod(texture, mod & 0xFF, (mod >> 8) & 0xFF, (mod >> 16) & 0xFF);
    SDL_SetTextureAlphaMod(texture, (mod >> 24) & 0xFF);
    // The part of `dst` inside the clip, in whole pixels; empty when none.
    auto clipped = [&](SDL_Rect dst) {
        const int x0 = std::max(dst.x, static_cast<int>(std::ceil(currentClip_.x0)));
        const int y0 = std::max(dst.y, static_cast<int>(std::ceil(currentClip_.y0)));
        const int x1 = std::min(dst.x + dst.w, static_cast<int>(std::floor(currentClip_.x1)));
        const int y1 = std::min(dst.y + dst.h, static_cast<int>(std::floor(currentClip_.y1)));
        return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    };
    // `src` repeated 1:1 over `dst` (which it tiles along the axes where it is shorter), the copies outside the clip
    // left out.
    auto tile = [&](SDL_Rect src, SDL_Rect dst) {
        const SDL_Rect visible = clipped(dst);
        if (visible.w <= 0 || visible.h <= 0) return;
        const int firstX = dst.x + (visible.x - dst.x) / src.w * src.w;
        const int firstY = dst.y + (visible.y - dst.y) / src.h * src.h;
        for (int y = firstY; y < visible.y + visible.h; y += src.h) {
            for (int x = firstX; x < visible.x + visible.w; x += src.w) {
                SDL_Rect piece{x, y, std::min(src.w, dst.x + dst.w - x), std::min(src.h, dst.y + dst.h - y)};
                SDL_Rect from{src.x, src.y, piece.w, piece.h};
                SDL_RenderCopy(renderer_, texture, &from, &piece);
                ++stats_.triangles;
            }
        }
    };
    // Each cell is drawn so that a part of it drawn again inside a damaged rectangle gets exactly the pixels the
    // whole draws: corners copied 1:1; edges and middle of one colour along their length laid as 1:1 copies (or
    // stretched, cut here rather than by SDL, when their band is too short to lay); a solid middle filled; textured
    // triangles, drawn pixel by pixel, for the rest.
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            SDL_Rect dst{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            SDL_Rect src{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
            if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) continue;
            const bool sameW = dst.w == src.w, sameH = dst.h == src.h;
            const bool middle = i == 1 && j == 1, edge = (i == 1) != (j == 1);
            const bool layable = std::min(src.w, src.h) >= 16 || (edge && (i == 1 ? src.w : src.h) >= 16);
            if (middle && slices->facts.middle) {
                const uint32_t m = *slices->facts.middle;
                auto channel = [&](int shift) {
                    return static_cast<Uint8>(((m >> shift) & 0xFF) * ((mod >> shift) & 0xFF) / 255);
                };
                const Uint8 a = channel(24);
                if (a == 255 || !layable) {
                    // A fill is many times cheaper than stretching; a solid one overwrites instead of blending.
                    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                    SDL_SetRenderDrawColor(renderer_, channel(0), channel(8), channel(16), a);
                    SDL_RenderFillRect(renderer_, &dst);
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                } else {
                    tile(src, dst);  // a see-through middle blends faster as copies than as a fill
                }
                continue;
            }
            if (sameW && sameH) {
                SDL_RenderCopy(renderer_, texture, &src, &dst);
                ++stats_.triangles;
                continue;
            }
            const bool along = edge && slices->facts.edgesUniform && (i == 1 ? sameH : sameW);
            if (along && layable) {
                tile(src, dst);
                continue;
            }
            if (along) {
                // SDL cuts a stretched copy at the clip by resampling a source rectangle of its own, which may reach
                // a row past the edge; cut here instead, taking one row (or column) of the edge along its length.
                const SDL_Rect visible = clipped(dst);
                if (visible.w <= 0 || visible.h <= 0) continue;
                SDL_Rect from = i == 1 ? SDL_Rect{src.x, src.y + (visible.y - dst.y), 1, visible.h}
                                       : SDL_Rect{src.x + (visible.x - dst.x), src.y, visible.w, 1};
                SDL_RenderCopy(renderer_, texture, &from, &visible);
                ++stats_.triangles;
                continue;
            }
            const Affine identity;
            const float x0 = static_cast<float>(dst.x), y0 = static_cast<float>(dst.y);
            const float x1 = x0 + static_cast<float>(dst.w), y1 = y0 + static_cast<float>(dst.h);
            const float u0 = static_cast<float>(src.x) / tw, u1 = static_cast<float>(src.x + src.w) / tw;
            const float v0 = static_cast<float>(src.y) / th, v1 = static_cast<float>(src.y + src.h) / th;
            AddVertex(identity, {x0, y0}, {u0, v0}, mod);
            AddVertex(identity, {x1, y0}, {u1, v0}, mod);
            AddVertex(identity, {x1, y1}, {u1, v1}, mod);
            AddVertex(identity, {x0, y1}, {u0, v1}, mod);
            AddQuadIndices(0);
            Submit(texture);
        }
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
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
    if (std::fabs(toWindow.b) < 1e-6f && std::fabs(toWindow.c) < 1e-6f && toWindow.a > 0 && toWindow.d < 0) {
        // Upright text is copied as a rectangle: the software renderer's textured triangles dropped some labels
        // whole (right-aligned amounts in the 388 x 691 window), and a copy is the cheaper path anyway.
        Vec2 topLeft = toWindow.Apply(corners[0]), bottomRight = toWindow.Apply(corners[2]);
        SDL_FRect dst{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
        SDL_SetTextureColorMod(place->text->texture, color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
        SDL_SetTextureAlphaMod(place->text->texture, (color >> 24) & 0xFF);
        SDL_RenderCopyF(renderer_, place->text->texture, nullptr, &dst);
    } else {
        for (Vec2 p : corners) AddVertex(toWindow, p, UvOf(quad, p), color);
        AddQuadIndices(0);
        Submit(place->text->texture);
    }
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
