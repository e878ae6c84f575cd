#pragma once
// ApplicationPauseWatcher tells interested code when the application goes to the background and comes back. The
// two callback lists are process-wide; one instance of the component (placed by the program on the persistent
// root) listens to the App's pause notifications (SDL's background and foreground events) and runs every
// callback of the matching list in registration order. A callback is identified by the pointer it is registered
// with, so registering one twice runs it twice and unregistering removes one occurrence. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace zt {

class ApplicationPauseWatcher : public Component {
  public:
    using Callback = std::shared_ptr<const std::function<void()>>;

    static void RegisterOnAppPauseCB(const Callback& cb);
    static void UnregisterOnAppPauseCB(const Callback& cb);
    static void RegisterOnAppUnPause(const Callback& cb);
    static void UnregisterOnAppUnPause(const Callback& cb);
    // Runs the pause (true) or resume (false) callbacks; the component calls this on the App's notification.
    static void OnApplicationPause(bool paused);

    void Awake() override;

    static std::vector<Callback>& OnAppPauseCB();
    static std::vector<Callback>& OnAppUnPauseCB();

  private:
    Connection pause_;
};

}  // namespace zt
