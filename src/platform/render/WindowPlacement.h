#pragma once
// WindowPlacement decides where the client's window stands on the desktop: sized from the usable area of the
// display it opens on (the screen less its panels), keeping the canvas' shape, centred; turned to landscape for a
// landscape scene within that area, around the window's old centre; and a remembered place is taken back only
// when it still fits the screen (a laptop undocked from a large monitor must not open its window off the screen).
// The remembered places are one small text file. Pure functions but the file's reading and writing.
#include <filesystem>
#include <optional>
#include <string>

namespace zt {

struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const WindowRect&) const = default;
};

// Where the window stood last, per orientation.
struct RememberedPlaces {
    std::optional<WindowRect> portrait;
    std::optional<WindowRect> landscape;
};

class WindowPlacement {
  public:
    // Share of the usable area a new window takes along its long side, and the smallest window worth opening.
    static constexpr float kShareOfScreen = 0.9f;
    static constexpr int kSmallestShort = 270;

    // A new window for a canvas of `portrait` shape (9:16 or 16:9) on the usable area `usable`; `borderTop` is
    // the height of the window manager's title bar, which the area must also hold.
    [[nodiscard]] static WindowRect Fit(const WindowRect& usable, bool portrait, int borderTop = 0);
    // `remembered` when it still lies wholly inside `usable` and is large enough, else Fit.
    [[nodiscard]] static WindowRect Restore(const WindowRect& usable, bool portrait,
                                            const std::optional<WindowRect>& remembered, int borderTop = 0);
    // The window `current` turned to the other orientation: its long side becomes the short one, scaled down when
    // the turned window would not fit, centred on the old centre and moved inside `usable`.
    [[nodiscard]] static WindowRect Turn(const WindowRect& current, const WindowRect& usable, int borderTop = 0);
    // Moves and, where needed, shrinks (keeping the shape) `rect` into `usable`.
    [[nodiscard]] static WindowRect KeepInside(WindowRect rect, const WindowRect& usable, int borderTop = 0);

    // The remembered places from `file` (missing or malformed lines are ignored), and written back atomically.
    [[nodiscard]] static RememberedPlaces Load(const std::filesystem::path& file);
    static bool Save(const std::filesystem::path& file, const RememberedPlaces& places);
};

}  // namespace zt
