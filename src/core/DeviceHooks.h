#pragma once
// How the client reaches device features that the platform layer supplies: the short toast, the system's link
// opener and its mail program. The program puts a Device on the persistent root when it starts and fills it with
// the real ones; a test puts its own. Without a Device (or with a member left empty) toasts are only recorded and
// links refused. DeviceHooks is the callers' door: it finds the Device of the running App. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace zt {

class Device : public Component {
  public:
    static constexpr const char* kTypeName = "Device";
    std::function<void(const std::string& text)> showToast;
    // Each says whether the opener started.
    std::function<bool(const std::string& url)> openLink;
    std::function<bool(const std::string& mailtoUrl)> openMail;

    void Awake() override;
    // The running App's Device, or null.
    [[nodiscard]] static Device* Existing();
};

struct DeviceHooks {
    // The last toasts shown, newest last (kept for tests and the bot).
    static inline std::vector<std::string> recentToasts;

    static void ShowToast(const std::string& text);
    static bool OpenLink(const std::string& url);
    // Opens the mail program on a mailto: link; false when none could be started.
    static bool OpenMail(const std::string& mailtoUrl);
};

}  // namespace zt
