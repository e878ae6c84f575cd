/*
 * Lowers the node's z angle in proportion to elapsed time, whatever the frame rate.
 */
#include "ui/TurningSpinner.h"

#include "platform/engine/Node.h"

namespace zt::ui {

void TurningSpinner::Update(float deltaTime) {
    if (!turning) return;
    float z = node()->localEulerAngles.z - degreesPerSecond * deltaTime;
    // Keeps the angle bounded: -364 becomes -4, the same direction.
    if (z <= -360) z += 360;
    node()->localEulerAngles.z = z;
}

}  // namespace zt::ui
