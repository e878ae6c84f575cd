#pragma once
// A main-menu-like scene built by a lambda, so each test lays out only what it drives.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"

namespace zt::testing {

class LambdaScene : public Scene {
  public:
    explicit LambdaScene(std::function<void(Node&)> build) : build_(std::move(build)) {}
    void Build(Node& root) override { build_(root); }

  private:
    std::function<void(Node&)> build_;
};

// Loads a scene made by `build` as scene 2 and runs its first frame (component starts).
inline void LoadScene(App& app, std::function<void(Node&)> build) {
    app.Scenes().Register(2, "MainMenu", [build] { return std::make_unique<LambdaScene>(build); });
    app.Scenes().LoadSceneImmediately(2);
    app.Step(1.0 / 60);
}

}  // namespace zt::testing
