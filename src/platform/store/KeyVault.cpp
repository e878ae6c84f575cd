#include "platform/store/KeyVault.h"

#include <cstdlib>

#include "platform/store/SecretServiceVault.h"

namespace zt {
namespace {

std::unique_ptr<KeyVault>& SystemVault() {
    static std::unique_ptr<KeyVault> vault = []() -> std::unique_ptr<KeyVault> {
        // Without a session bus libsecret would try to start one; a machine without a desktop has no service.
        const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (!bus || !*bus) return nullptr;
        return std::make_unique<SecretServiceVault>();
    }();
    return vault;
}

}  // namespace

KeyVault* KeyVault::System() {
    return SystemVault().get();
}

void KeyVault::SetSystem(std::unique_ptr<KeyVault> vault) {
    SystemVault() = std::move(vault);
}

void KeyVault::DisableSystem() {
    SystemVault().reset();
}

}  // namespace zt
