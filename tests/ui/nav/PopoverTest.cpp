/*
 * Exercises the popover controller's stack on a small menu scene: three pages, one sheet and a
 * button that opens the first page. BuildMenu lays the scene out and runs its first frame, in
 * which the controller finds the popovers and puts them away. The tests then open and close them
 * by taps or direct calls, and run game time to get past the slides. RecordingPopover counts what
 * the controller asked for, so a test can tell a close that was requested from one that has
 * finished.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NavTestScene.h"
#include "core/Constants.h"
#include "core/Extentions.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/Node.h"
#include "support/LogCapture.h"
#include "ui/nav/PopoverView.h"
#include "ui/nav/PopoverViewController.h"

namespace zt {
namespace {

using test::LogCapture;
using testing::LoadScene;

// A popover that records what the controller asks of it. It takes Show() or Show(args), as configured, and reads
// KModeSelect from its arguments like the contest lists do.
class RecordingPopover : public PopoverView {
  public:
    using PopoverView::Show;
    void Show() override {
        // Returning before the count and SlideIn leaves the node inactive, which is what the test
        // of the wrong form looks for.
        if (takesArgs) return;  // the form it does not take stays the empty base one
        ++shows;
        SlideIn();
    }
    void Show(const ArgumentList& args) override {
        if (!takesArgs) return;
        ++shows;
        // On a missing key or a wrong type the reason goes to argError and mode becomes empty, so
        // a value from an earlier Show does not linger.
        mode = Extentions::GetValueByKey<std::string>(args, Constants::KModeSelect, &argError).value_or("");
        SlideIn();
    }
    void Hide() override {
        ++hides;
        // The callback runs when the slide-out completes. Between the two, hides is ahead of
        // hidden; a slide-out that is cut short never raises hidden.
        SlideOut([this] { ++hidden; });
    }
    // Keeps the flag of each call in order, so an empty list means focus was never given.
    void OnFocus(bool dataUpdated) override { focus.push_back(dataUpdated); }

    bool takesArgs = false;
    int shows = 0, hides = 0, hidden = 0;
    std::string mode, argError;
    std::vector<bool> focus;
    Node* backArrow = nullptr;
};

// Plain pointers into the scene, which owns the nodes and components; they are valid only while
// the App and its scene live.
struct Menu {
    PopoverViewController* controller = nullptr;
    RecordingPopover* settings = nullptr;  // page
    RecordingPopover* history = nullptr;   // page
    RecordingPopover* contests = nullptr;  // page, Show(args)
    RecordingPopover* rules = nullptr;     // sheet
    Node* openSettings = nullptr;
};

// Builds one popover under the canvas. A page is a single node that moves as a whole; a sheet
// splits into a backdrop that stays in place and a panel that moves over it. Both get a back arrow
// in the top left corner.
RecordingPopover* AddPopover(Node& canvas, const std::string& name, PopoverStyle style) {
    Node* root = canvas.CreateChild(name);
    root->Stretch();
    Image* backdrop = nullptr;
    Node* panel = root;
    if (style == PopoverStyle::Sheet) {
        Node* back = root->CreateChild("Backdrop");
        back->Stretch();
        backdrop = back->AddComponent<Image>(Color::Black().WithAlpha(1));  // the scene's colour; start clears it
        panel = root->CreateChild("Sheet");
        panel->Stretch();
    }
    panel->AddComponent<Image>(Color::White());
    Node* arrow = panel->CreateChild("Back");
    arrow->SetAnchors({0, 1}, {0, 1}, {0, 1});
    arrow->sizeDelta = {120, 120};
    arrow->AddComponent<Image>();
    auto* backButton = arrow->AddComponent<Button>();
    auto* view = root->AddComponent<RecordingPopover>();
    view->style = style;
    // A page has no separate panel and leaves this null; its own node is what slides, as the
    // position checks on node() show.
    view->panel = panel == root ? nullptr : panel;
    view->backdrop = backdrop;
    view->backArrow = arrow;
    // The controller is looked up when the arrow is tapped, so the arrow follows the same path as
    // any other caller of GoBack.
    backButton->onClick.Connect([] { PopoverViewController::Instance()->GoBack(false); }).Release();
    return view;
}

Menu BuildMenu(App& app) {
    Menu menu;
    // The lambda fills the local menu by reference, which works because LoadScene builds the scene
    // before it returns.
    LoadScene(app, [&menu](Node& root) {
        Node* canvas = root.CreateChild("MainCanvas");
        canvas->Stretch();
        Node* page = canvas->CreateChild("HomePage");
        page->Stretch();
        page->AddComponent<Image>(Color::White());
        menu.openSettings = page->CreateChild("SettingsButton");
        menu.openSettings->sizeDelta = {200, 200};
        menu.openSettings->AddComponent<Image>();
        auto* open = menu.openSettings->AddComponent<Button>();
        menu.controller = canvas->AddComponent<PopoverViewController>();
        menu.settings = AddPopover(*canvas, "Settings", PopoverStyle::Page);
        menu.history = AddPopover(*canvas, "History", PopoverStyle::Page);
        menu.contests = AddPopover(*canvas, "Contests", PopoverStyle::Page);
        // Set before any Show, because the flag decides which of the two forms this popover
        // answers.
        menu.contests->takesArgs = true;
        menu.rules = AddPopover(*canvas, "Rules", PopoverStyle::Sheet);
        // The click handler outlives this function, so it captures a copy of the pointer rather
        // than a reference to the local menu.
        RecordingPopover* settings = menu.settings;
        open->onClick.Connect([settings] { PopoverViewController::Instance()->Show(settings); }).Release();
    });
    return menu;
}

// LoadScene has already run the frame in which the controller starts, so the views can be checked
// without running more time. The backdrop was built opaque; an alpha of 0 shows that the start
// reset it.
TEST(PopoverViewController, SceneStartFindsEveryPopoverAndPutsThemAway) {
    App app;
    Menu menu = BuildMenu(app);
    EXPECT_EQ(PopoverViewController::Instance(), menu.controller);
    EXPECT_EQ(menu.controller->ViewStackCount(), 0);
    EXPECT_EQ(menu.controller->Views().size(), 4u);
    for (RecordingPopover* view : {menu.settings, menu.history, menu.contests, menu.rules})
        EXPECT_FALSE(view->node()->ActiveSelf()) << view->node()->Name();
    EXPECT_FLOAT_EQ(menu.rules->backdrop->color.a, 0.f);
}

// In a scene without a controller the lookup gives null, so code that may run there has to check
// the result.
TEST(PopoverViewController, InstanceIsOnlyFoundNeverMade) {
    App app;
    LoadScene(app, [](Node& root) { root.CreateChild("Empty"); });
    EXPECT_EQ(PopoverViewController::Instance(), nullptr);
}

TEST(PopoverViewController, PageSlidesInFromTheLeftAndBackClosesTheTopWithFocusBelow) {
    App app;
    Menu menu = BuildMenu(app);
    app.Events().Tap(menu.openSettings);
    EXPECT_TRUE(menu.settings->node()->ActiveSelf());
    // No frame has run since the tap, so this is the starting position: one canvas width, 1080, to
    // the left.
    EXPECT_EQ(menu.settings->node()->anchoredPosition, (Vec2{-1080, 0}));
    app.RunFor(0.25);
    EXPECT_NEAR(menu.settings->node()->anchoredPosition.x, 0, 0.01f);

    menu.controller->Show(menu.history);
    app.RunFor(0.25);
    EXPECT_EQ(menu.controller->ViewStackCount(), 2);
    menu.controller->GoBack(true);
    EXPECT_EQ(menu.history->hides, 1);
    // The page underneath gets the same flag that GoBack was given.
    EXPECT_EQ(menu.settings->focus, (std::vector<bool>{true}));
    EXPECT_EQ(menu.controller->ViewStackCount(), 1);
    // Closing is slower than opening: at 0.4 s the page is still active, and by 0.55 s it is put
    // away and its callback has run once.
    app.RunFor(0.4);
    EXPECT_TRUE(menu.history->node()->ActiveSelf());  // still sliding out
    EXPECT_EQ(menu.history->hidden, 0);
    app.RunFor(0.15);
    EXPECT_FALSE(menu.history->node()->ActiveSelf());
    EXPECT_EQ(menu.history->hidden, 1);
    EXPECT_NEAR(menu.history->node()->anchoredPosition.x, -1080, 0.01f);

    // The back arrow of the last one: nothing is left to focus.
    app.Events().Tap(menu.settings->backArrow);
    app.RunFor(0.6);
    EXPECT_EQ(menu.controller->ViewStackCount(), 0);
    EXPECT_FALSE(menu.settings->node()->ActiveSelf());
    // Still the single entry from the earlier GoBack: closing the last popover added none.
    EXPECT_EQ(menu.settings->focus, (std::vector<bool>{true}));
    menu.controller->GoBack(false);  // empty stack: nothing happens
    EXPECT_EQ(menu.settings->hides, 1);
}

// For a sheet only the panel travels, by one canvas height of 1920, while the backdrop fades
// between 0 and 0.8. A horizontal move here would mean it was treated as a page.
TEST(PopoverViewController, SheetRisesOverItsBackdropAndLeavesDownwards) {
    App app;
    Menu menu = BuildMenu(app);
    menu.controller->Show(menu.rules);
    Node* sheet = menu.rules->Panel();
    EXPECT_EQ(sheet->anchoredPosition, (Vec2{0, -1920}));
    EXPECT_FLOAT_EQ(menu.rules->backdrop->color.a, 0.f);
    app.RunFor(0.1);
    // Out-quad has covered 1 - 0.5 * 0.5 = 0.75 of the way at half time, which puts the sheet near
    // y = -480, well above the -960 tested for.
    EXPECT_GT(sheet->anchoredPosition.y, -1920 / 2.f);  // out-quad: more than half-way at half time
    app.RunFor(0.15);
    EXPECT_NEAR(sheet->anchoredPosition.y, 0, 0.01f);
    EXPECT_EQ(menu.rules->node()->anchoredPosition, (Vec2{0, 0}));  // the backdrop's node stays put
    EXPECT_NEAR(menu.rules->backdrop->color.a, 0.8f, 0.001f);

    app.Events().Tap(menu.rules->backArrow);
    app.RunFor(0.55);
    EXPECT_FALSE(menu.rules->node()->ActiveSelf());
    EXPECT_NEAR(sheet->anchoredPosition.y, -1920, 0.01f);
    EXPECT_NEAR(sheet->anchoredPosition.x, 0, 0.01f);
}

// The level is the number of popovers to close, not the position to return to: with three open,
// level 2 closes the sheet and the history page and leaves the settings page.
TEST(PopoverViewController, GoBackToClosesUpToTheLevelAndFocusesWhatRemains) {
    struct Case {
        int open;
        int level;
        int left;
        bool focusCalled;
        bool warned;
    };
    const Case cases[] = {
        {3, 100, 0, false, false},  // closes everything, nobody to focus
        {1, 2, 0, false, false},    // more levels than popovers: stops when empty
        {3, 2, 1, true, false},     // the bottom one is visible again
        {2, 0, 2, false, true},     // levels must be positive
        {2, -1, 2, false, true},
    };
    for (const Case& c : cases) {
        // A new App for each case starts the stack, the counters and the focus lists from nothing.
        App app;
        Menu menu = BuildMenu(app);
        RecordingPopover* order[] = {menu.settings, menu.history, menu.rules};
        for (int i = 0; i < c.open; ++i) menu.controller->Show(order[i]);
        app.RunFor(0.25);
        // Capturing starts after the popovers are open, so only GoBackTo and the slides after it
        // can add warnings.
        LogCapture log;
        menu.controller->GoBackTo(c.level, true);
        app.RunFor(0.6);
        std::string label = "open " + std::to_string(c.open) + " level " + std::to_string(c.level);
        EXPECT_EQ(menu.controller->ViewStackCount(), c.left) << label;
        // Watching the settings page alone is enough: it is the bottom of the stack, and in the
        // one case that gives focus it is the only one left.
        EXPECT_EQ(!menu.settings->focus.empty(), c.focusCalled) << label;
        for (int i = 0; i < c.open; ++i)
            EXPECT_EQ(order[i]->node()->ActiveSelf(), i < c.left) << label << " popover " << i;
        if (c.warned)
            EXPECT_EQ(log.Texts(LogLevel::Warning), (std::vector<std::string>{"Levels should be greater than 0"}))
                << label;
        else
            EXPECT_TRUE(log.Texts(LogLevel::Warning).empty()) << label;
    }
}

// Only the popover that becomes the top is focused; the one below it hears nothing. Stack() lists
// from the bottom up.
TEST(PopoverViewController, FocusGoesToTheNewTopWhenSeveralRemain) {
    App app;
    Menu menu = BuildMenu(app);
    menu.controller->Show(menu.settings);
    menu.controller->Show(menu.history);
    menu.controller->Show(menu.rules);
    menu.controller->GoBack(true);
    EXPECT_EQ(menu.history->focus, (std::vector<bool>{true}));
    EXPECT_TRUE(menu.settings->focus.empty());
    EXPECT_EQ(menu.controller->Stack(), (std::vector<PopoverView*>{menu.settings, menu.history}));
}

TEST(PopoverViewController, ArgumentsReachThePopoverAndTheWrongFormShowsNothing) {
    App app;
    Menu menu = BuildMenu(app);
    // A key given twice: the first value counts.
    menu.controller->Show(menu.contests, {{Constants::KModeSelect, std::string("Classic")},
                                          {Constants::KModeSelect, std::string("Turbo")}});
    app.RunFor(0.25);
    EXPECT_EQ(menu.contests->mode, "Classic");
    EXPECT_TRUE(menu.contests->node()->ActiveSelf());
    menu.controller->GoBack(false);
    app.RunFor(0.6);

    // A value of the wrong type is an error value, not a crash.
    menu.controller->Show(menu.contests, {{Constants::KModeSelect, 3}});
    // The first Show left "Classic" here, so an empty mode proves that the failed lookup replaced
    // it.
    EXPECT_EQ(menu.contests->mode, "");
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix check; the type name that follows is left open.
    EXPECT_EQ(menu.contests->argError.rfind("The value associated with the key 'KModeSelect' is not of type ", 0), 0u);
    menu.controller->GoBack(false);
    app.RunFor(0.6);

    // Show() on a popover that takes arguments: pushed, never displayed.
    menu.controller->Show(menu.contests);
    app.RunFor(0.25);
    EXPECT_EQ(menu.controller->ViewStackCount(), 1);
    EXPECT_FALSE(menu.contests->node()->ActiveSelf());
}

// Showing a popover in mid slide-out must cancel that slide. If the old one ran on, its end would
// deactivate the node after it had been reopened.
TEST(PopoverViewController, ReopeningWhileClosingStaysOpen) {
    App app;
    Menu menu = BuildMenu(app);
    menu.controller->Show(menu.settings);
    app.RunFor(0.25);
    menu.controller->GoBack(false);
    app.RunFor(0.2);  // half-way out
    menu.controller->Show(menu.settings);
    app.RunFor(0.6);  // past the end of the old slide-out
    EXPECT_TRUE(menu.settings->node()->ActiveSelf());
    EXPECT_NEAR(menu.settings->node()->anchoredPosition.x, 0, 0.01f);
    // Zero confirms that the completion callback of the interrupted slide-out did not run.
    EXPECT_EQ(menu.settings->hidden, 0);
}

TEST(PopoverViewController, ShowWithoutAPopoverIsLoggedAndIgnored) {
    App app;
    Menu menu = BuildMenu(app);
    LogCapture log;
    menu.controller->Show(nullptr);
    // The empty list selects the form with arguments; both forms must log one error each and leave
    // the stack alone.
    menu.controller->Show(nullptr, {});
    EXPECT_EQ(menu.controller->ViewStackCount(), 0);
    EXPECT_EQ(log.Errors(), 2);
}

}  // namespace
}  // namespace zt
