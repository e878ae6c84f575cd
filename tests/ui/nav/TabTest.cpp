/*
 * Drives tab groups and view transition managers by stepping an App by hand, then reads back node
 * positions, active flags and callback counts. The tab group tests build a scene with BuildBar,
 * tap or navigate, and compare what Active and Shown report. The manager tests hand over the list
 * from Views, a node tree outside the app's scene. Slides advance when the app is stepped, so a
 * position read right after a tap is the slide's starting point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "NavTestScene.h"
#include "platform/engine/App.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"
#include "ui/nav/ModalTransitionManager.h"
#include "ui/nav/PageController.h"
#include "ui/nav/TabButton.h"
#include "ui/nav/TabGroup.h"
#include "ui/nav/TabTransitionManager.h"

namespace zt {
namespace {

using testing::LoadScene;

// Counts OnShown calls, so a test can tell a page that was merely made active from one that was
// announced as shown.
class CountingPage : public PageController {
  public:
    void OnShown() override { ++shown; }
    int shown = 0;
};

// Plain pointers into the scene that BuildBar loads; nothing here owns a node, so the App has to
// outlive any use of a Bar.
struct Bar {
    TabGroup* group = nullptr;
    std::vector<TabButton*> tabs;
    std::vector<Node*> pages;
    std::vector<CountingPage*> controllers;
    Node* marker = nullptr;
};

// Three tabs "Home", "Store", "Wallet" at x -300, 0, 300 along the bottom; pages named "0", "1", "2".
Bar BuildBar(App& app, int startingPage) {
    Bar bar;
    LoadScene(app, [&bar, startingPage](Node& root) {
        Node* canvas = root.CreateChild("MainCanvas");
        canvas->Stretch();
        Node* pages = canvas->CreateChild("Pages");
        pages->Stretch();
        Node* strip = canvas->CreateChild("TabBar");
        strip->SetAnchors({0, 0}, {1, 0}, {0.5f, 0});
        strip->sizeDelta = {0, 200};
        auto* group = strip->AddComponent<TabGroup>();
        // Counts from 1: a value of 3 selects tabs[2], and one beyond the last tab falls back to
        // tabs[0].
        group->startingPage = startingPage;
        const char* names[] = {"Home", "Store", "Wallet"};
        for (int i = 0; i < 3; ++i) {
            Node* page = pages->CreateChild("Page" + std::to_string(i));
            page->Stretch();
            page->AddComponent<Image>(Color::White());
            auto* controller = page->AddComponent<CountingPage>();
            controller->TabBar = group;
            bar.pages.push_back(page);
            bar.controllers.push_back(controller);
            // Page i and tab i are added in the same pass, so both lists share one index; the
            // expectations rely on tab i opening page i.
            group->pages.push_back({std::to_string(i), page});

            Node* tab = strip->CreateChild(names[i]);
            tab->anchoredPosition = {-300.f + 300.f * i, 0};
            tab->sizeDelta = {250, 180};
            tab->AddComponent<Image>();
            auto* button = tab->AddComponent<TabButton>();
            bar.tabs.push_back(button);
            group->tabs.push_back(button);
        }
        bar.marker = strip->CreateChild("Marker");
        bar.marker->sizeDelta = {250, 10};
        // The marker is added after the tabs and lies across the middle of the selected one, so as
        // a raycast target it could take the taps meant for that tab.
        bar.marker->AddComponent<Image>()->raycastTarget = false;
        group->marker = bar.marker;
        bar.group = group;
    });
    return bar;
}

std::vector<bool> Active(const Bar& bar) {
    std::vector<bool> active;
    for (Node* page : bar.pages) active.push_back(page->ActiveSelf());
    return active;
}

std::vector<int> Shown(const Bar& bar) {
    std::vector<int> shown;
    for (CountingPage* page : bar.controllers) shown.push_back(page->shown);
    return shown;
}

TEST(TabGroup, StartsOnTheThirdTabByDefaultWithoutShowingIt) {
    App app;
    Bar bar = BuildBar(app, 3);
    EXPECT_EQ(bar.group->selectedTab, bar.tabs[2]);
    EXPECT_TRUE(bar.tabs[2]->isSelected);
    EXPECT_EQ(Active(bar), (std::vector<bool>{false, false, true}));
    // The opening page is switched on directly, without a call to OnShown; the counter moves when
    // a slide finishes.
    EXPECT_EQ(Shown(bar), (std::vector<int>{0, 0, 0}));
    EXPECT_FLOAT_EQ(bar.marker->anchoredPosition.x, 0);  // placed one frame after start
    app.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(bar.marker->anchoredPosition.x, 300);
}

TEST(TabGroup, TappingAFurtherTabSlidesBothPagesThenShowsTheNewOne) {
    App app;
    Bar bar = BuildBar(app, 1);
    app.Step(1.0 / 60);
    app.Events().Tap(bar.tabs[2]->node());
    EXPECT_EQ(bar.group->selectedTab, bar.tabs[2]);
    EXPECT_FALSE(bar.tabs[0]->isSelected);
    EXPECT_TRUE(bar.tabs[2]->isSelected);
    EXPECT_EQ(Active(bar), (std::vector<bool>{true, false, true}));
    EXPECT_FLOAT_EQ(bar.pages[2]->anchoredPosition.x, 1080);  // waits on the right
    // Two steps of 0.05 s out of a slide of 0.2 s: page 0 has gone half of 1080 to the left, page
    // 2 has 540 left to go.
    app.RunFor(0.1, 0.05);
    EXPECT_NEAR(bar.pages[0]->anchoredPosition.x, -540, 0.5f);  // linear: half-way at half time
    EXPECT_NEAR(bar.pages[2]->anchoredPosition.x, 540, 0.5f);
    EXPECT_EQ(Shown(bar), (std::vector<int>{0, 0, 0}));
    app.RunFor(0.1, 0.05);
    EXPECT_EQ(Shown(bar), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(Active(bar), (std::vector<bool>{false, false, true}));
    EXPECT_FLOAT_EQ(bar.pages[0]->anchoredPosition.x, 0);  // put back for its next entry
    EXPECT_FLOAT_EQ(bar.pages[2]->anchoredPosition.x, 0);
    EXPECT_NEAR(bar.marker->anchoredPosition.x, 300, 0.01f);

    // Back to an earlier tab: the mirror image.
    app.Events().Tap(bar.tabs[1]->node());
    EXPECT_FLOAT_EQ(bar.pages[1]->anchoredPosition.x, -1080);
    app.RunFor(0.1, 0.05);
    EXPECT_NEAR(bar.pages[2]->anchoredPosition.x, 540, 0.5f);
    app.RunFor(0.15, 0.05);
    EXPECT_EQ(Shown(bar), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(Active(bar), (std::vector<bool>{false, true, false}));
}

TEST(TabGroup, SelectedTabAgainAndWrongNamesDoNothing) {
    App app;
    Bar bar = BuildBar(app, 1);
    app.Step(1.0 / 60);
    app.Events().Tap(bar.tabs[0]->node());
    bar.group->onTabSelected(bar.tabs[0], true);  // forced onto the current page: nothing slides, no OnShown
    bar.group->NavigateTo("store");               // case matters
    bar.group->NavigateTo("Settings");
    // Checked before any time passes: a slide started by mistake would still be running here and
    // could be missed after RunFor.
    for (Node* page : bar.pages) EXPECT_EQ(app.Tweens().ActiveCount(page), 0);
    app.RunFor(0.3);
    EXPECT_EQ(bar.group->selectedTab, bar.tabs[0]);
    EXPECT_EQ(Active(bar), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Shown(bar), (std::vector<int>{0, 0, 0}));

    bar.group->NavigateTo("Store");
    app.RunFor(0.3);
    EXPECT_EQ(bar.group->selectedTab, bar.tabs[1]);
    EXPECT_EQ(Shown(bar), (std::vector<int>{0, 1, 0}));
    // A stale callback from the forced no-op above must not show a page later either.
    bar.group->NavigateTo("Home");
    app.RunFor(0.3);
    // Home goes from 0 to exactly 1 and the other counts stand still; a leftover callback would
    // show up as an extra count.
    EXPECT_EQ(Shown(bar), (std::vector<int>{1, 1, 0}));
}

TEST(TabGroup, QuickTapsEndOnTheLastTabOnly) {
    App app;
    Bar bar = BuildBar(app, 1);
    app.Step(1.0 / 60);
    app.Events().Tap(bar.tabs[1]->node());
    app.RunFor(0.1, 0.05);
    app.Events().Tap(bar.tabs[0]->node());  // back while page 0 is still leaving
    app.RunFor(0.3, 0.05);
    EXPECT_EQ(Active(bar), (std::vector<bool>{true, false, false}));
    EXPECT_FLOAT_EQ(bar.pages[0]->anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(bar.pages[1]->anchoredPosition.x, 0);
    // Page 1's slide was cut off half-way, so its OnShown did not run, while page 0 gets one call
    // for returning even though it had not fully left.
    EXPECT_EQ(Shown(bar), (std::vector<int>{1, 0, 0}));
    EXPECT_NEAR(bar.marker->anchoredPosition.x, -300, 0.01f);
}

TEST(TabGroup, StartingPageOutsideTheTabsFallsBackToTheFirst) {
    App app;
    Bar bar = BuildBar(app, 7);
    EXPECT_EQ(bar.group->selectedTab, bar.tabs[0]);
    EXPECT_EQ(Active(bar), (std::vector<bool>{true, false, false}));
}

// Three stretched views in the order Login 0, Verification 1, OTP 2; these are the indices the
// managers take as their default view and report as the current one.
struct Views {
    Node root{"root"};
    std::vector<AnimatedView> list;
    Views() {
        root.Stretch();
        for (const char* name : {"Login", "Verification", "OTP"}) {
            Node* view = root.CreateChild(name);
            view->Stretch();
            // A y other than 0 lets a test notice a slide that resets y instead of moving along x
            // alone.
            view->anchoredPosition.y = 40;
            list.push_back({name, view});
        }
    }
    Node* at(int i) const { return list[i].rectTransform; }
};

TEST(ModalTransitionManager, ViewsWaitOnTheRightAndSlideWithSineEasing) {
    App app;
    Views views;
    ModalTransitionManager manager(views.list, 0);
    EXPECT_TRUE(views.at(0)->ActiveSelf());
    for (int i : {1, 2}) {
        EXPECT_FALSE(views.at(i)->ActiveSelf());
        EXPECT_FLOAT_EQ(views.at(i)->anchoredPosition.x, 1080);
    }
    int completed = 0;
    // The callback is attached after the move has begun; this works because the slide advances
    // when the app is stepped, not inside MoveToView.
    manager.MoveToView("otp").onComplete = [&] { ++completed; };  // names are matched ignoring case
    EXPECT_EQ(manager.CurrentViewIndex(), 2);
    app.RunFor(0.25, 0.05);
    // Half-way: out-sine has gone sin(45°) of the way, in-sine 1 - cos(45°).
    float half = static_cast<float>(std::sqrt(0.5));
    // sqrt(0.5) is about 0.707, so the old view stands near -764. The new one has covered about
    // 0.293 of its 1080 and still has about 764 to go.
    EXPECT_NEAR(views.at(0)->anchoredPosition.x, -1080 * half, 1.f);
    EXPECT_NEAR(views.at(2)->anchoredPosition.x, 1080 * half, 1.f);
    EXPECT_FLOAT_EQ(views.at(2)->anchoredPosition.y, 40);  // slides along x only
    EXPECT_EQ(completed, 0);
    app.RunFor(0.3, 0.05);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(views.at(0)->ActiveSelf());
    EXPECT_FLOAT_EQ(views.at(2)->anchoredPosition.x, 0);

    // Unknown names and the current view move nothing and never run the callback.
    manager.MoveToView("Done").onComplete = [&] { ++completed; };
    manager.MoveToView("OTP").onComplete = [&] { ++completed; };
    app.RunFor(1.0);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(manager.CurrentViewIndex(), 2);
    EXPECT_EQ(app.Tweens().ActiveCount(), 0);
}

TEST(TabTransitionManager, OnlyTheDefaultIsActiveAndTheCallbackRunsOnce) {
    App app;
    Views views;
    // All views start active, so the constructor has to switch off the others itself for the next
    // check to hold.
    for (int i = 0; i < 3; ++i) views.at(i)->SetActive(true);
    TabTransitionManager manager(views.list, 1);
    EXPECT_EQ(std::vector<bool>({views.at(0)->ActiveSelf(), views.at(1)->ActiveSelf(), views.at(2)->ActiveSelf()}),
              (std::vector<bool>{false, true, false}));
    // Unlike the modal manager, which parks its waiting views at 1080, this one leaves an inactive
    // view at x 0.
    EXPECT_FLOAT_EQ(views.at(0)->anchoredPosition.x, 0);
    int completed = 0;
    manager.MoveToView("Login").onComplete = [&] { ++completed; };
    app.RunFor(0.25);
    EXPECT_EQ(completed, 1);
    manager.MoveToView("Verification");  // no callback set this time: the old one is gone
    app.RunFor(0.25);
    EXPECT_EQ(completed, 1);
}

TEST(TabTransitionManager, ManagerGoneBeforeTheSlideEndsIsSafe) {
    App app;
    Views views;
    int completed = 0;
    {
        // The manager goes out of scope before a single frame runs. Its callback must then stay
        // silent, while the view it was moving to remains active.
        TabTransitionManager manager(views.list, 0);
        manager.MoveToView("OTP").onComplete = [&] { ++completed; };
    }
    app.RunFor(0.3);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(views.at(2)->ActiveSelf());
}

}  // namespace
}  // namespace zt
