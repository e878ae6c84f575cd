/*
 * Start records the resting position and Update sets an absolute offset from it, so the movement
 * never drifts; without an app the node stays at rest.
 */
#include "rummy/ObjectBobbing.h"

#include <cmath>

#include "platform/engine/App.h"
#include "platform/engine/Node.h"

namespace Rummy {

void ObjectBobbing::Start() {
    start_ = node()->anchoredPosition;
    SetUpdateEnabled(true);
}

void ObjectBobbing::Update(float /*deltaTime*/) {
    const zt::App* app = zt::App::Current();
    const float t = app != nullptr ? static_cast<float>(app->Time()) : 0.0F;
    node()->anchoredPosition = start_ + zt::Vec2{0, std::sin(t) * heightFactor};
}

}  // namespace Rummy
