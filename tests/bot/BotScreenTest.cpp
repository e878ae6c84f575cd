// BotScreen: the built-in player taps a node only once a person's tap would reach it, waits for it within a limit,
// and answers false (never a crash, never a tap elsewhere) when the node is missing, hidden, covered or disabled.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "bot/BotMode.h"
#include "bot/BotScreen.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"

namespace zt {
namespace {

// Builds nothing, so whatever a test taps, covers or searches for is put there by the test itself.
struct Empty : Scene {
    void Build(Node&) override {}
};

struct BotScreenTest : ::testing::Test {
    App app;
    Node* layer = nullptr;
    int clicks = 0;
    Connection clicked;

    void SetUp() override {
        // With both bounds at 0 no thinking time is added to the times measured below. The values
        // are static and outlive the fixture, which is why TearDown sets them again.
        BotMode::thinkMin = BotMode::thinkMax = 0;
        app.Scenes().Register(0, "Empty", [] { return std::make_unique<Empty>(); });
        app.Scenes().LoadSceneImmediately(0);
        layer = app.Scenes().Root()->CreateChild("layer");
        layer->Stretch();
    }
    void TearDown() override { BotMode::thinkMin = 0.3, BotMode::thinkMax = 1.0; }

    // Goes under the current layer, so a Box made later at the same position lies over the earlier
    // one; the covered case depends on that.
    Node* Box(const char* name, Vec2 position) {
        Node* node = layer->CreateChild(name);
        node->anchoredPosition = position;
        node->sizeDelta = {200, 100};
        node->AddComponent<Image>(Color::White());
        return node;
    }
    Button* Target() {
        Button* button = Box("Target", {0, 0})->AddComponent<Button>();
        clicked = button->onClick.Connect([this] { ++clicks; });
        return button;
    }
    // Runs a step to its end on game time (10 frames a second), or nothing when it never ends.
    std::optional<bool> Run(Task<bool> task, double limit = 200) { return app.RunTask(std::move(task), limit, 0.1); }
};

TEST_F(BotScreenTest, WaitsForTheNodeToShowThenTapsItOnce) {
    Button* target = Target();
    target->node()->SetActive(false);
    // The node is passed as a parameter because the coroutine keeps its own copy of it. A capture
    // would live in the temporary lambda, which is gone before the 3 s wait ends.
    app.Routines().StartRoutine([](Node* node) -> Task<void> {
        co_await WaitRealtime(3);
        node->SetActive(true);
    }(target->node()));
    EXPECT_EQ(Run(bot::TapNamed("Target")), std::optional<bool>(true));
    EXPECT_EQ(clicks, 1);
    EXPECT_GE(app.UnscaledTime(), 3);
}

TEST_F(BotScreenTest, NeverTapsWhatAPersonCouldNotReach) {
    struct Case {
        const char* what;
        std::function<Node*(BotScreenTest&, Button*)> arrange;  // the node to tap
    };
    const Case cases[] = {
        {"hidden",
         [](BotScreenTest&, Button* b) {
             b->node()->SetActive(false);
             return b->node();
         }},
        {"covered",
         [](BotScreenTest& t, Button* b) {
             t.Box("Cover", {0, 0});
             return b->node();
         }},
        {"disabled",
         [](BotScreenTest&, Button* b) {
             b->SetInteractable(false);
             return b->node();
         }},
        {"missing", [](BotScreenTest&, Button*) { return static_cast<Node*>(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        // The old target would otherwise still be on screen at the same place and could take or
        // block a tap meant for this case.
        layer->SetActive(false);  // the last case's nodes go out of the way
        layer = app.Scenes().Root()->CreateChild(std::string("layer ") + c.what);
        layer->Stretch();
        // Target() is an argument, so the button exists before arrange runs and the cover comes
        // after it. In the missing case the button is there too, and the click count shows that a
        // null node does not lead to a tap on it.
        Node* node = c.arrange(*this, Target());
        const double start = app.UnscaledTime();
        // Comparing with an optional holding false tells a tap that gave up from a task that never
        // ended, which gives an empty optional.
        EXPECT_EQ(Run(bot::Tap(node, 5)), std::optional<bool>(false));
        EXPECT_EQ(clicks, 0);
        EXPECT_NEAR(app.UnscaledTime() - start, 5, 0.5) << "gives up at its limit, not before";
    }
}

TEST_F(BotScreenTest, FindsByNameAndToleratesMissingParents) {
    Node* outer = Box("Sheet", {0, 0});
    outer->CreateChild("Inner")->CreateChild("Deep");
    EXPECT_EQ(bot::FindInScene("Deep"), outer->FindDeep("Deep"));
    EXPECT_EQ(bot::FindUnder(outer, "Deep"), outer->FindDeep("Deep"));
    EXPECT_EQ(bot::FindUnder(nullptr, "Deep"), nullptr);
    // A failed search can be passed straight on as the parent, so chained searches need no null
    // check between them.
    EXPECT_EQ(bot::FindUnder(bot::FindInScene("NoSuchSheet"), "Deep"), nullptr);
}

TEST_F(BotScreenTest, WaitForAnswersWhetherTheConditionCameWithinTheLimit) {
    bool ready = false;
    // The flag is taken by reference, so it must outlive the routine: it is set at 2 s, while the
    // first wait, with its limit of 10 s, is still running.
    app.Routines().StartRoutine([](bool& flag) -> Task<void> {
        co_await WaitRealtime(2);
        flag = true;
    }(ready));
    EXPECT_EQ(Run(bot::WaitFor([&] { return ready; }, 10)), std::optional<bool>(true));
    EXPECT_EQ(Run(bot::WaitFor([] { return false; }, 4)), std::optional<bool>(false));
}

}  // namespace
}  // namespace zt
