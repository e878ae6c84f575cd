#pragma once
// SafeAreaResizer fits its object to the screen's safe area (clear of notches and system bars): at start it sets
// the object's anchors to the safe area as fractions of the main canvas, the canvas above it tagged "MainCanvas".
// A missing canvas is logged and nothing changes. Owned by its node. Main thread only.
#include "platform/engine/Component.h"

namespace zt {

class SafeAreaResizer : public Component {
  public:
    static constexpr const char* kMainCanvasTag = "MainCanvas";

    void Start() override;
    // Fits now; false (logged) when there is no main canvas to fit against.
    bool Fit();
};

}  // namespace zt
