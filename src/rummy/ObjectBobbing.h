#pragma once
// ObjectBobbing floats its node gently up and down: from where it stood when it started, raised by sin(time in
// seconds) x heightFactor. A decoration of the table's screens. Owned by its node. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Rummy {

class ObjectBobbing : public zt::Component {
  public:
    void Start() override;
    void Update(float deltaTime) override;

    float heightFactor = 3.0F;

  private:
    zt::Vec2 start_{0, 0};
};

}  // namespace Rummy
