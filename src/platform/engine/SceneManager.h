#pragma once
// SceneManager holds the table of scenes (by number and by name) and the loaded scene's root node. A load asked
// for during a frame happens at the end of that frame: the old scene's nodes are destroyed (and with them their
// routines, tweens and subscriptions), the canvas takes the new scene's orientation, and the new scene builds its
// tree. Objects on the App's persistent root survive. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Signal.h"

namespace zt {

class App;
class Node;

class Scene {
  public:
    virtual ~Scene() = default;
    // Creates the scene's nodes and components under `root` (which fills the canvas).
    virtual void Build(Node& root) = 0;
    // The logical canvas of this scene (portrait by default; a landscape table returns 1920 x 1080).
    [[nodiscard]] virtual Vec2 CanvasSize() const { return {1080, 1920}; }
};

class SceneManager {
  public:
    using Factory = std::function<std::unique_ptr<Scene>()>;

    explicit SceneManager(App& app);
    ~SceneManager();

    void Register(int index, std::string name, Factory factory);
    // Asks for a load at the end of the frame; false (and logged) for an unknown scene.
    bool LoadScene(int index);
    bool LoadScene(std::string_view name);
    // Loads now; for start-up and tests, never from code of the scene being replaced.
    bool LoadSceneImmediately(int index);

    [[nodiscard]] Node* Root() const { return root_.get(); }
    [[nodiscard]] Scene* ActiveScene() const { return scene_.get(); }
    [[nodiscard]] int ActiveIndex() const { return activeIndex_; }
    [[nodiscard]] const std::string& ActiveName() const;
    [[nodiscard]] bool LoadPending() const { return pending_.has_value(); }
    [[nodiscard]] std::optional<int> IndexOf(std::string_view name) const;

    // Raised after a scene has been built, with its number.
    Signal<int> sceneLoaded;

    void ProcessPendingLoad();

  private:
    struct Entry {
        int index;
        std::string name;
        Factory factory;
    };
    [[nodiscard]] const Entry* Find(int index) const;

    App& app_;
    std::vector<Entry> entries_;
    std::unique_ptr<Node> root_;
    std::unique_ptr<Scene> scene_;
    int activeIndex_ = -1;
    std::optional<int> pending_;
};

}  // namespace zt
