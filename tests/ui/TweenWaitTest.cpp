// A flow waiting for a tween: it goes on when the tween has run its course, at once when the tween is killed or its
// node goes, and never before.
#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/engine/Image.h"
#include "platform/engine/Node.h"
#include "ui/TweenWait.h"

namespace zt {
namespace {

TEST(TweenWait, AFlowGoesOnWhenItsTweenEndsHoweverItEnds) {
    enum class End { RunsOut, Killed, NodeGone };
    for (End end : {End::RunsOut, End::Killed, End::NodeGone}) {
        App app;
        Node* owner = app.PersistentRoot().CreateChild("Owner");
        Node* target = app.PersistentRoot().CreateChild("Target");
        Image* image = target->AddComponent<Image>(Color::White());
        Tween fade = app.Tweens().Fade(image, 0, 0.5f);
        bool resumed = false;
        owner->StartRoutine([](Tween tween, bool* done) -> Task<void> {
            co_await ui::Finished(tween);
            *done = true;
        }(fade, &resumed));
        app.RunFor(0.2);
        EXPECT_FALSE(resumed) << static_cast<int>(end);
        if (end == End::Killed) fade.Kill();
        if (end == End::NodeGone) target->Destroy();
        app.RunFor(end == End::RunsOut ? 0.25 : 0.05);
        EXPECT_EQ(resumed, end != End::RunsOut) << static_cast<int>(end) << ": too early or too late";
        app.RunFor(0.1);
        EXPECT_TRUE(resumed) << static_cast<int>(end);
    }
}

}  // namespace
}  // namespace zt
