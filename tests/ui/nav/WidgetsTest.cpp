/*
 * Checks the small UI components one at a time: a test hangs nodes on a Layer, adds the component,
 * steps the app and reads back node state, event counts or captured log lines. Where a component
 * is wired by hand, its fields are set before the first Step, since that frame is when the
 * settings take effect. Taps go through the app's event system, while the hover test calls the
 * pointer handlers directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "NavTestScene.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "support/LogCapture.h"
#include "ui/nav/ButtonAnimation.h"
#include "ui/nav/ClickableBehaviour.h"
#include "ui/nav/LabelTagReplacer.h"
#include "ui/nav/MarqueeAnim.h"
#include "ui/nav/PrimaryButton.h"
#include "ui/nav/SafeAreaResizer.h"
#include "ui/nav/ToggleButton.h"
#include "ui/nav/UiSound.h"

namespace zt {
namespace {

using test::LogCapture;

// A layer on the persistent root, so taps reach it without a scene.
Node* Layer(App& app) {
    Node* layer = app.PersistentRoot().CreateChild("Layer");
    layer->Stretch();
    layer->AddComponent<Canvas>();
    return layer;
}

TEST(PrimaryButton, BusyHidesTheCaptionTurnsTheSpinnerAndIgnoresTaps) {
    App app;
    PrimaryButton* primary = PrimaryButton::Create(Layer(app), "GetStarted", "Get OTP");
    int presses = 0;
    Connection pressed = primary->OnButtonPressed.Connect([&] { ++presses; });
    Node* spinner = primary->spinner->node();
    EXPECT_FALSE(spinner->ActiveSelf());
    // No frame has run yet: a button made by Create answers taps at once, whereas the hand-wired
    // one in the next test is tapped after its first Step.
    app.Events().Tap(primary->node());
    EXPECT_EQ(presses, 1);

    primary->SetInteractable(false);
    EXPECT_FALSE(primary->text->node()->ActiveSelf());
    EXPECT_TRUE(spinner->ActiveSelf());
    app.Events().Tap(primary->node());
    EXPECT_EQ(presses, 1);
    app.RunFor(1.0);
    // One second at 100 degrees; the tolerance of 2 degrees equals 0.02 s of turning, room for a
    // small timing difference.
    EXPECT_NEAR(spinner->localEulerAngles.z, -100, 2.f);  // clockwise, 100 degrees a second

    // While the button is hidden the spinner stands still; shown again busy, it turns again.
    primary->node()->SetActive(false);
    app.RunFor(0.5);
    float frozen = spinner->localEulerAngles.z;
    EXPECT_NEAR(frozen, -100, 2.f);
    primary->node()->SetActive(true);
    app.RunFor(0.5);
    // Half a second adds 50 degrees to where it stopped, about -150 in all; time spent hidden is
    // not caught up.
    EXPECT_NEAR(spinner->localEulerAngles.z, frozen - 50, 2.f);

    // The caption is hidden at this point; the new text must still be there when
    // SetInteractable(true) brings it back.
    primary->ChangeText("Verify");
    primary->SetInteractable(true);
    EXPECT_TRUE(primary->text->node()->ActiveSelf());
    EXPECT_EQ(primary->text->text, "Verify");
    EXPECT_FALSE(spinner->ActiveSelf());
    float stopped = spinner->localEulerAngles.z;
    app.RunFor(0.5);
    EXPECT_FLOAT_EQ(spinner->localEulerAngles.z, stopped);
    app.Events().Tap(primary->node());
    EXPECT_EQ(presses, 2);
}

TEST(PrimaryButton, SceneWiredButtonRaisesItsEventAfterStart) {
    App app;
    Node* node = Layer(app)->CreateChild("Save");
    node->AddComponent<Image>();
    auto* button = node->AddComponent<Button>();
    auto* primary = node->AddComponent<PrimaryButton>();
    primary->button = button;
    int presses = 0;
    Connection pressed = primary->OnButtonPressed.Connect([&] { ++presses; });
    primary->SetInteractable(false);  // before its first frame, with no caption or spinner wired
    app.Step(1.0 / 60);
    // The first frame must not undo a state set before it: a start-up that enabled the button
    // would fail here.
    EXPECT_FALSE(button->Interactable());
    primary->SetInteractable(true);
    app.Events().Tap(node);
    EXPECT_EQ(presses, 1);
}

TEST(ToggleButton, TapFlipsThePictureAndListenersSeeTheNewState) {
    App app;
    Node* node = Layer(app)->CreateChild("MusicToggle");
    auto* image = node->AddComponent<Image>();
    auto* button = node->AddComponent<Button>();
    auto* toggle = node->AddComponent<ToggleButton>();
    auto on = std::make_shared<Sprite>(Sprite{.name = "on"});
    auto off = std::make_shared<Sprite>(Sprite{.name = "off"});
    toggle->onSprite = on;
    toggle->offSprite = off;
    toggle->isON = true;
    app.Step(1.0 / 60);
    EXPECT_EQ(image->sprite, on);

    std::vector<bool> heard;
    // The toggle's own tap listener is connected by now and runs ahead of this one, which
    // therefore hears false after the tap from true. The null check matters later: toggle is
    // captured by reference and set to null once the component is removed.
    Connection handler = button->onClick.Connect([&] { heard.push_back(toggle && toggle->isON); });
    app.Events().Tap(node);
    EXPECT_FALSE(toggle->isON);
    EXPECT_EQ(image->sprite, off);
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    toggle->updateButton(true);
    EXPECT_EQ(image->sprite, on);
    EXPECT_EQ(heard.size(), 1u);  // no tap, no event

    EXPECT_EQ(button->onClick.Count(), 2u);
    node->RemoveComponent(toggle);
    toggle = nullptr;
    EXPECT_EQ(button->onClick.Count(), 1u);  // its tap listener went with it
    app.Events().Tap(node);
    EXPECT_EQ(heard.size(), 2u);
}

TEST(ToggleButton, MissingPicturesAreLogged) {
    App app;
    LogCapture log;
    Node* node = Layer(app)->CreateChild("SoundToggle");
    node->AddComponent<Image>();
    node->AddComponent<Button>();
    node->AddComponent<ToggleButton>();
    app.Step(1.0 / 60);
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"On Sprite Not Found.", "Off Sprite Not Found."}));
    app.Events().Tap(node);  // still toggles without pictures
    EXPECT_TRUE(node->GetComponent<ToggleButton>()->isON);
}

TEST(ButtonAnimation, HoverGrowsAndShrinksOnlyAfterSettlingAndWhileAllowed) {
    App app;
    Node* node = Layer(app)->CreateChild("Play");
    node->anchoredPosition = {10, 20};
    // A scale other than 1 shows that hover multiplies the node's own scale: a tenth more gives
    // {2.2, 2.2, 1.1}.
    node->localScale = {2, 2, 1};
    node->AddComponent<Image>();
    auto* button = node->AddComponent<Button>();
    auto* hover = node->AddComponent<ButtonAnimation>();
    PointerEvent event;

    app.RunFor(0.5);
    hover->OnPointerEnter(event);  // not settled yet
    // 0.5 + 0.6 = 1.1 s, by which time the button has settled. The early enter was dropped, not
    // postponed, so the scale is still the original.
    app.RunFor(0.6);
    EXPECT_EQ(node->localScale, (Vec3{2, 2, 1}));
    EXPECT_TRUE(hover->inited);

    hover->OnPointerEnter(event);
    app.RunFor(0.55);
    EXPECT_NEAR(node->localScale.x, 2.2f, 1e-4f);
    EXPECT_NEAR(node->localScale.z, 1.1f, 1e-4f);
    hover->OnPointerExit(event);
    // Part of the way through shrinking, so that the release below has a running animation to
    // stop.
    app.RunFor(0.25);
    EXPECT_GT(node->localScale.x, 2.f);
    hover->OnPointerUp(event);  // a release stops the animation and restores at once
    EXPECT_EQ(node->localScale, (Vec3{2, 2, 1}));
    node->anchoredPosition = {99, 99};
    node->SetActive(false);
    node->SetActive(true);  // re-enabling restores too
    EXPECT_EQ(node->anchoredPosition, (Vec2{10, 20}));

    button->SetInteractable(false);
    hover->OnPointerEnter(event);
    app.RunFor(0.55);
    EXPECT_EQ(node->localScale, (Vec3{2, 2, 1}));
    button->SetInteractable(true);
    hover->LockRaycasts();
    hover->OnPointerEnter(event);
    app.RunFor(0.55);
    EXPECT_EQ(node->localScale, (Vec3{2, 2, 1}));

    hover->ResetButtonState();
    EXPECT_FALSE(hover->inited);
    // After a reset the button settles anew and takes the position it finds then, so {0, 0}
    // replaces {10, 20} as the default.
    node->anchoredPosition = {0, 0};
    app.RunFor(1.1);
    EXPECT_TRUE(hover->inited);
    EXPECT_EQ(hover->defaultPos, (Vec2{0, 0}));
}

TEST(ButtonAnimation, LeavesTheButtonItsPress) {
    App app;
    Node* node = Layer(app)->CreateChild("Play");
    node->AddComponent<Image>();
    node->AddComponent<ButtonAnimation>();  // first on the node, yet the press is the button's
    auto* button = node->AddComponent<Button>();
    int clicks = 0;
    Connection clicked = button->onClick.Connect([&] { ++clicks; });
    app.Events().PointerDown(node->WorldPosition());
    EXPECT_TRUE(button->Pressed());
    app.Events().PointerUp(node->WorldPosition());
    EXPECT_EQ(clicks, 1);
}

TEST(ClickableBehaviour, PlaysTheClickOnlyForInteractableObjects) {
    App app;
    int clicks = 0;
    Node* layer = Layer(app);
    Node* sound = layer->CreateChild("Sound");
    sound->AddComponent<UiSound>()->playClick = [&] { ++clicks; };
    Node* withButton = layer->CreateChild("Button");
    // Both nodes would otherwise share the same centre point; 300 to either side keeps them apart,
    // so a tap on one does not land on the other.
    withButton->anchoredPosition = {-300, 0};
    withButton->AddComponent<Image>();
    auto* button = withButton->AddComponent<Button>();
    withButton->AddComponent<ClickableBehaviour>();
    Node* plain = layer->CreateChild("Banner");
    plain->anchoredPosition = {300, 0};
    plain->AddComponent<Image>();
    plain->AddComponent<ClickableBehaviour>();
    app.Step(1.0 / 60);

    app.Events().Tap(withButton);
    app.Events().Tap(plain);
    // One click from each: an object with no Button counts as interactable.
    EXPECT_EQ(clicks, 2);
    button->SetInteractable(false);
    app.Events().Tap(withButton);
    EXPECT_EQ(clicks, 2);

    sound->DestroyImmediate();  // a scene without a sound: silence, no fault
    // Enabled again so that the silence that follows comes from the missing sound and not from a
    // disabled button.
    button->SetInteractable(true);
    app.Events().Tap(withButton);
    app.Events().Tap(plain);
    EXPECT_EQ(clicks, 2);
}

TEST(MarqueeAnim, ScrollsLeftAndComesBackFromTheRightEdge) {
    App app;
    Node* parent = Layer(app)->CreateChild("Ticker");
    parent->SetSize({1000, 80});
    Node* text = parent->CreateChild("Text");
    // Anchor and pivot lie on the left edge, so x is the distance from the parent's left side to
    // the text's: -200 is just out of view on the left, 1000 just out on the right.
    text->SetAnchors({0, 0.5f}, {0, 0.5f}, {0, 0.5f});
    text->SetSize({200, 60});
    text->anchoredPosition.x = 123;
    text->AddComponent<Label>("Win big today");
    auto* marquee = text->AddComponent<MarqueeAnim>();
    marquee->speed = 100;
    app.Step(0.05);
    EXPECT_NEAR(text->anchoredPosition.x, -5, 0.01f);  // placed at 0 at start, then one frame of movement
    // 2 s in all at 100 a second gives -200, exactly minus the width; the wrap needs a value below
    // that, so it comes with the next step, at -205.
    app.RunFor(1.95, 0.05);
    EXPECT_NEAR(text->anchoredPosition.x, -200, 0.05f);  // not yet below minus its width
    app.Step(0.05);
    EXPECT_FLOAT_EQ(text->anchoredPosition.x, 1000);
}

TEST(SafeAreaResizer, AnchorsFollowTheSafeAreaOfTheMainCanvas) {
    App app;
    // The area runs from 108 up to 108 + 1704 = 1812 on a height of 1920; the expected anchors are
    // these two divided by 1920, about 0.056 and 0.944.
    app.SetSafeArea(Rect{0, 108, 1080, 1704});  // a notch above and the gesture bar below
    LogCapture log;

    Node* tagged = Layer(app);
    tagged->SetTag("MainCanvas");
    Node* inner = tagged->CreateChild("Panel")->CreateChild("Fitted");
    inner->AddComponent<SafeAreaResizer>();

    Node* untagged = Layer(app);
    Node* stray = untagged->CreateChild("Stray");
    stray->AddComponent<SafeAreaResizer>();

    // This one has no canvas above it at all, while Stray has one without the tag; the two cases
    // log different errors and keep the default anchors of 0.5.
    Node* loose = app.PersistentRoot().CreateChild("Loose")->CreateChild("Inner");
    loose->AddComponent<SafeAreaResizer>();

    app.Step(1.0 / 60);
    EXPECT_EQ(inner->anchorMin, (Vec2{0, 108.f / 1920}));
    EXPECT_EQ(inner->anchorMax, (Vec2{1, 1812.f / 1920}));
    EXPECT_EQ(stray->anchorMin, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(loose->anchorMax, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"Canvas with \"MainCanvas\" Tag Not Found", "Canvas Not Found in The Parent"}));
}

TEST(LabelTagReplacer, ReplacesEveryTagInOrder) {
    struct Case {
        std::string text;
        std::vector<LabelTag> tags;
        std::string expected;
    };
    // The last row covers tags that change nothing: an empty one, which is passed over rather than
    // matched everywhere, and one that does not occur in the text.
    const Case cases[] = {
        {"© {{companyName}}. {{companyName}} Games", {{"{{companyName}}", "Velmora"}}, "© Velmora. Velmora Games"},
        {"{{a}}", {{"{{a}}", "{{b}}"}, {"{{b}}", "done"}}, "done"},  // each works on the result of the one before
        {"aaa", {{"a", "aa"}}, "aaaaaa"},                            // a replacement holding its tag is not redone
        {"keep {{x}}", {{"", "oops"}, {"{{y}}", "-"}}, "keep {{x}}"},
    };
    for (const Case& c : cases) EXPECT_EQ(LabelTagReplacer::Replace(c.text, c.tags), c.expected) << c.text;

    // The rows above call Replace directly; this part checks that the component applies its tags
    // to the Label on its own node by the first frame.
    App app;
    Node* node = Layer(app)->CreateChild("Company");
    auto* label = node->AddComponent<Label>("by {{companyName}}");
    auto* replacer = node->AddComponent<LabelTagReplacer>();
    replacer->tags = {{"{{companyName}}", "Velmora"}};
    app.Step(1.0 / 60);
    EXPECT_EQ(label->text, "by Velmora");
}

}  // namespace
}  // namespace zt
