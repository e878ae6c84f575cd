#pragma once
// TabGroup is the main menu's tab bar: a row of TabButtons over a stack of pages. Selecting a tab marks it, slides
// the selection marker under it, slides to the page of the same position (pages are named by their index, "0",
// "1", ...) and, once that page has arrived, calls its PageController's OnShown. It starts on `startingPage`
// (counted from 1) without calling that page's OnShown. Owned by its node in the main-menu scene, with its
// transition manager. Main thread only.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Task.h"
#include "ui/nav/AnimatedView.h"
#include "ui/nav/TabTransitionManager.h"

namespace zt {

class Node;
class TabButton;

class TabGroup : public Component {
  public:
    static constexpr float kMarkerDuration = 0.2f;

    void Start() override;

    // Selects `button` (a tab of this bar); the selected tab again only when `forced`.
    void onTabSelected(TabButton* button, bool forced);
    // Selects the first tab whose node is named exactly `tabName`, as a tap would; other names change nothing.
    void NavigateTo(std::string_view tabName);

    [[nodiscard]] int SelectedIndex() const;

    int startingPage = 3;
    std::vector<TabButton*> tabs;
    std::vector<AnimatedView> pages;
    Node* marker = nullptr;
    TabButton* selectedTab = nullptr;
    std::unique_ptr<TabTransitionManager> transitionManager;

  private:
    void Init();
    // The marker's anchored x that puts it under `tab`.
    [[nodiscard]] float MarkerXFor(const TabButton* tab) const;
    Task<void> PlaceMarkerNextFrame();
    bool inited_ = false;
};

}  // namespace zt
