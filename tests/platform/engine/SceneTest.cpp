/*
 * Checks what a scene change does to work the old scene left running. The first scene starts a
 * routine, a signal subscription and a long tween; loading the second must end all three, while a
 * node under the persistent root survives. LoadScene only requests the change, so a Step has to
 * follow before its effects can be checked.
 */
#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"

namespace zt {
namespace {

struct Counting : Scene {
    int* ticks;
    Signal<>* external;
    Connection subscription;
    explicit Counting(int* t, Signal<>* e) : ticks(t), external(e) {}
    void Build(Node& root) override {
        Node* n = root.CreateChild("ticker");
        auto loop = [](int* count) -> Task<void> {
            for (;;) {
                co_await Wait(0.1);
                ++*count;
            }
        };
        n->StartRoutine(loop(ticks));
        subscription = external->Connect([t = ticks] { *t += 100; });
        // Ten seconds is far longer than the first scene lives here, so the tween can only be gone
        // later because its node went.
        App::Current()->Tweens().MoveAnchored(n, {500, 0}, 10.f);
    }
};

struct Landscape : Scene {
    void Build(Node& root) override { root.CreateChild("table"); }
    Vec2 CanvasSize() const override { return {1920, 1080}; }
};

TEST(SceneManager, LoadingDestroysTheOldSceneAndKeepsPersistentObjects) {
    App app;
    int ticks = 0;
    Signal<> external;
    app.Scenes().Register(0, "Initialization", [&] { return std::make_unique<Counting>(&ticks, &external); });
    app.Scenes().Register(5, "Rummy", [] { return std::make_unique<Landscape>(); });
    Node* keeper = app.PersistentRoot().CreateChild("keeper");

    ASSERT_TRUE(app.Scenes().LoadScene("Initialization"));
    EXPECT_EQ(app.Scenes().Root(), nullptr);  // happens at the end of the frame
    app.Step(0.016);
    EXPECT_EQ(app.Scenes().ActiveName(), "Initialization");
    app.RunFor(0.5, 0.05);
    external.Emit();
    // Half a second of 0.1 s waits gives about five ticks and the Emit adds 100; 104 leaves room
    // for one tick lost to frame rounding.
    EXPECT_GE(ticks, 104);

    ASSERT_TRUE(app.Scenes().LoadScene(5));
    app.Step(0.016);
    int frozen = ticks;
    app.RunFor(1.0, 0.05);
    external.Emit();
    EXPECT_EQ(ticks, frozen);  // routine and subscription went with the old scene
    EXPECT_EQ(external.Count(), 0u);
    EXPECT_EQ(app.Tweens().ActiveCount(), 0);
    EXPECT_EQ(app.Scenes().ActiveIndex(), 5);
    EXPECT_EQ(app.CanvasSize(), (Vec2{1920, 1080}));
    EXPECT_EQ(app.PersistentRoot().Find("keeper"), keeper);
    EXPECT_FALSE(app.Scenes().LoadScene("Nowhere"));
}

}  // namespace
}  // namespace zt
