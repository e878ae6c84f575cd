/*
 * Only configures ViewTransitionManager: the leaving and arriving slides are both linear and last
 * `duration`.
 */
#include "ui/nav/TabTransitionManager.h"

namespace zt {

TabTransitionManager::TabTransitionManager(std::vector<AnimatedView> views, int defaultIndex)
    : ViewTransitionManager(std::move(views), defaultIndex, {duration, Ease::Linear, Ease::Linear}) {}

}  // namespace zt
