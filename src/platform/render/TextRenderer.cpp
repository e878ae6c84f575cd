/*
 * Lays out, draws and caches the text of labels as SDL textures. Get reduces a request to a string
 * key; on a miss, Build parses the text, has MakeLayout wrap and measure it, repeats that at
 * smaller sizes when shrinking, then draws each script run and merges them all into one picture.
 * The map of entries, the list of recent keys and the byte total describe the same cache and must
 * change together. Get only adds; eviction waits for EndFrame, so pointers handed out during a
 * frame survive later calls of Get.
 */
#include "platform/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/render/FontCache.h"
#include "platform/render/RichText.h"
#include "platform/render/ScriptRuns.h"
#include "platform/render/TextLayout.h"

namespace zt {
namespace {

// Checked in EndFrame only, so within a frame the cache may grow past both bounds.
constexpr size_t kMaxEntries = 400;
constexpr size_t kMaxBytes = 96u << 20;
// Limits both sides of a texture; glyphs reaching past it are clipped by MergeAlpha.
constexpr int kMaxTexture = 4096;
constexpr size_t kMaxTextBytes = 16384;  // a label longer than this is cut (a hostile or broken server text)

enum class HAlign { Left, Center, Right };

// Only the column matters to the picture: TopLeft and BottomLeft labels share one cached texture.
HAlign Horizontal(TextAlign a) {
    switch (a) {
        case TextAlign::TopLeft:
        case TextAlign::Left:
        case TextAlign::BottomLeft:
            return HAlign::Left;
        case TextAlign::TopRight:
        case TextAlign::Right:
        case TextAlign::BottomRight:
            return HAlign::Right;
        default:
            return HAlign::Center;
    }
}

// All sizes are in pixels. A lineSkip of 0 means that no regular face was found, and Build then
// draws nothing.
struct Layout {
    std::vector<LaidOutLine> lines;
    int pixelSize = 0;
    int lineSkip = 0;
    int ascent = 0;  // of the tallest face on the lines: every run's baseline sits this far below its line's top
    float width = 0;
};

Layout MakeLayout(FontCache& fonts, const std::vector<TextLine>& parsed, int pixelSize, float wrapWidth) {
    Layout layout;
    layout.pixelSize = pixelSize;
    TTF_Font* regular = fonts.Get(pixelSize, false);
    if (!regular) return layout;
    layout.lineSkip = TTF_FontLineSkip(regular);
    layout.ascent = TTF_FontAscent(regular);
    // SDL_ttf gives the descent as a negative number; it is turned positive here so that it can be
    // added to the ascent.
    int descent = -TTF_FontDescent(regular);
    auto measure = [&](std::string_view text, bool bold) -> float {
        return text.empty() ? 0.f : static_cast<float>(fonts.Measure(text, pixelSize, bold));
    };
    layout.lines = TextLayout::Wrap(parsed, wrapWidth, measure);
    // A face of another script may stand taller than DejaVu (the Indian scripts' marks above the headline): the
    // lines make room for it.
    bool taller = false;
    for (auto& line : layout.lines) {
        layout.width = std::max(layout.width, line.width);
        for (const TextRun& run : line.runs)
            for (const ScriptRun& part : ScriptRuns::Split(run.text)) {
                if (part.script == Script::Latin) continue;
                TTF_Font* font = fonts.Get(pixelSize, run.bold, part.script);
                if (!font) continue;
                layout.ascent = std::max(layout.ascent, TTF_FontAscent(font));
                descent = std::max(descent, -TTF_FontDescent(font));
                taller = true;
            }
    }
    // With an ascent of 30, a descent of 10 and a regular skip of 36, lines move 40 apart. Without
    // a face of another script, the regular face's own spacing stays.
    if (taller) layout.lineSkip = std::max(layout.lineSkip, layout.ascent + descent);
    return layout;
}

// Copies the glyph coverage of `src` (white text) into `dst` at (x, y), keeping the larger alpha where they meet.
void MergeAlpha(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
    // A known 32-bit format puts alpha in the top byte, which the shifts below rely on. Rows are
    // stepped by pitch, since a surface may pad them.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) return;
    SDL_LockSurface(converted);
    SDL_LockSurface(dst);
    for (int row = 0; row < converted->h; ++row) {
        int dy = y + row;
        if (dy < 0 || dy >= dst->h) continue;
        auto* from =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(converted->pixels) + row * converted->pitch);
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + dy * dst->pitch);
        for (int col = 0; col < converted->w; ++col) {
            int dx = x + col;
            if (dx < 0 || dx >= dst->w) continue;
            uint32_t a = from[col] >> 24;
            uint32_t have = to[dx] >> 24;
            // The colour stays white whatever the alpha, so the tint applied at drawing gives the
            // exact label colour. Alpha 0x80 meeting 0x40 leaves 0x80, in either order.
            if (a > have) to[dx] = (a << 24) | 0x00FFFFFFu;
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, FontCache& fonts) : renderer_(renderer), fonts_(fonts) {}

// The textures belong to the SDL renderer, so this must run while that renderer still exists.
TextRenderer::~TextRenderer() {
    for (auto& [key, entry] : entries_)
        if (entry.text.texture) SDL_DestroyTexture(entry.text.texture);
}

const TextTexture* TextRenderer::Get(const Label& label, Vec2 rectSize, float pixelScale) {
    // Written as a negated comparison so that a NaN scale is refused too.
    if (label.text.empty() || !fonts_.Available() || !(pixelScale > 0) || !std::isfinite(label.fontSize) ||
        !std::isfinite(rectSize.x) || !std::isfinite(rectSize.y))
        return nullptr;
    // Rectangles far larger than any screen are treated as unbounded.
    rectSize = {std::min(rectSize.x, 1e5f), std::min(rectSize.y, 1e5f)};
    // A font size of 24 at scale 1.5 gives 36 pixels. Build computes the same value again, so the
    // two must stay alike or the key would describe another picture.
    int pixelSize = std::clamp(static_cast<int>(std::lround(label.fontSize * pixelScale)), 4, 512);
    // In these three values 0 means "does not apply"; the minimum of 1 keeps a tiny rectangle from
    // being taken for that.
    int wrapWidth = label.wrap ? std::max(1, static_cast<int>(rectSize.x * pixelScale)) : 0;
    int fitHeight = label.autoShrink ? std::max(1, static_cast<int>(rectSize.y * pixelScale)) : 0;
    int fitWidth = label.autoShrink && !label.wrap ? std::max(1, static_cast<int>(rectSize.x * pixelScale)) : 0;
    // Whatever Build reads from the label must show up here, or two different labels would share a
    // picture. The text comes last, so a '|' inside it cannot be mistaken for a separator. Plain
    // regular "Hello", centred, at 36 pixels and wrapped at 300, gives "36|rp|300|0|0|1|Hello".
    std::string key = std::to_string(pixelSize) + '|' + (label.bold ? 'b' : 'r') + (label.richText ? 'm' : 'p') + '|' +
                      std::to_string(wrapWidth) + '|' + std::to_string(fitHeight) + '|' + std::to_string(fitWidth) +
                      '|' + std::to_string(static_cast<int>(Horizontal(label.alignment))) + '|' + label.text;
    if (auto it = entries_.find(key); it != entries_.end()) {
        // Splicing moves the list node itself, so the iterator kept in the entry stays valid.
        recent_.splice(recent_.begin(), recent_, it->second.recent);
        return it->second.text.texture ? &it->second.text : nullptr;
    }
    TextTexture text = Build(label, rectSize, pixelScale);
    // The list comes first because the entry stores an iterator to its new front.
    recent_.push_front(key);
    // Four bytes per pixel: 300 by 40 counts 48000. A build that yields no texture is cached as
    // well, at 0 bytes, so it is not tried again on each request.
    Entry entry{text, static_cast<size_t>(text.width) * text.height * 4, recent_.begin()};
    bytes_ += entry.bytes;
    auto [it, inserted] = entries_.emplace(std::move(key), entry);
    return it->second.text.texture ? &it->second.text : nullptr;
}

float TextRenderer::PrefixFraction(const Label& label, size_t characters, float pixelScale) {
    std::string_view text = label.text;
    if (text.size() > kMaxTextBytes) text = text.substr(0, kMaxTextBytes);
    size_t cut = Utf8Offset(text, characters);
    // Tested before the zero case, so empty text gives 1.
    if (cut >= text.size()) return 1;
    if (cut == 0) return 0;
    int pixelSize = std::clamp(static_cast<int>(std::lround(label.fontSize * pixelScale)), 4, 512);
    if (!fonts_.Get(pixelSize, label.bold)) return 1;
    auto width = [&](std::string_view part) { return static_cast<float>(fonts_.Measure(part, pixelSize, label.bold)); };
    float full = width(text);
    // Both widths are measured at the unshrunk size, since only their ratio is returned: 30 of 120
    // pixels gives 0.25.
    return full > 0 ? std::clamp(width(text.substr(0, cut)) / full, 0.f, 1.f) : 1;
}

TextTexture TextRenderer::Build(const Label& label, Vec2 rectSize, float pixelScale) {
    std::string_view source = label.text;
    if (source.size() > kMaxTextBytes) source = source.substr(0, kMaxTextBytes);
    auto parsed = RichText::Parse(source, label.bold, label.richText);
    int pixelSize = std::clamp(static_cast<int>(std::lround(label.fontSize * pixelScale)), 4, 512);
    float wrapWidth = label.wrap ? rectSize.x * pixelScale : 0;
    Layout layout = MakeLayout(fonts_, parsed, pixelSize, wrapWidth);
    if (label.autoShrink) {
        // Shrink in small steps, down to half the size, until the text fits the rectangle.
        float maxHeight = rectSize.y * pixelScale, maxWidth = rectSize.x * pixelScale;
        int smallest = std::max(4, pixelSize / 2);
        auto fits = [&](const Layout& l) {
            return l.lineSkip * static_cast<float>(l.lines.size()) <= maxHeight + 0.5f && l.width <= maxWidth + 0.5f;
        };
        // Each step lays the text out anew, since wrapping changes with the size. From 40 the
        // sizes run 37, 34, 31, 28, 26, 24, 22, 20; at the smallest the loop ends even if the text
        // still does not fit.
        while (!fits(layout) && layout.pixelSize > smallest) {
            int next = std::max(smallest, static_cast<int>(layout.pixelSize * 0.93f));
            if (next == layout.pixelSize) --next;
            layout = MakeLayout(fonts_, parsed, next, wrapWidth);
        }
    }
    if (layout.lines.empty() || layout.lineSkip <= 0) return {};
    // Render the runs first: a run's picture may be a little wider than its measured advance (overhangs), so the
    // texture takes the widths actually drawn.
    const SDL_Color white{255, 255, 255, 255};
    // A plain pointer without ownership: from here to the freeing loop below there must be no
    // early return.
    struct Piece {
        SDL_Surface* glyphs = nullptr;
        int drop = 0;  // pixels from the line's top to the piece's top, so that every baseline meets
    };
    struct RenderedLine {
        std::vector<Piece> runs;
        int width = 0;
    };
    std::vector<RenderedLine> rendered;
    int widest = 0;
    for (const LaidOutLine& line : layout.lines) {
        RenderedLine out;
        for (const TextRun& run : line.runs) {
            for (const ScriptRun& part : ScriptRuns::Split(run.text)) {
                TTF_Font* font = fonts_.Get(layout.pixelSize, run.bold, part.script);
                if (!font || part.length == 0) continue;
                std::string text = run.text.substr(part.offset, part.length);
                if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, text.c_str(), white)) {
                    // With a line ascent of 30, a face whose ascent is 24 starts 6 pixels lower.
                    out.runs.push_back({glyphs, layout.ascent - TTF_FontAscent(font)});
                    out.width += glyphs->w;
                }
            }
        }
        widest = std::max(widest, out.width);
        rendered.push_back(std::move(out));
    }
    // The 2 extra pixels leave a margin of one on either side. For a widest line of 100 the
    // texture is 102 wide, and a line of 60 starts at 1, 41 or 21 for left, right or centre.
    int width = std::clamp(widest + 2, 1, kMaxTexture);
    int height = std::clamp(layout.lineSkip * static_cast<int>(layout.lines.size()), 1, kMaxTexture);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    bool drewSomething = false;
    if (surface) {
        // Transparent white rather than black, so that filtering at glyph edges does not mix in a
        // dark fringe.
        SDL_FillRect(surface, nullptr, 0x00FFFFFFu);
        HAlign align = Horizontal(label.alignment);
        int y = 0;
        for (RenderedLine& line : rendered) {
            int x = align == HAlign::Left    ? 1
                    : align == HAlign::Right ? width - 1 - line.width
                                             : (width - line.width) / 2;
            for (const Piece& piece : line.runs) {
                if (y < height) MergeAlpha(surface, piece.glyphs, x, y + piece.drop);
                x += piece.glyphs->w;
                drewSomething = true;
            }
            y += layout.lineSkip;
        }
    }
    // Runs even when the surface could not be created, hence before that check.
    for (RenderedLine& line : rendered)
        for (const Piece& piece : line.runs) SDL_FreeSurface(piece.glyphs);
    if (!surface) return {};
    TextTexture text;
    if (drewSomething) {
        text.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        // The size is set only along with a texture, which keeps the byte count in Get at 0 for a
        // failed one.
        if (text.texture) {
            SDL_SetTextureBlendMode(text.texture, SDL_BLENDMODE_BLEND);
            text.width = width;
            text.height = height;
        }
    }
    SDL_FreeSurface(surface);
    return text;
}

void TextRenderer::EndFrame() {
    while (!recent_.empty() && (entries_.size() > kMaxEntries || bytes_ > kMaxBytes)) {
        // The key is looked up before it leaves the list, as the reference to it ends there.
        auto it = entries_.find(recent_.back());
        recent_.pop_back();
        if (it == entries_.end()) continue;
        if (it->second.text.texture) SDL_DestroyTexture(it->second.text.texture);
        bytes_ -= it->second.bytes;
        entries_.erase(it);
    }
}

}  // namespace zt
