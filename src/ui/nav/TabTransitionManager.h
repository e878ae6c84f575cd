#pragma once
// TabTransitionManager switches the pages of a tab bar: only the default page is active at first, and a switch
// slides both pages linearly in `duration` (0.2 s). Owned by its TabGroup. Main thread only.
#include "ui/nav/ViewTransitionManager.h"

namespace zt {

class TabTransitionManager : public ViewTransitionManager {
  public:
    static constexpr float duration = 0.2f;
    TabTransitionManager(std::vector<AnimatedView> views, int defaultIndex);
};

}  // namespace zt
