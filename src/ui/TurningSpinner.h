#pragma once
// TurningSpinner turns its node clockwise at a steady rate while it is active and turning: the busy marks of the
// retry popups, the busy buttons and the OTP check. Owned by its node; main thread only.
#include "platform/engine/Component.h"

namespace zt::ui {

class TurningSpinner : public Component {
  public:
    void Awake() override { SetUpdateEnabled(true); }
    void Update(float deltaTime) override;

    void SetTurning(bool on) { turning = on; }
    bool turning = true;
    float degreesPerSecond = 100;
};

}  // namespace zt::ui
