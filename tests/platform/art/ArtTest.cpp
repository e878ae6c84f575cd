/*
 * Checks the code-drawn art by reading its pixels instead of comparing it with stored pictures.
 * Icons and avatars are judged by how much of their square they cover, by their corner or colour
 * values and by a set of pixel buffers that exposes duplicates. Repeated requests must return the
 * same sprite pointer, which shows that drawn icons and shapes are shared. The canvas under them
 * is tested for soft edges.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/art/AvatarArt.h"
#include "platform/art/IconArt.h"
#include "platform/art/PixelCanvas.h"
#include "platform/art/ShapeArt.h"

namespace zt {
namespace {

// Counts pixels with alpha of 129 or more, so the faint outer part of a soft edge adds nothing.
int Coverage(const Sprite& s) {
    int opaque = 0;
    for (uint32_t p : s.Pixels()) opaque += (p >> 24) > 128;
    return opaque;
}

TEST(Art, IconsAreDistinctTintableAndShared) {
    std::set<std::vector<uint32_t>> seen;
    for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
        auto icon = static_cast<Icon>(i);
        SCOPED_TRACE(std::string(IconArt::Name(icon)));
        auto sprite = IconArt::Get(icon, 64);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->width, 64);
        EXPECT_EQ(sprite->Pixels().size(), 64u * 64u);
        int covered = Coverage(*sprite);
        // With 4096 pixels in the square, the count must lie between 205 and 3685.
        EXPECT_GT(covered, 64 * 64 / 20) << "visible";
        EXPECT_LT(covered, 64 * 64 * 9 / 10) << "a shape, not a square";
        for (uint32_t p : sprite->pixels) {
            if ((p >> 24) > 0) {
                ASSERT_EQ(p & 0xFFFFFF, 0xFFFFFFu) << "white, so an Image colour tints it";
            }
        }
        EXPECT_TRUE(seen.insert(sprite->pixels).second) << "distinct";
        EXPECT_EQ(IconArt::Get(icon, 64), sprite) << "drawn once";
    }
    EXPECT_EQ(IconArt::Get(Icon::Count), nullptr);
}

TEST(Art, AvatarCatalogueHasDistinctRoundPicturesAndBackdrops) {
    const auto& pictures = AvatarArt::Pictures();
    ASSERT_GE(pictures.size(), 12u);
    std::set<std::vector<uint32_t>> seen;
    for (auto& p : pictures) {
        EXPECT_EQ(p->width, AvatarArt::kPictureSize);
        EXPECT_TRUE(seen.insert(p->Pixels()).second);
        EXPECT_GT(Coverage(*p), p->width * p->height / 4);
        EXPECT_EQ(p->pixels[0] >> 24, 0u) << "corners are cut to the circle";
    }
    // One past the end and -1 both give the first picture, so an index out of range still yields
    // an avatar.
    EXPECT_EQ(AvatarArt::Picture(static_cast<int>(pictures.size())), pictures[0]);
    EXPECT_EQ(AvatarArt::Picture(-1), pictures[0]);
    const auto& colors = AvatarArt::BackdropColors();
    EXPECT_GE(colors.size(), 8u);
    std::set<std::tuple<float, float, float>> distinct;
    for (auto& c : colors) distinct.insert({c.r, c.g, c.b});
    EXPECT_EQ(distinct.size(), colors.size());
}

TEST(Art, ShapesCarryTheirNineSliceBorders) {
    auto rounded = ShapeArt::RoundedRect(24);
    // The border is one pixel more than the 24 asked for, which leaves the whole curve outside the
    // stretched middle.
    EXPECT_EQ(rounded->border[0], 25);
    EXPECT_EQ(rounded->border[3], 25);
    EXPECT_EQ(rounded->pixels[0] >> 24, 0u) << "corner cut";
    EXPECT_EQ(rounded->pixels[rounded->width * (rounded->height / 2) + rounded->width / 2] >> 24, 255u);
    EXPECT_EQ(ShapeArt::RoundedRect(24), rounded);
    auto ring = ShapeArt::Ring(100, 0.2f);
    EXPECT_EQ(ring->pixels[50 * 100 + 50] >> 24, 0u) << "hollow";
    // Row 50, column 95 lies near the outer rim, while column 50 above is the centre of the hole.
    EXPECT_EQ(ring->pixels[50 * 100 + 95] >> 24, 255u);
}

TEST(PixelCanvas, EdgesAreAntiAliased) {
    PixelCanvas canvas(20, 20);
    canvas.FillCircle({10, 10}, 6.3f, Color::White());
    EXPECT_FLOAT_EQ(canvas.PixelAt(10, 10).a, 1.f);
    EXPECT_FLOAT_EQ(canvas.PixelAt(0, 0).a, 0.f);
    // The pixel spans x 16 to 17 and the circle ends at 16.3, so a little under 0.3 of it is
    // covered.
    float edge = canvas.PixelAt(16, 10).a;  // the edge passes through this pixel (centre 6.5 from the middle)
    EXPECT_GT(edge, 0.2f);
    EXPECT_LT(edge, 0.8f);
}

}  // namespace
}  // namespace zt
