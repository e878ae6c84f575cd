#pragma once
// DemoScene shows the client's look before the real scenes exist: a header with the wallet chip, a profile card,
// the three kinds of button, a phone-number field, the avatar catalogue, the icon set, a timer ring and the
// spinner, and a tab bar. Tapping a button shows a toast. It doubles as the screenshot the render tests check.
#include "platform/engine/SceneManager.h"

namespace zt {

class DemoScene : public Scene {
  public:
    static constexpr const char* kName = "Demo";
    void Build(Node& root) override;
};

}  // namespace zt
