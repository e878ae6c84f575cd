/*
 * Passes payment requests to one replaceable platform and brings its result back to the caller.
 * Awake registers the single helper and installs the desktop platform; UseSandbox or UsePlatform
 * can swap it later. StartTransaction stores the callback, the platform answers through the
 * receiver set in UsePlatform, and OnTransactionResult hands the answer on.
 */
#include "wallet/PhonePeHelper.h"

#include "core/APIServices.h"
#include "core/Debug.h"
#include "core/DeviceHooks.h"
#include "platform/device/DesktopPhonePePlatform.h"
#include "platform/device/SandboxPhonePePlatform.h"
#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "ui/AlertSlider.h"

namespace zt {

namespace {

std::string ServerBase() {
    return APIServices::Instance().GetBaseUrl();
}

}  // namespace

PhonePeHelper& PhonePeHelper::Instance() {
    // Searches the persistent root first, then the current scene, and creates a helper under the
    // persistent root only if both have none. An App must be running, since it is used without a
    // check.
    if (instance) return *instance;
    App* app = App::Current();
    PhonePeHelper* found = app->PersistentRoot().GetComponentInChildren<PhonePeHelper>(true);
    if (!found && app->Scenes().Root()) found = app->Scenes().Root()->GetComponentInChildren<PhonePeHelper>(true);
    if (found) {
        // A helper found this way may not have run Awake yet; Awake accepts that, because it only
        // rejects a different instance.
        instance = found;
        return *found;
    }
    Node* node = app->PersistentRoot().CreateChild(kObjectName);
    return *node->AddComponent<PhonePeHelper>();
}

const char* PhonePeHelper::EnvironmentName(ENVIRONMENT environment) {
    return environment == ENVIRONMENT::SANDBOX ? "SANDBOX" : "PRODUCTION";
}

void PhonePeHelper::Awake() {
    if (instance && instance != this) {
        Debug::LogWarning("A second PhonePeHelper removes itself");
        node()->Destroy();
        return;
    }
    instance = this;
    UseDesktop();
}

void PhonePeHelper::OnDestroy() {
    // A duplicate that removes itself must not clear the pointer to the registered helper.
    if (instance == this) instance = nullptr;
}

void PhonePeHelper::UseDesktop() {
    auto desktop = std::make_unique<DesktopPhonePePlatform>(APIServices::Instance().Http(), ServerBase,
                                                            [](const std::string& url) { return DeviceHooks::OpenLink(url); });
    // Taken before the move below empties the unique_ptr, because the failure handler has to name
    // this platform later.
    DesktopPhonePePlatform* raw = desktop.get();
    desktop->onOpenFailed = [raw](const std::string& url) {
        AlertSlider::Instance()
            ->Show("We could not open your browser.\nTo pay, open this page in a browser:\n" + url, "Check payment", "")
            ->LockBackdrop()
            ->OnPrimaryAction([raw] {
                // Only while this platform is still the helper's: a test or the bot may have swapped it.
                if (instance && instance->Platform() == raw) raw->CheckNow();
            });
    };
    UsePlatform(std::move(desktop));
}

void PhonePeHelper::UseSandbox(SandboxOutcome outcome) {
    // A sandbox already in use only gets the new outcome, so its receiver and any setup it has
    // stay in place.
    if (auto* sandbox = dynamic_cast<SandboxPhonePePlatform*>(platform.get())) {
        sandbox->outcome = outcome;
        return;
    }
    auto sandbox = std::make_unique<SandboxPhonePePlatform>(APIServices::Instance().Http(), ServerBase);
    sandbox->outcome = outcome;
    UsePlatform(std::move(sandbox));
}

void PhonePeHelper::UsePlatform(std::unique_ptr<IPhonePePlatform> next) {
    // The window's focus goes to the platform that is in use, and only while it is (never to one that is gone).
    focus_ = {};
    // Replacing the pointer destroys the previous platform. The new one gets a receiver here but
    // no InitializePhonePe call, which is left to the caller; null leaves the helper without a
    // platform.
    platform = std::move(next);
    if (!platform) return;
    platform->SetReceiver([this](const std::string& result) { OnTransactionResult(result); });
    if (auto* desktop = dynamic_cast<DesktopPhonePePlatform*>(platform.get()))
        if (App* app = App::Current())
            focus_ = app->onPause.Connect([desktop](bool paused) { desktop->OnPause(paused); });
}

void PhonePeHelper::InitializePhonePe(ENVIRONMENT environment, const std::string& merchantId,
                                      const std::string& appSchema) {
    if (platform) platform->InitializePhonePe(EnvironmentName(environment), merchantId, appSchema);
}

void PhonePeHelper::StartTransaction(const std::string& base64Payload, const std::string& checksum,
                                     Callback onResult) {
    // Stored before the platform starts, so an answer that arrives during the call already finds
    // it. There is one slot, so a new start replaces a callback still waiting.
    dataReceivedCallback = std::move(onResult);
    if (!platform) {
        Debug::LogError("No payment platform");
        return;
    }
    platform->StartTransaction(base64Payload, checksum);
}

void PhonePeHelper::OnTransactionResult(const std::string& result) {
    Debug::Log("Transaction Result: " + result);
    // One answer per transaction: the callback is taken before it runs, so it can start the next one.
    Callback callback = std::move(dataReceivedCallback);
    // A moved-from callable need not be empty, so it is cleared explicitly; a repeated result is
    // then logged and goes no further.
    dataReceivedCallback = nullptr;
    if (callback) callback(result);
}

}  // namespace zt
