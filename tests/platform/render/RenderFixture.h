#pragma once
// A headless App with an offscreen SDL target, for tests that draw a node tree and look at the pixels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Image.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/SdlPlatform.h"

namespace zt::test {

struct EmptyScene : Scene {
    Vec2 size{1080, 1920};
    explicit EmptyScene(Vec2 s = {1080, 1920}) : size(s) {}
    void Build(Node&) override {}
    [[nodiscard]] Vec2 CanvasSize() const override { return size; }
};

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class RenderFixture : public ::testing::Test {
  protected:
    // Target size in pixels; the canvas is 1080 x 1920 unless a test loads a landscape scene.
    void Start(int width = 270, int height = 480, Vec2 canvas = {1080, 1920}) {
        app = std::make_unique<App>();
        app->Scenes().Register(0, "Test", [canvas] { return std::make_unique<EmptyScene>(canvas); });
        app->Scenes().LoadSceneImmediately(0);
        layer = app->Scenes().Root()->CreateChild("layer");
        layer->Stretch();
        SdlPlatformOptions options;
        options.headless = true;
        options.offscreenTarget = true;
        options.width = width;
        options.height = height;
        std::string error;
        platform = SdlPlatform::Create(*app, options, &error);
        ASSERT_TRUE(platform) << error;
    }
    void TearDown() override {
        platform.reset();
        app.reset();
    }

    // A box of `size` centred at canvas point `centre` (anchors at the bottom left of the parent).
    Node* Box(Node* parent, Vec2 centre, Vec2 size, Color color) {
        Node* node = parent->CreateChild("box");
        node->SetAnchors({0, 0}, {0, 0}, {0.5f, 0.5f});
        node->anchoredPosition = centre;
        node->sizeDelta = size;
        node->AddComponent<Image>(color);
        return node;
    }

    void Capture() { ASSERT_TRUE(platform->CaptureFrame(*app, pixels)); }

    // The colour drawn at canvas point `p` in the last capture.
    Rgb At(Vec2 p) const {
        Vec2 w = platform->CurrentLetterbox(*app).CanvasToWindow(p);
        return AtPixel(static_cast<int>(w.x), static_cast<int>(w.y));
    }
    Rgb AtPixel(int x, int y) const {
        int width = static_cast<int>(platform->TargetSize().x), height = static_cast<int>(platform->TargetSize().y);
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        uint32_t p = pixels[static_cast<size_t>(y) * width + x];
        return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }
    static bool Near(Rgb c, Rgb want, int tolerance = 12) {
        return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
               std::abs(c.b - want.b) <= tolerance;
    }

    std::unique_ptr<App> app;
    std::unique_ptr<SdlPlatform> platform;
    Node* layer = nullptr;
    std::vector<uint32_t> pixels;
};

inline std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

}  // namespace zt::test
