#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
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

// A flow waiting for a tween goes on on the first frame after the tween has ended, however it ended, and never
// before; a flow whose owner has gone meanwhile never goes on.
TEST(Tween, AnAwaitedTweenResumesItsFlowOnTheFrameAfterItEnds) {
    enum class End { RunsOut, Killed, KilledCompleting, KilledThroughItsNode, NodeGone, FlowOwnerGone };
    for (End end : {End::RunsOut, End::Killed, End::KilledCompleting, End::KilledThroughItsNode, End::NodeGone,
                    End::FlowOwnerGone}) {
        SCOPED_TRACE(static_cast<int>(end));
        App app;
        Node* owner = app.PersistentRoot().CreateChild("Owner");
        Node* target = app.PersistentRoot().CreateChild("Target");
        Image* image = target->AddComponent<Image>(Color::White());
        Tween fade = app.Tweens().Fade(image, 0, 0.5f).SetEase(Ease::Linear);
        int resumedOnFrame = -1;
        owner->StartRoutine([](Tween tween, App* app, int* frame) -> Task<void> {
            co_await tween;
            *frame = static_cast<int>(app->FrameCount());
        }(fade, &app, &resumedOnFrame));
        // Frames of 1/8 s add up exactly: the fade ends on the fourth.
        app.RunFor(0.25, 0.125);
        ASSERT_EQ(resumedOnFrame, -1);
        if (end == End::Killed) fade.Kill();
        if (end == End::KilledCompleting) fade.Kill(true);
        if (end == End::KilledThroughItsNode) app.Tweens().Kill(target);
        if (end == End::NodeGone) target->DestroyImmediate();
        if (end == End::FlowOwnerGone) owner->DestroyImmediate();
        if (end == End::RunsOut) {
            app.Step(0.125);
            EXPECT_EQ(resumedOnFrame, -1) << "went on before the tween ended";
            app.Step(0.125);
            EXPECT_FLOAT_EQ(image->color.a, 0);
            EXPECT_EQ(resumedOnFrame, -1) << "went on on the frame the tween ended, before the frame after";
        }
        const int endedOn = static_cast<int>(app.FrameCount());
        app.RunFor(0.5, 0.125);
        if (end == End::FlowOwnerGone)
            EXPECT_EQ(resumedOnFrame, -1);
        else
            EXPECT_EQ(resumedOnFrame, endedOn + 1);
    }
}

TEST(Tween, AwaitingATweenThatHasEndedGoesOnAtOnce) {
    App app;
    Node node("n");
    Tween done = app.Tweens().Scale(&node, 2.f, 0.1f);
    app.RunFor(0.2, 0.1);
    Tween killed = app.Tweens().Scale(&node, 3.f, 1.f);
    killed.Kill();
    for (Tween tween : {done, killed, Tween()}) {
        bool resumed = false;
        node.StartRoutine([](Tween awaited, bool* flag) -> Task<void> {
            co_await awaited;
            *flag = true;
        }(tween, &resumed));
        EXPECT_TRUE(resumed) << "without waiting for a frame";
    }
}

// A tween made and awaited in one expression, the way flows write it.
TEST(Tween, AFlowAwaitsATweenItStartsInTheSameLine) {
    App app;
    Node* node = app.PersistentRoot().CreateChild("n");
    std::vector<float> scales;
    bool resumed = app.RunTask(
        [](App* app, Node* node, std::vector<float>* seen) -> Task<void> {
            co_await app->Tweens().Scale(node, 2.f, 0.3f);
            seen->push_back(node->localScale.x);
            co_await app->Tweens().Scale(node, 1.f, 0.3f);
            seen->push_back(node->localScale.x);
        }(&app, node, &scales),
        2.0, 0.1);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(scales, (std::vector<float>{2.f, 1.f}));
}

// An end that changes nothing on screen (a pure delay, a kill) still keeps the loop stepping, so that the frame
// that resumes the waiting flow comes instead of the idle loop sleeping until the next input.
TEST(Tween, TheEndOfAnAwaitedDelayKeepsTheLoopAwakeForItsFlow) {
    App app;
    Node* node = app.PersistentRoot().CreateChild("n");
    app.RunFor(1.0, 0.1);
    ASSERT_FALSE(app.Moving());
    bool resumed = false;
    node->StartRoutine([](App* app, Node* node, bool* flag) -> Task<void> {
        co_await app->Tweens().Delay(node, 0.5f);
        *flag = true;
    }(&app, node, &resumed));
    while (app.Tweens().ActiveCount() > 0) app.Step(0.1);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(app.Moving()) << "the loop would sleep with a flow waiting for this frame";
    app.Step(0.1);
    EXPECT_TRUE(resumed);
}

}  // namespace
}  // namespace zt
