#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"

namespace zt {
namespace {

TEST(Tween, EasingCurvesMeetTheirEnds) {
    for (Ease e :
         {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::InBack, Ease::InSine, Ease::OutSine, Ease::OutBounce}) {
        EXPECT_NEAR(Evaluate(e, 0.f), 0.f, 1e-4f);
        EXPECT_NEAR(Evaluate(e, 1.f), 1.f, 1e-4f);
    }
    EXPECT_NEAR(Evaluate(Ease::Linear, 0.25f), 0.25f, 1e-5f);
    EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-5f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.f);  // overshoots
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.f);   // pulls back first
}

TEST(Tween, MovesAfterDelayReadsStartLateAndCompletesOnce) {
    App app;
    Node node("n");
    node.anchoredPosition = {0, 0};
    int completed = 0;
    app.Tweens().MoveAnchored(&node, {100, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] {
        ++completed;
    });
    app.RunFor(0.4, 0.1);
    node.anchoredPosition = {50, 0};  // moved before the tween starts: it starts from here
    app.RunFor(0.6, 0.1);             // 0.5 s into the move
    EXPECT_NEAR(node.anchoredPosition.x, 75, 1);
    app.RunFor(1.0, 0.1);
    EXPECT_FLOAT_EQ(node.anchoredPosition.x, 100);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(app.Tweens().ActiveCount(), 0);
}

TEST(Tween, LoopsKillAndTargetDestruction) {
    App app;
    Node root("root");
    Node* n = root.CreateChild("n");
    auto* group = n->AddComponent<CanvasGroup>();
    group->alpha = 1;
    int completed = 0;
    Tween pulse = app.Tweens().Fade(group, 0.f, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        ++completed;
    });
    app.RunFor(0.5, 0.05);
    EXPECT_NEAR(group->alpha, 0.f, 0.01f);
    app.RunFor(0.5, 0.05);
    EXPECT_NEAR(group->alpha, 1.f, 0.01f);
    EXPECT_EQ(completed, 1);

    Tween forever = app.Tweens().Scale(n, 2.f, 0.2f).SetLoops(-1);
    app.RunFor(1.0);
    EXPECT_TRUE(forever.IsActive());
    forever.Kill(true);  // completes at its end value
    EXPECT_FLOAT_EQ(n->localScale.x, 2.f);

    bool called = false;
    Tween orphan = app.Tweens().Rotate(n, {0, 0, 90}, 1.f).OnComplete([&] { called = true; });
    n->DestroyImmediate();
    app.RunFor(2.0);
    EXPECT_FALSE(orphan.IsActive());
    EXPECT_FALSE(called);  // a tween whose node is gone never calls back into it
}

TEST(Tween, TimeScaleSpeedsTweensUp) {
    App app;
    app.timeScale = 10;
    Node node("n");
    app.Tweens().MoveAnchored(&node, {10, 0}, 5.f);
    app.RunFor(0.55, 0.05);
    EXPECT_FLOAT_EQ(node.anchoredPosition.x, 10);
}

}  // namespace
}  // namespace zt
