#pragma once
// RectMask clips its node's descendants to the node's rectangle, for drawing and for pointer hits (list viewports).
#include "platform/engine/Component.h"

namespace zt {

class RectMask : public Component {
  public:
    RectMask() = default;
    bool ShapesDescendants() const override { return true; }
};

}  // namespace zt
