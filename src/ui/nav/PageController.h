#pragma once
// PageController is the base of the main menu's tab pages (home, store, wallet, profile, leaderboard): the tab bar
// calls OnShown each time its page has slid in as the visible tab (not for the starting page, which shows itself).
// A component on the page's node, owned by it. Main thread only.
#include "platform/engine/Component.h"

namespace zt {

class TabGroup;

class PageController : public Component {
  public:
    virtual void OnShown() = 0;

    TabGroup* TabBar = nullptr;
};

}  // namespace zt
