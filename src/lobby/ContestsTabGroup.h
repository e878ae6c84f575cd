#pragma once
// ContestsTabGroup is the small tab bar over the lobby's lists (the leaderboard's boards): it starts on its first
// tab with the other pages hidden; pressing a tab colours its label (the others take the inactive colour), slides
// the marker under it in 0.2 s and shows the page at the same position. ResetTab returns to the first tab.
// ContestsTabButton is one tab. Owned by their nodes; main thread only.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Signal.h"

namespace zt {

class Label;
class Node;

class ContestsTabButton : public Component {
  public:
    void Select();
    void DeSelect();
    Label* label = nullptr;
    Color activeColor;
    Color inactiveColor;
    bool isSelected = false;
};

class ContestsTabGroup : public Component {
  public:
    static constexpr float kMarkerDuration = 0.2f;
    // A bar of `names` under `parent` at `position`, `width` wide, switching `pages` (same order).
    static ContestsTabGroup* Create(Node* parent, const std::vector<std::string>& names, std::vector<Node*> pages,
                                    Vec2 position, float width);

    void onTabSelected(ContestsTabButton* button);
    void ResetTab();
    [[nodiscard]] int SelectedIndex() const;

    std::vector<ContestsTabButton*> tabs;
    std::vector<Node*> pages;
    Node* marker = nullptr;
    ContestsTabButton* selectedTab = nullptr;

  private:
    // Whether the marker slides to the tab shown or jumps there.
    enum class MarkerMove { Slide, Jump };
    void Show(int index, MarkerMove move);
    ConnectionBag connections_;
};

}  // namespace zt
