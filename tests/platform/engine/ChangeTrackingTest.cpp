// The frame loop draws only frames that look different: these tests count the frames handed to the platform.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/App.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Tween.h"

namespace zt {
namespace {

// Render is the only call that leaves a trace here. Now stays at 0, so time in these tests comes
// solely from the step length passed to App::Step.
struct CountingPlatform : IPlatform {
    int renders = 0;
    void PumpEvents(App&) override {}
    void Render(App&) override { ++renders; }
    double Now() override { return 0; }
    void Sleep(double) override {}
};

// A small screen: a panel with a picture, a text, a field and a faded group.
struct Screen {
    // These pointers own nothing. They point into the loaded scene's tree and are overwritten
    // whenever ScreenScene::Build runs again.
    Node* panel = nullptr;
    Image* picture = nullptr;
    Label* title = nullptr;
    InputField* field = nullptr;
    CanvasGroup* group = nullptr;
    Node* spare = nullptr;
};

struct ScreenScene : Scene {
    Screen* out;
    explicit ScreenScene(Screen* o) : out(o) {}
    void Build(Node& root) override {
        out->panel = root.CreateChildAt("Panel", {540, 960}, {800, 600});
        out->picture = out->panel->CreateChild("Picture")->AddComponent<Image>(Color(0.2f, 0.3f, 0.4f));
        out->title = out->panel->CreateChild("Title")->AddComponent<Label>("Hello", 40);
        Node* fieldNode = out->panel->CreateChild("Field");
        out->field = fieldNode->AddComponent<InputField>();
        out->field->textLabel = fieldNode->CreateChild("Text")->AddComponent<Label>("", 40);
        // The group starts at 0.5, so that writing 1 in the alpha case is a real difference and
        // not a repeat of the same value.
        out->group = out->panel->CreateChild("Group")->AddComponent<CanvasGroup>(0.5f);
        out->spare = out->panel->CreateChild("Spare");
        out->spare->AddComponent<Image>(Color::White());
    }
};

class ChangeTracking : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both entries build the same tree into the same Screen, so after a switch to scene 1 only
        // the active name tells the two apart.
        app.Scenes().Register(0, "Screen", [this] { return std::make_unique<ScreenScene>(&screen); });
        app.Scenes().Register(1, "Other", [this] { return std::make_unique<ScreenScene>(&screen); });
        app.SetPlatform(&platform);
        app.Scenes().LoadSceneImmediately(0);
        Settle();
    }
    // Steps until a few frames in a row draw nothing and the loop would wait for events.
    void Settle() {
        // A drawn frame resets quiet to 0, so a run of drawn, still, still, still counts 0, 1, 2,
        // 3 and ends after four steps if nothing is moving by then. The guard ends the loop after
        // 1000 steps when the scene never comes to rest; it returns without failing, and the
        // caller's own expectations then catch it.
        for (int quiet = 0, guard = 0; (quiet < 3 || app.Moving()) && guard < 1000; ++guard) {
            int before = platform.renders;
            app.Step(1.0 / 60);
            quiet = platform.renders == before ? quiet + 1 : 0;
        }
    }
    // The platform's counter is never reset, so the result is a difference and earlier frames do
    // not matter.
    int DrawnBy(int frames) {
        int before = platform.renders;
        for (int i = 0; i < frames; ++i) app.Step(1.0 / 60);
        return platform.renders - before;
    }

    App app;
    CountingPlatform platform;
    Screen screen;
};

TEST_F(ChangeTracking, AStaticSceneDrawsNoSecondFrame) {
    EXPECT_EQ(DrawnBy(120), 0);
    EXPECT_FALSE(app.FrameChanged());
    EXPECT_FALSE(app.Moving());
    // Writing the value a field already holds is no change either.
    screen.title->text = "Hello";
    screen.panel->anchoredPosition = screen.panel->anchoredPosition;
    EXPECT_EQ(DrawnBy(10), 0);
}

TEST_F(ChangeTracking, EveryKindOfVisibleChangeDrawsOneFrame) {
    // The change receives the Screen when it is called, not when the table is built, because each
    // case reloads the scene and thereby replaces the pointers.
    struct Case {
        std::string what;
        std::function<void(Screen&, App&)> change;
    };
    const Case cases[] = {
        {"text", [](Screen& s, App&) { s.title->text = "Bye"; }},
        {"text colour", [](Screen& s, App&) { s.title->color = Color(1, 0, 0); }},
        {"image colour written directly", [](Screen& s, App&) { s.picture->color.a = 0.25f; }},
        {"radial fill", [](Screen& s, App&) { s.picture->fillAmount = 0.5f; }},
        {"sprite", [](Screen& s, App&) { s.picture->sprite = std::make_shared<Sprite>(); }},
        {"alpha", [](Screen& s, App&) { s.group->alpha = 1.f; }},
        {"position", [](Screen& s, App&) { s.panel->anchoredPosition.x += 3; }},
        {"scale",
         [](Screen& s, App&) {
             s.panel->localScale = {1.1f, 1.1f, 1};
         }},
        {"activity", [](Screen& s, App&) { s.spare->SetActive(false); }},
        {"component switched off", [](Screen& s, App&) { s.spare->GetComponent<Image>()->SetEnabled(false); }},
        {"child added", [](Screen& s, App&) { s.panel->CreateChild("New"); }},
        {"drawing order", [](Screen& s, App&) { s.spare->SetAsFirstSibling(); }},
        {"destroyed", [](Screen& s, App&) { s.spare->Destroy(); }},
        {"field text", [](Screen& s, App&) { s.field->SetText("42"); }},
        {"redraw asked for", [](Screen&, App& a) { a.RequestRedraw(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each case keeps them independent: one case destroys the spare node
        // that others need. Settle then uses up the frames the load itself draws, so the next
        // count belongs to the change alone.
        app.Scenes().LoadSceneImmediately(0);
        Settle();
        c.change(screen, app);
        EXPECT_EQ(DrawnBy(1), 1);
        EXPECT_EQ(DrawnBy(5), 0);  // and only once
    }
}

TEST_F(ChangeTracking, AHiddenNodeChangesNothingUntilItShows) {
    // Hiding is itself a visible change. Settle absorbs its frame, so the zero below speaks only
    // of the colour written while hidden.
    screen.spare->SetActive(false);
    Settle();
    screen.spare->GetComponent<Image>()->color = Color(0, 1, 0);
    EXPECT_EQ(DrawnBy(5), 0);
    screen.spare->SetActive(true);
    EXPECT_EQ(DrawnBy(1), 1);
}

TEST_F(ChangeTracking, ATweenDrawsEveryFrameWhileItRunsAndKeepsTheLoopMoving) {
    app.Tweens().MoveAnchored(screen.panel, {600, 900}, 0.5f);
    EXPECT_TRUE(app.Moving());
    // Twenty frames are a third of a second, inside the half-second tween, so each of them must
    // move the panel. Settle then runs the remainder.
    EXPECT_EQ(DrawnBy(20), 20);
    Settle();
    EXPECT_EQ(screen.panel->anchoredPosition, (Vec2{600, 900}));
    EXPECT_FALSE(app.Moving());
    // A pure delay moves nothing, so it draws nothing (but keeps the loop awake until it ends).
    app.Tweens().Delay(screen.panel, 0.2f);
    EXPECT_TRUE(app.Moving());
    // Five frames last about 0.083 s, so the delay of 0.2 s is still pending throughout the count.
    EXPECT_EQ(DrawnBy(5), 0);
}

TEST_F(ChangeTracking, TheFocusedFieldsCaretBlinksAndMoves) {
    screen.field->ActivateInputField();
    EXPECT_EQ(DrawnBy(1), 1);
    // One blink half-period: the caret shows or hides once.
    const int halfPeriodFrames = static_cast<int>(InputField::kCaretBlinkHalfPeriod * 60) + 1;
    // The cast rounds down and 1 is added, so the window is longer than one half-period and must
    // contain a flip. A half-period of 0.5 s, for instance, would give 31 frames. As the window
    // runs slightly over, a second flip may fall into it, hence the upper bound of 2.
    EXPECT_GE(DrawnBy(halfPeriodFrames), 1);
    EXPECT_LE(DrawnBy(halfPeriodFrames), 2);
    screen.field->SetText("123");
    EXPECT_EQ(DrawnBy(1), 1);
    screen.field->MoveCaret(-1);  // the text stays, the caret moves
    EXPECT_EQ(DrawnBy(1), 1);
    screen.field->DeactivateInputField();
    Settle();
    // With focus, a stretch of three such windows would have to show several flips.
    EXPECT_EQ(DrawnBy(3 * halfPeriodFrames), 0);  // no blinking without focus
}

TEST_F(ChangeTracking, ASceneLoadDrawsTheNewScene) {
    app.Scenes().LoadScene(1);
    // A requested load counts as movement, which keeps the loop from going idle before the new
    // scene has been shown.
    EXPECT_TRUE(app.Moving());
    EXPECT_EQ(DrawnBy(1), 1);
    EXPECT_EQ(app.Scenes().ActiveName(), "Other");
    EXPECT_EQ(DrawnBy(5), 0);
}

TEST_F(ChangeTracking, ANodeDestroyedWhileMarkedDoesNotCrash) {
    // The write leaves a change pending on a node that is freed before the next frame looks at it.
    // The frame must still be drawn, since the node has vanished from the picture, but without
    // touching the freed node.
    screen.spare->GetComponent<Image>()->color = Color(1, 0, 0);
    screen.spare->DestroyImmediate();
    EXPECT_EQ(DrawnBy(1), 1);
    screen.title->text = "changed, then gone";
    // Here the deferred kind of destruction is nested: the title and then its parent both wait for
    // the same frame end, and the title must not be freed twice.
    screen.title->node()->Destroy();
    screen.panel->Destroy();
    EXPECT_EQ(DrawnBy(1), 1);
    EXPECT_EQ(app.Scenes().Root()->ChildCount(), 0u);
    EXPECT_EQ(DrawnBy(3), 0);
}

TEST_F(ChangeTracking, APerFrameUpdateThatAnimatesKeepsDrawing) {
    struct Spinner : Component {
        void Awake() override { SetUpdateEnabled(true); }
        // At 60 frames a second this turns the node by 1.5 degrees a frame, so each frame looks
        // different.
        void Update(float dt) override { node()->localEulerAngles.z += 90 * dt; }
    };
    struct Idle : Component {
        void Awake() override { SetUpdateEnabled(true); }
        void Update(float) override { node()->anchoredPosition = {1, 2}; }  // writes, but the same value
    };
    screen.panel->CreateChild("Still")->AddComponent<Idle>();
    // The first write of {1, 2} may still move the node. Settle takes up that frame, and later
    // updates write what is already there.
    Settle();
    EXPECT_EQ(DrawnBy(10), 0);
    screen.panel->CreateChild("Spinner")->AddComponent<Spinner>();
    EXPECT_EQ(DrawnBy(10), 10);
    EXPECT_TRUE(app.Moving());
}

TEST(Scheduler, TellsHowLongTheLoopMaySleepForItsTimers) {
    App app;
    Node root("root");
    EXPECT_FALSE(app.GetScheduler().SecondsToNextTimer(1.0).has_value());
    // The arguments are taken by value, so they live in the coroutine's own frame for as long as
    // it waits.
    auto waiter = [](double seconds, bool realtime) -> Task<void> {
        if (realtime)
            co_await WaitRealtime(seconds);
        else
            co_await Wait(seconds);
    };
    root.StartRoutine(waiter(2.0, false));
    root.StartRoutine(waiter(1.5, true));
    // Five steps use up 0.5 s, leaving 1.5 s of the game-time wait and 1.0 s of the real-time one.
    for (int i = 0; i < 5; ++i) app.Step(0.1);
    EXPECT_NEAR(*app.GetScheduler().SecondsToNextTimer(1.0), 1.0, 1e-6);    // the real-time wait, 1.5 - 0.5
    // The remaining 1.5 s of game time pass in 1.5 / 4 = 0.375 s, now sooner than the real-time
    // wait. With a scale of 0 the game-time wait can never end and must be left out, not divided
    // by zero.
    EXPECT_NEAR(*app.GetScheduler().SecondsToNextTimer(4.0), 0.375, 1e-6);  // game time runs four times faster
    EXPECT_NEAR(*app.GetScheduler().SecondsToNextTimer(0.0), 1.0, 1e-6);    // paused game time: only the real one
    root.StopAllRoutines();
    // Stopped routines leave no timer behind, so the loop is not woken for them.
    EXPECT_FALSE(app.GetScheduler().SecondsToNextTimer(1.0).has_value());
}

}  // namespace
}  // namespace zt
