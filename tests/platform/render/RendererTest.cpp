/*
 * Builds small scenes of nodes, renders them, and checks the result by reading single pixels or by
 * counting dark ones. Start comes first, since it sets up the layer that Box fills; Capture then
 * draws the frame that the pixel reads look at, so a change to a node shows up only after the next
 * Capture. At takes canvas units with y growing upwards, while AtPixel takes window pixels with y
 * growing downwards. The LabelTest cases work in a 540 x 960 window, where two canvas units make
 * one pixel.
 */
#include <gtest/gtest.h>

#include <limits>

#include "RenderFixture.h"
#include "platform/art/ShapeArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/RectMask.h"

namespace zt::test {
namespace {

const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};
const Rgb kBackground{14, 26, 51};  // Theme::Colors::Background

using RendererTest = RenderFixture;

TEST_F(RendererTest, LaterSiblingsDrawOnTopAndInactiveNodesNotAtAll) {
    Start();
    Box(layer, {400, 1000}, {400, 400}, Color(1, 0, 0));
    Box(layer, {600, 1000}, {400, 400}, Color(0, 0, 1));
    Node* hidden = Box(layer, {540, 400}, {200, 200}, Color(1, 1, 1));
    Box(hidden, {100, 100}, {100, 100}, Color(0, 1, 0));  // inside an inactive parent
    // Switching off the parent has to hide the green child as well. The child covers the sampled
    // point (540, 400), so it would show there if only the parent's own box were skipped.
    hidden->SetActive(false);
    Capture();
    EXPECT_TRUE(Near(At({300, 1000}), kRed)) << At({300, 1000});
    EXPECT_TRUE(Near(At({500, 1000}), kBlue)) << At({500, 1000});  // the overlap
    EXPECT_TRUE(Near(At({540, 400}), kBackground)) << At({540, 400});
    EXPECT_TRUE(Near(At({100, 1700}), kBackground));
}

TEST_F(RendererTest, RotationAndMirroringFollowTheNodeTransform) {
    Start();
    Node* bar = Box(layer, {540, 960}, {600, 80}, Color(1, 0, 0));
    // The 600 x 80 bar reaches 300 units up and down once turned. The sample 250 above the centre
    // is outside the flat bar and the one 250 to the right is inside it, so both checks fail if
    // the rotation is ignored.
    bar->localEulerAngles.z = 90;  // now tall
    Node* parent = Box(layer, {540, 400}, {10, 10}, Color::Clear());
    Box(parent, {205, 5}, {100, 100}, Color(0, 0, 1));  // 200 units right of the parent's centre
    parent->localScale = {-1, 1, 1};                    // mirrored: it must appear on the left
    Capture();
    EXPECT_TRUE(Near(At({540, 960 + 250}), kRed)) << At({540, 1210});
    EXPECT_TRUE(Near(At({540 + 250, 960}), kBackground)) << At({790, 960});
    EXPECT_TRUE(Near(At({540 - 200, 400}), kBlue)) << At({340, 400});
    EXPECT_TRUE(Near(At({540 + 200, 400}), kBackground)) << At({740, 400});
}

TEST_F(RendererTest, FilledImagesShowTheirPart) {
    struct Case {
        const char* name;
        FillMethod method;
        float amount;
        bool clockwise;
        Vec2 filled, empty;  // offsets from the centre
    };
    // Radial fills start at the top: a clockwise quarter covers the upper right, an anticlockwise
    // one the upper left, and three clockwise quarters leave just the upper left empty. Horizontal
    // fills grow from the left and vertical ones from the bottom.
    const Case cases[] = {
        {"radial quarter clockwise", FillMethod::Radial360, 0.25f, true, {100, 100}, {-100, 100}},
        {"radial quarter anticlockwise", FillMethod::Radial360, 0.25f, false, {-100, 100}, {100, 100}},
        {"radial three quarters", FillMethod::Radial360, 0.75f, true, {-100, -100}, {-100, 100}},
        {"horizontal half", FillMethod::Horizontal, 0.5f, true, {-100, 0}, {100, 0}},
        {"vertical half", FillMethod::Vertical, 0.5f, true, {0, -100}, {0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        Node* ring = Box(layer, {540, 960}, {400, 400}, Color(1, 1, 1));
        auto* image = ring->GetComponent<Image>();
        image->type = ImageType::Filled;
        image->fillMethod = c.method;
        image->fillAmount = c.amount;
        image->fillClockwise = c.clockwise;
        Capture();
        EXPECT_TRUE(Near(At(Vec2{540, 960} + c.filled), kWhite)) << At(Vec2{540, 960} + c.filled);
        EXPECT_TRUE(Near(At(Vec2{540, 960} + c.empty), kBackground)) << At(Vec2{540, 960} + c.empty);
        // Taken down by hand so that the next case can Start afresh. GoogleTest calls TearDown
        // once more after the test body, so the fixture has to cope with a second call.
        TearDown();
    }
}

TEST_F(RendererTest, RectMaskClipsDescendants) {
    Start();
    // The clear viewport spans x 340 to 740. The red child runs from 40 to 1040, so the samples at
    // 240 and 840 are inside the child but outside the mask, and only clipping leaves them as
    // background.
    Node* viewport = Box(layer, {540, 960}, {400, 400}, Color::Clear());
    viewport->AddComponent<RectMask>();
    Box(viewport, {200, 200}, {1000, 200}, Color(1, 0, 0));  // spills out left and right
    Capture();
    EXPECT_TRUE(Near(At({540, 960}), kRed));
    EXPECT_TRUE(Near(At({540 - 300, 960}), kBackground)) << At({240, 960});
    EXPECT_TRUE(Near(At({540 + 300, 960}), kBackground)) << At({840, 960});
}

TEST_F(RendererTest, CanvasGroupAlphaMultipliesDownTheTree) {
    Start();
    // Black behind white boxes makes the grey level a direct reading of alpha: 0.5 x 255 is about
    // 128, and 0.5 x 0.5 x 255 is about 64.
    layer->AddComponent<Image>(Color(0, 0, 0));
    Node* outer = Box(layer, {540, 960}, {800, 800}, Color::Clear());
    outer->AddComponent<CanvasGroup>(0.5f);
    Box(outer, {200, 400}, {200, 200}, Color(1, 1, 1));  // alpha 0.5
    Node* inner = Box(outer, {600, 400}, {200, 200}, Color::Clear());
    inner->AddComponent<CanvasGroup>(0.5f);
    Box(inner, {100, 100}, {200, 200}, Color(1, 1, 1));  // 0.25
    Node* free = Box(outer, {400, 100}, {200, 200}, Color::Clear());
    free->AddComponent<CanvasGroup>(1.f)->ignoreParentGroups = true;
    Box(free, {100, 100}, {200, 200}, Color(1, 1, 1));  // 1.0
    Capture();
    EXPECT_TRUE(Near(At({340, 960}), {128, 128, 128})) << At({340, 960});
    EXPECT_TRUE(Near(At({740, 960}), {64, 64, 64})) << At({740, 960});
    EXPECT_TRUE(Near(At({540, 660}), kWhite)) << At({540, 660});
}

TEST_F(RendererTest, LandscapeCanvasIsLetterboxedAndTheTargetTurns) {
    Start(300, 480, {1920, 1080});  // asked portrait: the landscape canvas turns it to 480 x 300
    EXPECT_EQ(platform->TargetSize(), Vec2(480, 300));
    layer->AddComponent<Image>(Color(1, 0, 0));
    Capture();
    // 1920 x 1080 at scale 0.25 is 480 x 270: bars of 15 pixels above and below.
    EXPECT_TRUE(Near(AtPixel(240, 5), kBackground)) << AtPixel(240, 5);
    EXPECT_TRUE(Near(AtPixel(240, 294), kBackground)) << AtPixel(240, 294);
    EXPECT_TRUE(Near(AtPixel(240, 150), kRed));
    EXPECT_TRUE(Near(AtPixel(2, 20), kRed));
}

TEST_F(RendererTest, RoundedPanelsKeepTheirCornersWhenStretched) {
    Start(540, 960);
    Node* panel = Box(layer, {540, 960}, {800, 300}, Color(1, 1, 1));
    auto* image = panel->GetComponent<Image>();
    image->sprite = ShapeArt::RoundedRect(60);
    image->type = ImageType::Sliced;
    Capture();
    // The panel is 800 x 300, so this point is 2 units in from the left and top edges, where a
    // square corner would be white. The next two points lie 20 units in from the left and 10 down
    // from the top, away from the corners.
    EXPECT_TRUE(Near(At({540 - 398, 960 + 148}), kBackground)) << "corner is cut";
    EXPECT_TRUE(Near(At({540 - 380, 960}), kWhite)) << "edge middle is full";
    EXPECT_TRUE(Near(At({540, 960 + 140}), kWhite));
}

TEST_F(RendererTest, BrokenValuesAndHostileTextDrawNothingHarmful) {
    Start();
    // NaN compares false with every number, so a plain range check can let it through. The boxes
    // below put it, or infinity, into position, size, colour and fill amount.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    Box(layer, {nan, 100}, {100, 100}, Color(1, 0, 0));
    Box(layer, {100, 100}, {inf, 100}, Color(1, 0, 0));
    Box(layer, {100, 100}, {100, 100}, Color(1, 0, nan, nan));
    Node* zeroScale = Box(layer, {540, 960}, {100, 100}, Color(1, 0, 0));
    zeroScale->localScale = {0, 0, 0};
    Node* filled = Box(layer, {540, 500}, {100, 100}, Color(1, 1, 1));
    filled->GetComponent<Image>()->type = ImageType::Filled;
    filled->GetComponent<Image>()->fillAmount = nan;
    auto broken = std::make_shared<Sprite>();
    broken->width = 100;
    broken->height = 100;
    // The size promises 100 x 100 = 10000 pixels. Reading that many from a vector of 10 would run
    // past its end, so the renderer must skip the picture.
    broken->pixels.resize(10);  // fewer pixels than its size says
    Box(layer, {540, 1500}, {200, 200}, Color(1, 1, 1))->GetComponent<Image>()->sprite = broken;
    Capture();
    EXPECT_TRUE(Near(At({540, 960}), kBackground));
    EXPECT_TRUE(Near(At({540, 1500}), kBackground)) << "a broken picture is not drawn";

    // Text from outside (a server's message) may be anything; it is drawn or skipped, never a crash.
    for (float size : {nan, -5.f, 0.f, 1e9f})
        Box(layer, {540, 1200}, {400, 100}, Color::Clear())->AddComponent<Label>("x", size);
    // The explicit length of 11 carries the zero byte into the string, where a plain C string
    // would end before it. The other bytes include some that are not valid UTF-8 and a lone lead
    // byte between bold tags.
    Box(layer, {540, 1200}, {400, 100}, Color::Clear())
        ->AddComponent<Label>(std::string("\xff\xfe<b>\xc3</b>\x00z", 11));
    Box(layer, {540, 1200}, {400, 100}, Color::Clear())->AddComponent<Label>(std::string(100000, 'W'), 40);
    Box(layer, {540, 1200}, {nan, 100}, Color::Clear())->AddComponent<Label>("nan rect");
    // No pixels are checked after this frame: getting through it without a crash is the result.
    Capture();
}

TEST_F(RendererTest, APictureMadeOnFirstUseIsDrawnKeepsNoCopyAndIsMadeAgainWhenNeeded) {
    Start();
    auto made = std::make_shared<int>(0);
    auto sprite = std::make_shared<Sprite>();
    sprite->width = sprite->height = 8;
    // The lambda shares ownership of the counter, so the count stays valid for as long as the
    // sprite keeps the function. It returns one value per pixel, 8 x 8 = 64.
    sprite->make = [made] {
        ++*made;
        return std::vector<uint32_t>(64, 0xFF0000FFu);  // opaque red
    };
    Node* box = Box(layer, {540, 960}, {32, 32}, Color(1, 1, 1));  // 8 pixels of the target: no resampled copy
    box->GetComponent<Image>()->sprite = sprite;
    Capture();
    EXPECT_TRUE(Near(At({540, 960}), kRed)) << At({540, 960});
    EXPECT_EQ(*made, 1);
    EXPECT_TRUE(sprite->pixels.empty()) << "the texture holds the pixels";
    // Drawn again unchanged: from the texture, not made anew.
    box->anchoredPosition.x += 10;
    Capture();
    EXPECT_EQ(*made, 1);
    // A new version (as after a device reset) needs the pixels again.
    ++sprite->version;
    box->anchoredPosition.x -= 10;
    Capture();
    EXPECT_TRUE(Near(At({540, 960}), kRed)) << At({540, 960});
    EXPECT_EQ(*made, 2);
    EXPECT_TRUE(sprite->pixels.empty());
}

// Dark pixels inside a rectangle of the capture: how many, and their horizontal extent.
struct Ink {
    int count = 0;
    // The limits start the wrong way round so that the first dark pixel sets all four. With no ink
    // the extents come out hugely negative, and a check that they exceed some size fails.
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

class LabelTest : public RenderFixture {
  protected:
    Ink InkIn(int x0, int y0, int x1, int y1) const {
        Ink ink;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Rgb c = AtPixel(x, y);
                // The three channels add up to 765 for white and 0 for black. A limit of 200 keeps
                // the dark core of the strokes and leaves out pale, smoothed edges.
                if (c.r + c.g + c.b < 200) {
                    ++ink.count;
                    ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                    ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
                }
            }
        return ink;
    }
    Label* AddLabel(std::string text, Vec2 centre, Vec2 size, float fontSize) {
        Node* node = Box(layer, centre, size, Color::Clear());
        return node->AddComponent<Label>(std::move(text), fontSize, Color::Black());
    }
};

TEST_F(LabelTest, BoldMarkupLineBreaksAndAlignment) {
    Start(540, 960);
    layer->AddComponent<Image>(Color(1, 1, 1));
    AddLabel("MMMM", {540, 1600}, {1000, 120}, 80)->alignment = TextAlign::Left;
    AddLabel("<b>MMMM</b>", {540, 1400}, {1000, 120}, 80)->alignment = TextAlign::Left;
    AddLabel("top\nbottom", {540, 900}, {1000, 400}, 100);
    auto* right = AddLabel("Right", {540, 500}, {1000, 120}, 60);
    right->alignment = TextAlign::Right;
    Capture();
    // Window rows of each label: canvas y 1600 -> window (1920-1600)/2 = 160, etc.; half-heights 30 pixels.
    Ink regular = InkIn(0, 130, 540, 190), bold = InkIn(0, 230, 540, 290);
    ASSERT_GT(regular.count, 100);
    EXPECT_GT(bold.count, regular.count * 1.15) << "bold strokes are heavier";
    EXPECT_GT(bold.maxX - bold.minX, regular.maxX - regular.minX) << "bold glyphs are wider";
    EXPECT_LT(regular.minX, 40) << "left aligned";
    Ink twoLines = InkIn(0, 410, 540, 610);  // canvas 900 +- 200; one line of 50 pixels spans under 60
    EXPECT_GT(twoLines.maxY - twoLines.minY, 80) << "the line break makes two lines";
    Ink rightInk = InkIn(0, 680, 540, 740);
    EXPECT_GT(rightInk.maxX, 500) << "right aligned";
}

TEST_F(LabelTest, WrapsAtTheWidthAndAutoShrinkFitsTheRectangle) {
    Start(540, 960);
    layer->AddComponent<Image>(Color(1, 1, 1));
    const std::string text = "The quick brown fox jumps over the lazy dog again and again";
    AddLabel(text, {540, 1500}, {400, 400}, 50);  // wraps into several lines, 200 x 200 pixels
    auto* fitted = AddLabel(text, {540, 600}, {400, 160}, 50);
    fitted->autoShrink = true;
    Capture();
    Ink wrapped = InkIn(0, 0, 540, 480);
    EXPECT_GE(wrapped.minX, 170 - 2);
    EXPECT_LE(wrapped.maxX, 370 + 2);
    EXPECT_GT(wrapped.maxY - wrapped.minY, 60) << "several lines";
    // The upper label is centred on row 210 and the lower one on row 660, so splitting the window
    // at row 480 keeps their ink apart.
    Ink shrunk = InkIn(0, 480, 540, 960);
    ASSERT_GT(shrunk.count, 0);
    EXPECT_GE(shrunk.minY, 660 - 42 - 2);  // canvas 600 +- 80 is window 660 +- 40
    EXPECT_LE(shrunk.maxY, 660 + 42 + 2);
}

TEST_F(LabelTest, TheCaretIsDrawnWhereTheFieldsCaretStands) {
    Start(540, 960);
    layer->AddComponent<Image>(Color(1, 1, 1));
    Label* label = AddLabel("", {540, 960}, {1000, 120}, 80);
    label->alignment = TextAlign::Left;
    auto* field = label->node()->AddComponent<InputField>();
    field->textLabel = label;
    field->SetText("MMMMMMMM");
    Capture();
    // Copied, since each Capture replaces the pixels. This frame without focus is the base that
    // caretX compares later frames with.
    const std::vector<uint32_t> unfocused = pixels;
    app->Events().Tap(label->node());
    ASSERT_TRUE(field->IsFocused());
    // The caret is what a focused frame adds; its middle column in window pixels.
    auto caretX = [&] {
        Capture();
        int minX = 1 << 20, maxX = -1;
        for (size_t i = 0; i < pixels.size(); ++i) {
            // Anything else that focus or a key press changed in the picture would widen this span
            // and shift the result, so the scene must hold nothing else that moves.
            if (pixels[i] == unfocused[i]) continue;
            int x = static_cast<int>(i % 540);
            minX = std::min(minX, x), maxX = std::max(maxX, x);
        }
        EXPECT_GE(maxX, 0) << "no caret drawn";
        return (minX + maxX) / 2;
    };
    app->Events().KeyDown(Key::End);
    int atEnd = caretX();
    app->Events().KeyDown(Key::Home);
    int atStart = caretX();
    for (int i = 0; i < 4; ++i) app->Events().KeyDown(Key::Right);
    int halfway = caretX();
    EXPECT_LT(atStart, 40) << "left aligned: the caret starts at the text's left edge";
    EXPECT_GT(atEnd, atStart + 150);
    EXPECT_NEAR(halfway, (atStart + atEnd) / 2, 6) << "four of eight equal letters is half the width";

    // A tap puts the caret at the boundary nearest to it: window x to canvas x is times two here.
    struct Tap {
        int windowX;
        size_t caret;
    };
    // The first tap is 1 pixel right of the start and gives index 0. A tap 2 pixels left of the
    // middle still gives 4, being nearer to that boundary than to 3, and one 40 pixels beyond the
    // end is held to the last index, 8.
    for (const Tap& tap : {Tap{atStart + 1, 0}, Tap{halfway - 2, 4}, Tap{atEnd + 40, 8}}) {
        app->Events().TapAt({tap.windowX * 2.f, 960});
        EXPECT_EQ(field->CaretIndex(), tap.caret) << "tap at window x " << tap.windowX;
    }
}

// Amounts at the right of a row (the wallet's figures) are drawn at every window size the client opens in,
// the laptop's small portrait window included, where the software renderer's textured triangles once lost them.
TEST_F(RendererTest, RightAlignedTextIsDrawnAtEveryWindowSize) {
    struct Size {
        int width, height;
    };
    for (Size size : {Size{388, 691}, Size{540, 960}, Size{1080, 1920}}) {
        for (const char* text : {"₹ 200", "₹200", "Rs 200", "₹1250.50"}) {
            for (TextAlign align : {TextAlign::Right, TextAlign::Center, TextAlign::Left}) {
                SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " '" + text + "' align " +
                             std::to_string(static_cast<int>(align)));
                platform.reset();  // the platform goes before the app it draws
                app.reset();
                Start(size.width, size.height);
                layer->AddComponent<Image>(Color(1, 1, 1));
                Node* row = Box(layer, {760, 1000}, {444, 60}, Color::Clear());
                auto* label = row->AddComponent<Label>(text, 38, Color::Black());
                label->alignment = align;
                Capture();
                // The row spans x 538 to 982 and y 970 to 1030. Since y is flipped in the window,
                // the canvas top, 1030, gives the smaller window row, so low and high come out in
                // scanning order.
                Vec2 low = platform->CurrentLetterbox(*app).CanvasToWindow({538, 1030});
                Vec2 high = platform->CurrentLetterbox(*app).CanvasToWindow({982, 970});
                int ink = 0;
                for (int y = static_cast<int>(low.y); y <= static_cast<int>(high.y); ++y)
                    for (int x = static_cast<int>(low.x); x <= static_cast<int>(high.x); ++x)
                        if (AtPixel(x, y).r < 128) ++ink;
                // The least ink asked for grows with the window: 388 / 50 is 7 pixels, 540 gives
                // 10 and 1080 gives 21.
                EXPECT_GT(ink, size.width / 50);
            }
        }
    }
}

}  // namespace
}  // namespace zt::test
