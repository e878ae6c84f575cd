/*
 * A Device registers itself with the running App in Awake, and the hooks look it up afresh on each
 * call, so no pointer outlives a change of App.
 */
#include "core/DeviceHooks.h"

#include "platform/engine/App.h"
#include "platform/engine/Node.h"

namespace zt {

void Device::Awake() {
    if (App* app = App::Current()) app->RegisterService<Device>(this);
}

Device* Device::Existing() {
    App* app = App::Current();
    return app ? app->FindService<Device>() : nullptr;
}

void DeviceHooks::ShowToast(const std::string& text) {
    recentToasts.push_back(text);
    if (recentToasts.size() > 32) recentToasts.erase(recentToasts.begin());
    if (Device* device = Device::Existing(); device && device->showToast) device->showToast(text);
}

bool DeviceHooks::OpenLink(const std::string& url) {
    Device* device = Device::Existing();
    // The tests run left to right, so an empty openLink is never invoked, which would throw
    // std::bad_function_call.
    return device && device->openLink && device->openLink(url);
}

bool DeviceHooks::OpenMail(const std::string& mailtoUrl) {
    Device* device = Device::Existing();
    return device && device->openMail && device->openMail(mailtoUrl);
}

}  // namespace zt
