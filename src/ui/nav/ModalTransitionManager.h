#pragma once
// ModalTransitionManager switches the steps of a full-screen flow (the login screen's views): every view but the
// default waits off-screen to the right, and a switch takes 0.5 s, the leaving view easing out-sine and the
// arriving one in-sine. Owned by the screen controller that creates it. Main thread only.
#include "ui/nav/ViewTransitionManager.h"

namespace zt {

class ModalTransitionManager : public ViewTransitionManager {
  public:
    static constexpr float duration = 0.5f;
    ModalTransitionManager(std::vector<AnimatedView> views, int defaultIndex);
};

}  // namespace zt
