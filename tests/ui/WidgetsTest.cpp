/*
 * Drives the shared widgets through a real App: alerts, the loading overlay and the profile photo.
 * The alert and loader tests run frames between steps, because sliding, fading and removal take
 * game time, and then check what is left on screen. Each test makes its own App before it asks for
 * a widget's instance. The photo test needs no frames and reads its results straight after the
 * calls.
 */
#include <gtest/gtest.h>

#include "core/ProfilePhotoHelper.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/log/Log.h"
#include "support/LogCapture.h"
#include "ui/AlertSlider.h"
#include "ui/Loader.h"
#include "ui/ProfilePhoto.h"

namespace zt {
namespace {

// Counts the alerts alive by node name among the direct children of the persistent root; each
// comparison adds 0 or 1. An alert still counts while it slides out and drops out once its node is
// removed.
int AlertCount(App& app) {
    int n = 0;
    for (auto& child : app.PersistentRoot().Children()) n += child->Name() == "[ Alert Slider ]";
    return n;
}

TEST(AlertSlider, OneButtonAlertClosesOnBackdropWithoutItsAction) {
    App app;
    int primary = 0;
    AlertSlider* alert = AlertSlider::Instance()->Show("Saved", "OK", "")->OnPrimaryAction([&] { ++primary; });
    EXPECT_FALSE(alert->secondaryButton->node()->ActiveSelf());
    // Long enough for the slide-in to end, so the drawer rests at y = 0 and the backdrop has its
    // full dimming.
    app.RunFor(0.3);
    EXPECT_NEAR(alert->drawer->anchoredPosition.y, 0, 0.5f);
    EXPECT_NEAR(alert->backdrop->color.a, 0.7f, 0.01f);
    app.Events().TapAt({540, 1800});  // above the sheet: the backdrop
    app.RunFor(0.5);
    EXPECT_EQ(primary, 0);
    EXPECT_EQ(AlertCount(app), 0);
}

// Each Show makes an alert of its own with its own actions, and the later one lies on top. Closing
// the second must leave the first usable with its callbacks intact.
TEST(AlertSlider, TwoAlertsAreSeparateAndButtonsRunTheirActionsAfterHiding) {
    App app;
    std::vector<std::string> calls;
    AlertSlider* first = AlertSlider::Instance()->Show("Quit?", "Yes", "No");
    first->OnPrimaryAction([&] { calls.push_back("yes"); })->OnSecondaryAction([&] { calls.push_back("no"); });
    AlertSlider* second = AlertSlider::Instance()->Show("Locked", "Retry", "")->LockBackdrop();
    second->OnPrimaryAction([&] { calls.push_back("retry"); });
    EXPECT_NE(first, second);
    app.RunFor(0.3);
    app.Events().TapAt({540, 1800});  // the top alert's backdrop is locked: nothing happens
    app.RunFor(0.3);
    EXPECT_EQ(AlertCount(app), 2);
    app.Events().Tap(second->primaryButton->node());
    app.RunFor(0.5);
    // Only the tapped alert's action has run, and one alert remains: the first.
    EXPECT_EQ(calls, (std::vector<std::string>{"retry"}));
    EXPECT_EQ(AlertCount(app), 1);
    app.Events().Tap(first->secondaryButton->node());
    app.Events().Tap(first->secondaryButton->node());  // a second tap while hiding does nothing more
    app.RunFor(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"retry", "no"}));
    EXPECT_EQ(AlertCount(app), 0);
}

// The overlay is reused while it is up and replaced after Hide. A text too short to show changes
// neither the line nor its visibility, so Show("") keeps the earlier caption.
TEST(Loader, TextRulesFadeAndRecreation) {
    App app;
    Loader& loader = Loader::Instance();
    SpinnerView* view = loader.View();
    EXPECT_FLOAT_EQ(view->canvasGroup->alpha, 0.f);
    loader.Show("x");
    app.RunFor(0.3);
    EXPECT_FLOAT_EQ(view->canvasGroup->alpha, 1.f);
    EXPECT_FALSE(view->loadingText->node()->ActiveSelf());  // one character leaves the line as it was
    loader.Show("Loading contests");
    EXPECT_TRUE(view->loadingText->node()->ActiveSelf());
    EXPECT_EQ(view->loadingText->text, "Loading contests");
    loader.Show("");
    EXPECT_EQ(view->loadingText->text, "Loading contests");
    EXPECT_EQ(&Loader::Instance(), &loader);
    // A weak token tells whether the old node still exists without touching it; the view pointer
    // must not be used once the overlay has gone.
    std::weak_ptr<void> oldOverlay = view->node()->LifeToken();
    loader.Hide();
    app.RunFor(0.5);
    EXPECT_TRUE(oldOverlay.expired());  // the old overlay is gone; a new one starts hidden
    Loader& next = Loader::Instance();
    EXPECT_FLOAT_EQ(next.View()->canvasGroup->alpha, 0.f);
}

TEST(ProfilePhoto, CatalogueFallsBackAndWidgetShowsData) {
    App app;
    auto& helper = ProfilePhotoHelper::Instance();
    {
        // The capture lives only for this block, so the exact list below covers the catalogue
        // lookups and nothing from the widget part.
        test::LogCapture log;
        helper.sprites = {std::make_shared<Sprite>(Sprite{.name = "p0"}),
                          std::make_shared<Sprite>(Sprite{.name = "p1"})};
        helper.colors = {Color::Hex(0x112233)};
        // With two sprites, index 1 is the last valid one and logs nothing. Index 2 falls back to
        // the first sprite, and colour index -1 to the first colour, with one error each.
        EXPECT_EQ(helper.GetProfileSprite(1)->name, "p1");
        EXPECT_EQ(helper.GetProfileSprite(2)->name, "p0");
        EXPECT_EQ(helper.GetBackdropColor(-1), Color::Hex(0x112233));
        EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"Sprite Index Greater than Available Sprites",
                                                                        "Background Index Greater than Colors"}));
    }

    Node root("root");
    ProfilePhoto* photo = ProfilePhoto::Create(&root, 200, ProfilePhoto::NameTag::None);
    photo->UpdateData({helper.GetProfileSprite(1), Color::Hex(0x445566), "Asha", "98XXXX3210"});
    EXPECT_EQ(photo->photo->sprite->name, "p1");
    EXPECT_EQ(photo->backdrop->color, Color::Hex(0x445566));
    EXPECT_EQ(photo->Label->text, "Asha");
    // Without a name tag the label still receives its text but stays hidden, so switching the tag
    // on later needs no new data.
    EXPECT_FALSE(photo->LabelObject->ActiveSelf());
    photo->ShowNameTag(true);
    EXPECT_TRUE(photo->LabelObject->ActiveSelf());
}

}  // namespace
}  // namespace zt
