/*
 * Computes window rectangles in whole pixels and keeps the last ones in a text file. Fit and Turn
 * build a rectangle around a centre and hand it to KeepInside, which has the last word on size and
 * position. Restore returns a remembered rectangle unchanged or falls back to Fit. Rectangles
 * describe the window without its title bar, so borderTop is held free above them.
 */
#include "platform/render/WindowPlacement.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/store/AtomicFile.h"

namespace zt {
namespace {

// The canvas' shape: 9 by 16.
constexpr float kShort = 9, kLong = 16;

// The title bar sits above r.y: with usable.y 0 and borderTop 30, r.y 30 passes and 29 fails.
bool Inside(const WindowRect& r, const WindowRect& usable, int borderTop) {
    return r.w > 0 && r.h > 0 && r.x >= usable.x && r.y - borderTop >= usable.y && r.x + r.w <= usable.x + usable.w &&
           r.y + r.h <= usable.y + usable.h;
}

// The largest window of the canvas' shape no larger than `w` by `h`.
WindowRect Shaped(float w, float h, bool portrait) {
    float ratio = portrait ? kShort / kLong : kLong / kShort;  // width / height
    // The tighter side decides: portrait in 1000 by 900 gives min(1000, 506.25), so the result is
    // 506 by 900.
    float width = std::min(w, h * ratio);
    float height = width / ratio;
    return {0, 0, std::max(1, static_cast<int>(std::floor(width))), std::max(1, static_cast<int>(std::floor(height)))};
}

WindowRect Centred(WindowRect r, float cx, float cy) {
    r.x = static_cast<int>(std::lround(cx - r.w / 2.f));
    r.y = static_cast<int>(std::lround(cy - r.h / 2.f));
    return r;
}

}  // namespace

WindowRect WindowPlacement::Fit(const WindowRect& usable, bool portrait, int borderTop) {
    float roomW = static_cast<float>(usable.w), roomH = static_cast<float>(usable.h - std::max(0, borderTop));
    WindowRect r = Shaped(roomW * kShareOfScreen, roomH * kShareOfScreen, portrait);
    // A tiny screen still gets a usable window, at the cost of running past its edge.
    int shortSide = std::min(r.w, r.h);
    if (shortSide < kSmallestShort) {
        float grow = static_cast<float>(kSmallestShort) / shortSide;
        r.w = static_cast<int>(r.w * grow);
        r.h = static_cast<int>(r.h * grow);
    }
    return KeepInside(Centred(r, usable.x + usable.w / 2.f, usable.y + borderTop + roomH / 2.f), usable, borderTop);
}

WindowRect WindowPlacement::Restore(const WindowRect& usable, bool portrait,
                                    const std::optional<WindowRect>& remembered, int borderTop) {
    // The last test refuses a place of the other orientation; a square counts as landscape.
    if (remembered && Inside(*remembered, usable, borderTop) &&
        std::min(remembered->w, remembered->h) >= kSmallestShort && (remembered->w < remembered->h) == portrait)
        return *remembered;
    return Fit(usable, portrait, borderTop);
}

WindowRect WindowPlacement::Turn(const WindowRect& current, const WindowRect& usable, int borderTop) {
    float cx = current.x + current.w / 2.f, cy = current.y + current.h / 2.f;
    WindowRect turned{0, 0, current.h, current.w};
    return KeepInside(Centred(turned, cx, cy), usable, borderTop);
}

WindowRect WindowPlacement::KeepInside(WindowRect r, const WindowRect& usable, int borderTop) {
    int roomH = usable.h - std::max(0, borderTop);
    if (r.w > usable.w || r.h > roomH) {
        bool portrait = r.w < r.h;
        float cx = r.x + r.w / 2.f, cy = r.y + r.h / 2.f;
        WindowRect shaped =
            Shaped(static_cast<float>(std::min(r.w, usable.w)), static_cast<float>(std::min(r.h, roomH)), portrait);
        // A shrink that would push the short side below kSmallestShort is skipped, and the window
        // overruns instead. For example, 300 by 533 in a room 400 high would become 225 by 400, so
        // it stays 300 by 533. A window already below the minimum is shrunk anyway.
        if (std::min(shaped.w, shaped.h) >= kSmallestShort || std::min(r.w, r.h) < kSmallestShort)
            r = Centred(shaped, cx, cy);
    }
    int top = usable.y + std::max(0, borderTop);
    // std::clamp needs its low bound no greater than its high one. The inner max ensures that for
    // an oversized window, which is then pinned to the left and top, keeping its title bar in
    // view.
    r.x = std::clamp(r.x, usable.x, std::max(usable.x, usable.x + usable.w - r.w));
    r.y = std::clamp(r.y, top, std::max(top, usable.y + usable.h - r.h));
    return r;
}

RememberedPlaces WindowPlacement::Load(const std::filesystem::path& file) {
    RememberedPlaces places;
    AtomicFile::ReadResult read = AtomicFile::Read(file);
    // A missing, unreadable or oversized file simply means nothing is remembered.
    if (read.status != AtomicFile::ReadStatus::Ok || read.bytes.size() > 4096) return places;
    std::istringstream lines(read.bytes);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string which;
        WindowRect r;
        if (!(words >> which >> r.x >> r.y >> r.w >> r.h)) continue;
        if (r.w <= 0 || r.h <= 0 || r.w > 100000 || r.h > 100000 || std::abs(r.x) > 100000 || std::abs(r.y) > 100000)
            continue;
        // A later line for the same orientation replaces an earlier one, and other words are
        // ignored.
        if (which == "portrait") places.portrait = r;
        if (which == "landscape") places.landscape = r;
    }
    return places;
}

bool WindowPlacement::Save(const std::filesystem::path& file, const RememberedPlaces& places) {
    std::ostringstream out;
    // An orientation without a place gets no line, so Load leaves it empty again.
    auto write = [&out](const char* which, const std::optional<WindowRect>& r) {
        if (r) out << which << ' ' << r->x << ' ' << r->y << ' ' << r->w << ' ' << r->h << '\n';
    };
    write("portrait", places.portrait);
    write("landscape", places.landscape);
    return AtomicFile::Write(file, out.str(), 0600, AtomicFile::Replace::Yes);
}

}  // namespace zt
