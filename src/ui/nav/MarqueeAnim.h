#pragma once
// MarqueeAnim scrolls a label leftwards through its parent for ever: `speed` canvas units a second, and once the
// label is wholly out on the left it comes back in from the parent's right edge. The label's width is its
// rectangle's. Owned by its node. Main thread only.
#include "platform/engine/Component.h"

namespace zt {

class Label;

class MarqueeAnim : public Component {
  public:
    void Start() override;
    void Update(float deltaTime) override;

    Label* label = nullptr;
    float speed = 50.f;
};

}  // namespace zt
