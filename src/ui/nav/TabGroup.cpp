/*
 * Ties three things together by position: tabs[i], pages[i] and the view named after i. Init runs
 * once, from Start or from the first selection, and builds the transition manager that
 * onTabSelected relies on. A selection then updates the tab marks, the marker and the page in that
 * order, and OnShown waits for the page's slide to end.
 */
#include "ui/nav/TabGroup.h"

#include <algorithm>
#include <string>

#include "core/Debug.h"
#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"
#include "ui/nav/PageController.h"
#include "ui/nav/TabButton.h"

namespace zt {

void TabGroup::Start() {
    Init();
}

void TabGroup::Init() {
    if (inited_) return;
    inited_ = true;
    for (TabButton* tab : tabs)
        if (tab && !tab->tabBar) tab->tabBar = this;
    // The default of 3 gives index 2, the third tab.
    int index = startingPage - 1;
    if (!tabs.empty() && (index < 0 || index >= static_cast<int>(tabs.size()))) {
        Debug::LogWarning("TabGroup: starting page " + std::to_string(startingPage) + " is not one of the " +
                          std::to_string(tabs.size()) + " tabs; the first is used");
        index = 0;
    }
    // The manager gets its own copy of `pages`, so later changes to the list here do not reach it.
    transitionManager = std::make_unique<TabTransitionManager>(pages, index);
    if (tabs.empty() || !tabs[index]) return;
    selectedTab = tabs[index];
    selectedTab->SetSelected(true);
    // The tabs are laid out by then.
    node()->StartRoutine(PlaceMarkerNextFrame());
}

Task<void> TabGroup::PlaceMarkerNextFrame() {
    // Awaiting NextFrame from Start would resume later in the same frame, so wait for the frame count to move.
    App* app = App::Current();
    uint64_t startFrame = app ? app->FrameCount() : 0;
    co_await WaitUntil([app, startFrame] { return !app || app->FrameCount() > startFrame; });
    if (marker && selectedTab) marker->anchoredPosition.x = MarkerXFor(selectedTab);
}

float TabGroup::MarkerXFor(const TabButton* tab) const {
    // The tab's centre brought into the marker's parent space, as a change of the marker's anchored x.
    Vec2 tabWorld = tab->node()->WorldPosition();
    Vec2 markerWorld = marker->WorldPosition();
    float scale = marker->Parent() ? marker->Parent()->LossyScale().x : 1.f;
    if (scale == 0) scale = 1;
    // The world distance is divided by the parent's scale to get anchored units: marker at
    // anchored x 10 and world x 300, tab at world x 500, scale 2 gives 10 + 200 / 2 = 110.
    return marker->anchoredPosition.x + (tabWorld.x - markerWorld.x) / scale;
}

int TabGroup::SelectedIndex() const {
    auto it = std::find(tabs.begin(), tabs.end(), selectedTab);
    return it == tabs.end() ? -1 : static_cast<int>(it - tabs.begin());
}

void TabGroup::onTabSelected(TabButton* button, bool forced) {
    // A selection made before Start still finds the manager built, and Start does not then reset
    // it to the starting page.
    Init();
    if (!button || (button->isSelected && !forced)) return;
    auto it = std::find(tabs.begin(), tabs.end(), button);
    if (it == tabs.end()) {
        Debug::LogWarning("TabGroup: the tab is not one of this bar's");
        return;
    }
    int index = static_cast<int>(it - tabs.begin());
    selectedTab = button;
    // The new tab is marked before the others are cleared, so a selectionChanged listener can
    // briefly see two selected tabs.
    button->SetSelected(true);
    for (TabButton* tab : tabs)
        if (tab && tab != button) tab->SetSelected(false);

    if (App* app = App::Current(); app && marker) {
        Node* m = marker;
        // Two slides would both write the marker's x after quick taps. The new target is measured
        // from wherever the marker stopped.
        app->Tweens().Kill(m);
        app->Tweens()
            .To(
                m, [m] { return m->anchoredPosition.x; }, [m](float x) { m->anchoredPosition.x = x; },
                MarkerXFor(button), kMarkerDuration)
            .SetEase(Ease::OutBack);
    }

    PageController* page = nullptr;
    if (index < static_cast<int>(pages.size()) && pages[index].rectTransform)
        page = pages[index].rectTransform->GetComponent<PageController>();
    // The callback runs only when the slide ends, and the page may be destroyed by then.
    std::weak_ptr<void> pageLife = page ? page->node()->LifeToken() : std::weak_ptr<void>{};
    // MoveToView returns the manager whether or not it moved, so a changed index is the sign that
    // a slide began. A forced selection of the current page therefore does not call OnShown.
    int before = transitionManager->CurrentViewIndex();
    ViewTransitionManager& transition = transitionManager->MoveToView(std::to_string(index));
    // Only a slide that started ends in OnShown; a stale callback must not wait for some later slide.
    if (transition.CurrentViewIndex() == before) return;
    // Replaces the callback of a slide that was cut short, so only the page selected last is told.
    transition.onComplete = [page, pageLife] {
        if (page && !pageLife.expired()) page->OnShown();
    };
}

void TabGroup::NavigateTo(std::string_view tabName) {
    for (TabButton* tab : tabs) {
        if (tab && tab->node()->Name() == tabName) {
            onTabSelected(tab, false);
            return;
        }
    }
}

}  // namespace zt
