#pragma once
// TabButton is one tab of a TabGroup: a tap asks its tab bar to select it. It takes taps through a Button on its
// node (added when the scene gave it none), so click sounds and other listeners of that button hear the same
// tap. selectionChanged tells the tab's look (icon, label colours) when it is marked selected or not. Owned by its
// node. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace zt {

class Button;
class TabGroup;

class TabButton : public Component {
  public:
    void Awake() override;

    // Marks the tab (no transition; the tab bar does that).
    void SetSelected(bool selected);

    TabGroup* tabBar = nullptr;
    bool isSelected = false;
    Button* button = nullptr;
    Signal<bool> selectionChanged;

  private:
    Connection click_;
};

}  // namespace zt
