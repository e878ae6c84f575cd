// Where the window stands: fitted to the usable area of screens people have, turned within it, and a remembered
// place taken back only while it fits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/WindowPlacement.h"
#include "support/TempFolder.h"

namespace zt {
namespace {

bool Inside(const WindowRect& r, const WindowRect& a, int top = 0) {
    return r.x >= a.x && r.y - top >= a.y && r.x + r.w <= a.x + a.w && r.y + r.h <= a.y + a.h;
}

TEST(WindowPlacement, ANewWindowFitsTheUsableAreaOfCommonScreensInItsShape) {
    struct Case {
        const char* screen;
        WindowRect usable;
        int borderTop;
    };
    const Case cases[] = {
        {"1366x768 laptop with a 28 px panel", {0, 28, 1366, 740}, 30}, {"1280x800", {0, 0, 1280, 800}, 0},
        {"1920x1080 with a bottom panel", {0, 0, 1920, 1032}, 37},      {"2560x1440", {0, 0, 2560, 1440}, 0},
        {"a second monitor to the right", {1920, 0, 1280, 1024}, 24},   {"1024x600 netbook", {0, 0, 1024, 600}, 0},
    };
    for (const Case& c : cases) {
        for (bool portrait : {true, false}) {
            WindowRect r = WindowPlacement::Fit(c.usable, portrait, c.borderTop);
            SCOPED_TRACE(std::string(c.screen) + (portrait ? " portrait" : " landscape"));
            EXPECT_TRUE(Inside(r, c.usable, c.borderTop)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
            EXPECT_EQ(portrait, r.w < r.h);
            EXPECT_NEAR(static_cast<double>(std::min(r.w, r.h)) / std::max(r.w, r.h), 9.0 / 16, 0.01);
            // Centred across, and it uses most of the room along the tighter side.
            EXPECT_LE(std::abs((r.x - c.usable.x) - (c.usable.x + c.usable.w - r.x - r.w)), 2);
            bool heightBound = portrait || r.w * 9 / 16 >= (c.usable.h - c.borderTop) * 0.85;
            if (heightBound) {
                EXPECT_GE(r.h, (c.usable.h - c.borderTop) * 0.85);
            }
        }
    }
    // The laptop that placed the fixed 540x960 window at y = -96 now gets one that ends above the bottom edge.
    WindowRect laptop = WindowPlacement::Fit({0, 28, 1366, 740}, true, 30);
    EXPECT_GE(laptop.y, 28 + 30);
    EXPECT_LE(laptop.y + laptop.h, 768);
}

TEST(WindowPlacement, TurningToLandscapeStaysOnTheScreen) {
    WindowRect usable{0, 0, 1280, 800};
    WindowRect portrait = WindowPlacement::Fit(usable, true);
    WindowRect landscape = WindowPlacement::Turn(portrait, usable);
    EXPECT_TRUE(Inside(landscape, usable))
        << landscape.x << "," << landscape.y << " " << landscape.w << "x" << landscape.h;
    EXPECT_GT(landscape.w, landscape.h);
    // A window near the right edge turns inside the edge, not 50 px past it.
    WindowRect nearEdge{1280 - portrait.w, 0, portrait.w, portrait.h};
    WindowRect turned = WindowPlacement::Turn(nearEdge, usable);
    EXPECT_LE(turned.x + turned.w, 1280);
    EXPECT_TRUE(Inside(turned, usable));
    // Turning back gives a portrait window inside again.
    EXPECT_TRUE(Inside(WindowPlacement::Turn(turned, usable), usable));
}

TEST(WindowPlacement, ARememberedPlaceIsTakenBackOnlyWhileItFits) {
    WindowRect big{0, 0, 2560, 1440};
    WindowRect laptop{0, 0, 1366, 768};
    WindowRect onBig{1800, 100, 700, 1244};
    EXPECT_EQ(WindowPlacement::Restore(big, true, onBig), onBig);
    WindowRect back = WindowPlacement::Restore(laptop, true, onBig);
    EXPECT_TRUE(Inside(back, laptop));
    EXPECT_EQ(back, WindowPlacement::Fit(laptop, true));
    // The wrong shape or a tiny window is not taken back.
    EXPECT_EQ(WindowPlacement::Restore(big, true, WindowRect{0, 0, 900, 500}), WindowPlacement::Fit(big, true));
    EXPECT_EQ(WindowPlacement::Restore(big, true, WindowRect{0, 0, 20, 40}), WindowPlacement::Fit(big, true));
}

TEST(WindowPlacement, PlacesSurviveTheFileAndABrokenFileIsIgnored) {
    test::TempFolder folder("zt-window");
    ASSERT_FALSE(folder.Path().empty());
    std::filesystem::path file = folder / "window-place";
    RememberedPlaces places;
    places.portrait = WindowRect{10, 20, 540, 960};
    places.landscape = WindowRect{-1200, 30, 1280, 720};
    ASSERT_TRUE(WindowPlacement::Save(file, places));
    RememberedPlaces read = WindowPlacement::Load(file);
    EXPECT_EQ(read.portrait, places.portrait);
    EXPECT_EQ(read.landscape, places.landscape);
    std::ofstream(file) << "portrait 1 2 x 4\nlandscape 0 0 -5 9\nportrait 99999999 0 10 10\n\x01\x02 garbage\n";
    read = WindowPlacement::Load(file);
    EXPECT_FALSE(read.portrait);
    EXPECT_FALSE(read.landscape);
    EXPECT_FALSE(WindowPlacement::Load(folder / "missing").portrait);
}

}  // namespace
}  // namespace zt
