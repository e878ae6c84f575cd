// The renderer redraws only the damaged parts of the frame it keeps: after any change, the frame it shows must be
// the frame a whole redraw gives.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RenderFixture.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/RectMask.h"
#include "platform/engine/Tween.h"
#include "platform/render/NodeRenderer.h"

namespace zt::test {
namespace {

class DamageTest : public RenderFixture {
  protected:
    // A second target of the same size that always draws whole frames.
    void StartReference() {
        SdlPlatformOptions options;
        options.headless = true;
        options.offscreenTarget = true;
        options.width = static_cast<int>(platform->TargetSize().x);
        options.height = static_cast<int>(platform->TargetSize().y);
        std::string error;
        reference = SdlPlatform::Create(*app, options, &error);
        ASSERT_TRUE(reference) << error;
    }
    void TearDown() override {
        reference.reset();
        RenderFixture::TearDown();
    }
    // Steps one frame, captures it as the renderer drew it and as a whole redraw draws it, and compares.
    void ExpectSameAsWholeRedraw(const std::string& what) {
        app->Step(1.0 / 60);
        Capture();
        cachedItemsSeen += platform->Renderer()->LastStats().cachedItems;
        std::vector<uint32_t> whole;
        reference->InvalidateFrame();
        ASSERT_TRUE(reference->CaptureFrame(*app, whole));
        int differing = 0, width = static_cast<int>(platform->TargetSize().x);
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (pixels[i] == whole[i]) continue;
            ++differing;
            int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
        EXPECT_EQ(differing, 0) << what << " in pixels " << x0 << "," << y0 << " to " << x1 << "," << y1;
    }
    std::unique_ptr<SdlPlatform> reference;
    int cachedItemsSeen = 0;
    [[nodiscard]] double LastDamagedShare() const {
        const auto& stats = platform->Renderer()->LastStats();
        return stats.damagedPixels / (platform->TargetSize().x * platform->TargetSize().y);
    }
};

class DamageBothWays : public DamageTest, public ::testing::WithParamInterface<bool> {};

// Both ways of keeping the last frame: in the software target itself, and in a texture (as for a GPU).
TEST_P(DamageBothWays, EveryChangeLeavesTheFrameAWholeRedrawWouldDraw) {
    Start();
    if (GetParam()) platform->KeepFramesInTexture();
    StartReference();
    Node* backdrop = Box(layer, {540, 960}, {1080, 1920}, Color(0.05f, 0.05f, 0.1f));
    backdrop->GetComponent<Image>()->cornerRadius = 40;
    Node* board = Box(layer, {540, 960}, {1000, 1000}, Color(0.1f, 0.5f, 0.2f));
    Node* token = Box(board, {200, 200}, {120, 120}, Color(0.9f, 0.1f, 0.1f));
    Node* ring = Box(layer, {300, 1700}, {200, 200}, Color(1, 0.8f, 0));
    auto* ringImage = ring->GetComponent<Image>();
    ringImage->type = ImageType::Filled;
    Node* viewport = Box(layer, {540, 300}, {600, 200}, Color(0.2f, 0.2f, 0.3f));
    viewport->AddComponent<RectMask>();
    Node* row = Box(viewport, {300, 100}, {900, 80}, Color(0.6f, 0.6f, 0.9f));
    Node* title = layer->CreateChildAt("Title", {540, 1800}, {800, 100});
    auto* label = title->AddComponent<Label>("Ludo", 60, Color::White());
    Node* fieldNode = layer->CreateChildAt("Field", {540, 1500}, {600, 100});
    auto* field = fieldNode->AddComponent<InputField>();
    field->textLabel = fieldNode->AddComponent<Label>("", 50, Color::White());
    Node* faded = Box(layer, {800, 500}, {200, 200}, Color(0, 0, 1));
    auto* group = faded->AddComponent<CanvasGroup>(0.5f);
    ExpectSameAsWholeRedraw("first frame");

    struct Step {
        std::string what;
        std::function<void()> change;
    };
    Node* extra = nullptr;
    const Step steps[] = {
        {"token moved inside the board",
         [&] {
             token->anchoredPosition = {700, 640};
         }},
        {"token rotated and scaled",
         [&] {
             token->localEulerAngles.z = 30, token->localScale = {1.5f, 1.5f, 1};
         }},
        {"timer ring sweeps", [&] { ringImage->fillAmount = 0.3f; }},
        {"text changes to a longer one", [&] { label->text = "Ludo and Rummy, the longer title"; }},
        {"text shortens again", [&] { label->text = "Hi"; }},
        {"masked row scrolls", [&] { row->anchoredPosition.x -= 150; }},
        {"group fades", [&] { group->alpha = 0.9f; }},
        {"node hidden", [&] { faded->SetActive(false); }},
        {"node shown again", [&] { faded->SetActive(true); }},
        {"node added",
         [&] {
             extra = Box(layer, {100, 100}, {150, 150}, Color(1, 1, 1));
         }},
        {"node destroyed", [&] { extra->Destroy(); }},
        {"board moves with its token", [&] { board->anchoredPosition.y -= 40; }},
        {"field focused and typed into",
         [&] {
             field->ActivateInputField();
             field->SetText("98765");
         }},
        {"caret moved", [&] { field->MoveCaret(-2); }},
        {"field left", [&] { field->DeactivateInputField(); }},
        {"drawing order swapped", [&] { ring->SetAsFirstSibling(); }},
    };
    for (int round = 0; round < 2; ++round) {
        for (const Step& step : steps) {
            step.change();
            ExpectSameAsWholeRedraw(step.what);
            // A few frames of a token alone, as a game has between the changes above.
            for (int i = 0; i < 5; ++i) {
                token->anchoredPosition.x += 7;
                ExpectSameAsWholeRedraw(step.what + ", then the token");
            }
        }
    }
    EXPECT_GT(cachedItemsSeen, 0);                               // the still backdrop came from the base in some frames
    backdrop->GetComponent<Image>()->color = Color(0.3f, 0, 0);  // and the base notices when it changes
    ExpectSameAsWholeRedraw("backdrop recoloured");
}

INSTANTIATE_TEST_SUITE_P(KeptFrame, DamageBothWays, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InATexture" : "InTheTarget"; });

TEST_F(DamageTest, AMovingTokenRedrawsASmallPartAndAStillFrameNone) {
    Start(540, 960);
    Node* board = Box(layer, {540, 960}, {1000, 1000}, Color(0.1f, 0.5f, 0.2f));
    for (int i = 0; i < 20; ++i) Box(board, {100.f + 40 * i, 500}, {30, 30}, Color(1, 1, 1));
    Node* token = Box(board, {200, 200}, {60, 60}, Color(0.9f, 0.1f, 0.1f));
    app->Step(1.0 / 60);
    Capture();
    EXPECT_GT(LastDamagedShare(), 0.99);  // the first frame is drawn whole
    app->Tweens().MoveAnchored(token, {800, 800}, 1.0f);
    app->Step(1.0 / 60);
    Capture();
    EXPECT_LT(LastDamagedShare(), 0.02);
    EXPECT_GT(LastDamagedShare(), 0.0);
    app->RunFor(1.1);
    Capture();  // the token's last places (a headless target draws only when asked)
    Capture();
    EXPECT_EQ(platform->Renderer()->LastStats().damagedRects, 0);
}

}  // namespace
}  // namespace zt::test
