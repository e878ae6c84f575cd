// The rounded rectangle of the screens' pills and bars: a corner radius beyond half the short side (a progress bar
// at a small value, a pill radius on a low control) still draws half-circle ends, not squashed ellipses.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Image.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/SdlPlatform.h"

namespace zt::test {
namespace {

struct PlainScene : Scene {
    void Build(Node&) override {}
};

TEST(PillShape, RadiusBeyondHalfTheHeightDrawsHalfCircleEnds) {
    App app;
    app.Scenes().Register(0, "Plain", [] { return std::make_unique<PlainScene>(); });
    ASSERT_TRUE(app.Scenes().LoadSceneImmediately(0));
    SdlPlatformOptions options;
    options.headless = true;
    options.offscreenTarget = true;
    std::string error;
    auto platform = SdlPlatform::Create(app, options, &error);
    ASSERT_TRUE(platform) << error;

    // A 400 x 60 bar centred at (540, 960) asking for a radius of 200: its ends must be circles of radius 30.
    Node* bar = app.Scenes().Root()->CreateChild("Bar");
    bar->SetAnchors({0, 0}, {0, 0}, {0.5f, 0.5f});
    bar->anchoredPosition = {540, 960};
    bar->sizeDelta = {400, 60};
    bar->AddComponent<Image>(Color::White())->cornerRadius = 200;
    app.Step(0.01);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(platform->CaptureFrame(app, pixels));
    Vec2 size = platform->TargetSize();
    auto brightness = [&](Vec2 canvasPoint) {
        Vec2 w = platform->CurrentLetterbox(app).CanvasToWindow(canvasPoint);
        uint32_t p = pixels[static_cast<size_t>(w.y) * static_cast<size_t>(size.x) + static_cast<size_t>(w.x)];
        return static_cast<int>((p >> 8) & 0xFF);
    };
    // Inside the half circle at each end near its top and bottom; a squashed corner leaves these points bare.
    for (Vec2 p :
         {Vec2{340 + 30, 960 + 26}, Vec2{340 + 30, 960 - 26}, Vec2{740 - 30, 960 + 26}, Vec2{740 - 30, 960 - 26}})
        EXPECT_GT(brightness(p), 200) << p.x << "," << p.y;
    // Beyond the ends' curve, outside the shape.
    EXPECT_LT(brightness({343, 988}), 60);
    // The middle is solid.
    EXPECT_GT(brightness({540, 960}), 200);
}

}  // namespace
}  // namespace zt::test
