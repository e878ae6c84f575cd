#pragma once
// DeviceHooks is how the client reaches device features that the platform layer supplies: the short toast and
// the system's link opener. The program installs the real ones at start-up; until then (and in tests) toasts are
// only recorded and links are refused. Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace zt {

struct DeviceHooks {
    static inline std::function<void(const std::string&)> showToast;
    static inline std::function<bool(const std::string&)> openLink;
    // The last toasts shown, newest last (kept for tests and the bot).
    static inline std::vector<std::string> recentToasts;

    static void ShowToast(const std::string& text) {
        recentToasts.push_back(text);
        if (recentToasts.size() > 32) recentToasts.erase(recentToasts.begin());
        if (showToast) showToast(text);
    }
    static bool OpenLink(const std::string& url) { return openLink ? openLink(url) : false; }
};

}  // namespace zt
