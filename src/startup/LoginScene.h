#pragma once
// The login scene: the four views of the OTP login and the LoginScreenController that runs them.
#include "platform/engine/SceneManager.h"

namespace zt {

class LoginScene : public Scene {
  public:
    void Build(Node& root) override;
};

}  // namespace zt
