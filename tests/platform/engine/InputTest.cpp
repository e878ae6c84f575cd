/*
 * Feeds pointer, key and text events into the app's event system and checks which components
 * react. The fixture loads an empty scene and hangs a stretched layer under its root; tests place
 * boxes on that layer and add buttons, a scroll view or an input field. Pointer events go by
 * position to what lies on top there, while keys and text go to the focused field, so a field has
 * to be tapped before it can be edited. Positions given to the event system are canvas
 * coordinates, and a box at offset {0, 0} in the layer sits around {540, 960}.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ScrollRect.h"

namespace zt {
namespace {

// Builds nothing, so that a test's own boxes are all there is to hit.
struct Ui : Scene {
    void Build(Node&) override {}
};

struct InputFixture : ::testing::Test {
    App app;
    Node* layer = nullptr;
    void SetUp() override {
        app.Scenes().Register(0, "Ui", [] { return std::make_unique<Ui>(); });
        app.Scenes().LoadSceneImmediately(0);
        layer = app.Scenes().Root()->CreateChild("layer");
        layer->Stretch();
    }
    // The position is an offset within the parent, not a canvas point. Siblings stack in the order
    // of the calls, the latest on top.
    Node* Box(Node* parent, const char* name, Vec2 pos, Vec2 size) {
        Node* n = parent->CreateChild(name);
        n->anchoredPosition = pos;
        n->sizeDelta = size;
        n->AddComponent<Image>(Color::White());
        return n;
    }
};

TEST_F(InputFixture, TapClicksTheTopMostButtonOnly) {
    Node* under = Box(layer, "under", {0, 0}, {300, 300});
    int underClicks = 0, overClicks = 0;
    Connection c1 = under->AddComponent<Button>()->onClick.Connect([&] { ++underClicks; });
    EXPECT_EQ(app.Events().Tap(under), under);
    EXPECT_EQ(underClicks, 1);

    Node* over = Box(layer, "over", {0, 0}, {100, 100});  // later sibling: drawn and hit on top
    Connection c2 = over->AddComponent<Button>()->onClick.Connect([&] { ++overClicks; });
    // The tap is aimed at the centre of the lower box, but what lies on top at that point decides
    // who is clicked, so the upper button counts it.
    app.Events().Tap(under);
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 1);
    EXPECT_FALSE(app.Events().IsReachable(under));  // its centre is covered

    // A group that does not block raycasts lets taps through; a non-interactable one blocks but ignores them.
    auto* group = over->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    app.Events().Tap(under);
    EXPECT_EQ(underClicks, 2);
    group->blocksRaycasts = true;
    // The upper box now swallows the tap without acting on it, so neither counter moves.
    group->interactable = false;
    app.Events().Tap(under);
    EXPECT_EQ(underClicks, 2);
    EXPECT_EQ(overClicks, 1);
}

// The two Handles methods announce which events the component wants; the counters then show how
// often each arrived.
struct HoverProbe : Component {
    int enters = 0, exits = 0, clicks = 0;
    bool HandlesHover() const override { return true; }
    bool HandlesClick() const override { return true; }
    void OnPointerEnter(PointerEvent&) override { ++enters; }
    void OnPointerExit(PointerEvent&) override { ++exits; }
    void OnPointerClick(PointerEvent&) override { ++clicks; }
};

TEST_F(InputFixture, EveryHandlerOnTheNodeReceivesAndHoverEntersAndExits) {
    Node* n = Box(layer, "b", {0, 0}, {100, 100});
    int buttonClicks = 0;
    Connection c = n->AddComponent<Button>()->onClick.Connect([&] { ++buttonClicks; });
    auto* probe = n->AddComponent<HoverProbe>();
    // The pointer starts off the box, so the next move crosses its edge and must count as one
    // enter. The tap that follows happens at the same spot and must not add another.
    app.Events().PointerMove({10, 10});
    app.Events().PointerMove({540, 960});
    EXPECT_EQ(probe->enters, 1);
    app.Events().TapAt({540, 960});
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(probe->clicks, 1);
    app.Events().PointerMove({10, 10});
    EXPECT_EQ(probe->exits, 1);
    EXPECT_EQ(probe->enters, 1);
}

TEST_F(InputFixture, ReleaseOutsideTheButtonIsNoClickAndDragScrolls) {
    Node* button = Box(layer, "b", {0, 0}, {100, 100});
    int clicks = 0;
    Connection c = button->AddComponent<Button>()->onClick.Connect([&] { ++clicks; });
    app.Events().PointerDown({540, 960});
    // The release is 360 px right of the press, far outside a box 100 px wide.
    app.Events().PointerUp({900, 960});
    EXPECT_EQ(clicks, 0);

    Node* view = Box(layer, "view", {0, 0}, {400, 400});
    Node* content = Box(view, "content", {0, 0}, {400, 1200});
    // With anchor and pivot at the top left, offset 0 shows the top of the content, and y grows as
    // the content is dragged up. Content 1200 high in a view 400 high can travel 1200 - 400 = 800.
    content->SetAnchors({0, 1}, {0, 1}, {0, 1});
    content->anchoredPosition = {0, 0};
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    // Without inertia the content rests where the drag leaves it, which makes the positions below
    // exact enough to compare.
    scroll->inertia = false;
    // The normalized position runs from 1 at the top to 0 at the bottom.
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.f);
    // The centre is worked out anew for each drag because the first one moves the content: it
    // starts at y = 560 and lies at about 1060 afterwards.
    auto centre = [&] { return content->LocalToWorld().Apply(content->LocalRect().Center()); };
    app.Events().Drag(content, centre() + Vec2{0, 500}, 10);
    EXPECT_NEAR(content->anchoredPosition.y, 500, 1);
    app.Events().Drag(content, centre() + Vec2{0, 2000}, 10);
    EXPECT_NEAR(content->anchoredPosition.y, 800, 1);  // clamped to the content's extent
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.f);
}

TEST_F(InputFixture, InputFieldFiltersByContentTypeAndLimit) {
    Node* n = Box(layer, "field", {0, 0}, {400, 100});
    auto* field = n->AddComponent<InputField>();
    field->contentType = ContentType::IntegerNumber;
    field->characterLimit = 10;
    std::vector<std::string> changes;
    Connection c = field->onValueChanged.Connect([&](const std::string& t) { changes.push_back(t); });
    app.Events().TextInput("98");  // not focused: ignored
    EXPECT_EQ(field->Text(), "");
    app.Events().Tap(n);
    EXPECT_TRUE(field->IsFocused());
    // The letter, the space and the minus that is not in front are dropped first, leaving
    // 987654321099. The limit then keeps the first ten, so rejected characters do not use up room.
    app.Events().TextInput("98a7-6 54321099");
    EXPECT_EQ(field->Text(), "9876543210");
    app.Events().KeyDown(Key::Backspace);
    EXPECT_EQ(field->Text(), "987654321");
    std::string ended;
    Connection e = field->onEndEdit.Connect([&](const std::string& t) { ended = t; });
    app.Events().TapAt({10, 10});  // elsewhere: editing ends
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, "987654321");

    struct Case {
        ContentType type;
        const char* typed;
        const char* kept;
    };
    // SetText passes through the same kind of filter as typing. In the decimal row the leading
    // minus and the first point stay and the second point goes, so -1.5.2 becomes -1.52. In the
    // last row the three-byte character must survive whole while the stray byte beside it is
    // removed.
    const Case cases[] = {
        {ContentType::Pin, "1-2.3a4", "1234"},
        {ContentType::DecimalNumber, "-1.5.2", "-1.52"},
        {ContentType::Alphanumeric, "ab c_1", "abc1"},
        {ContentType::Standard,
         "a\x01\xff"
         "b\xe2\x82\xb9",
         "ab\xe2\x82\xb9"},  // control and broken bytes dropped
    };
    for (const auto& c : cases) {
        // A limit of 0 means no limit. Limit and type are set before the text, as SetText filters
        // by the rules in force when it is called.
        field->characterLimit = 0;
        field->contentType = c.type;
        field->SetText(c.typed);
        EXPECT_EQ(field->Text(), c.kept) << c.typed;
    }
}

TEST_F(InputFixture, EditingHappensAtTheCaretWhichTheKeysMove) {
    Node* n = Box(layer, "field", {0, 0}, {400, 100});
    auto* field = n->AddComponent<InputField>();
    // Each step is a key or typed text; the field's rules must hold wherever the caret stands.
    struct Step {
        // A step with a key presses it and ignores the typed text; a step without one types its
        // text.
        std::optional<Key> key;
        const char* typed;
    };
    struct Case {
        ContentType type;
        int limit;
        const char* start;
        std::vector<Step> steps;
        const char* text;
        size_t caret;
    };
    // The caret starts at the end of the text. In the first row it goes from 3 to 1 with two
    // Lefts, and typing b there gives abcd with the caret at 2. In the decimal row the minus goes
    // in front, Right moves to 2, then the second minus and second point are refused and only the
    // 3 enters, giving -132.5 with the caret at 3. The last row refuses a digit in front of the
    // sign.
    const Case cases[] = {
        {ContentType::Standard, 0, "acd", {{Key::Left, ""}, {Key::Left, ""}, {{}, "b"}}, "abcd", 2},
        {ContentType::Standard,
         0,
         "abcd",
         {{Key::Home, ""}, {Key::Delete, ""}, {Key::End, ""}, {Key::Backspace, ""}},
         "bc",
         2},
        // multi-byte characters move and delete whole
        {ContentType::Standard,
         0,
         "a\xe2\x82\xb9"
         "b",
         {{Key::Left, ""}, {Key::Backspace, ""}},
         "ab",
         1},
        // the caret stops at both ends
        {ContentType::Standard, 0, "ab", {{Key::Right, ""}, {Key::Home, ""}, {Key::Left, ""}, {{}, "x"}}, "xab", 1},
        // nothing to delete past either end
        {ContentType::Standard, 0, "ab", {{Key::Delete, ""}, {Key::Home, ""}, {Key::Backspace, ""}}, "ab", 0},
        // the limit counts the text after the caret too
        {ContentType::Pin, 4, "123", {{Key::Home, ""}, {{}, "98"}}, "9123", 1},
        // a sign only in front, one decimal point wherever it goes
        {ContentType::DecimalNumber,
         0,
         "12.5",
         {{Key::Home, ""}, {{}, "-"}, {Key::Right, ""}, {{}, "-.3"}},
         "-132.5",
         3},
        {ContentType::IntegerNumber, 0, "-5", {{Key::Home, ""}, {{}, "7"}}, "-5", 0},
    };
    for (const auto& c : cases) {
        field->contentType = c.type;
        field->characterLimit = c.limit;
        field->SetText(c.start);
        // Tapping a field without focus puts the caret at the end, which is where each row's steps
        // expect it. That is why each round finishes by taking the focus away again.
        app.Events().Tap(n);
        // Without focus, keys and text would be ignored and the remaining checks would mean
        // nothing, so the test stops here.
        ASSERT_TRUE(field->IsFocused());
        for (const auto& step : c.steps) {
            if (step.key) {
                app.Events().KeyDown(*step.key);
            } else {
                app.Events().TextInput(step.typed);
            }
        }
        EXPECT_EQ(field->Text(), c.text) << c.start;
        EXPECT_EQ(field->CaretIndex(), c.caret) << c.start;
        // This point lies off the canvas, so the tap hits nothing and ends the editing.
        app.Events().TapAt({-500, -500});
        EXPECT_FALSE(field->IsFocused());
    }
    // Focusing puts the caret at the end; keys move nothing while the field is not focused.
    field->contentType = ContentType::Standard;
    field->SetText("abc");
    app.Events().KeyDown(Key::Home);
    app.Events().Tap(n);
    EXPECT_EQ(field->CaretIndex(), 3U);
}

}  // namespace
}  // namespace zt
