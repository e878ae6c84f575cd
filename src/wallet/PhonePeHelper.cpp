/*
 * Hands payment orders to an exchangeable platform object and brings its answer back to the
 * caller. Awake claims the shared instance pointer and installs the desktop platform; UsePlatform
 * is where a new platform gets its receivers. An order leaves through StartTransaction, which
 * stores the callback, and its result returns through OnTransactionResult, which takes that
 * callback out again.
 */
#include "wallet/PhonePeHelper.h"

#include "core/APIServices.h"
#include "core/Debug.h"
#include "platform/device/DesktopPhonePePlatform.h"
#include "platform/device/SandboxPhonePePlatform.h"
#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"

namespace zt {

namespace {

std::string ServerBase() {
    return APIServices::Instance().GetBaseUrl();
}

}  // namespace

// Searches the persistent root before the loaded scene. A helper found this way is stored at once,
// so later calls skip the search; a newly created one is stored by its own Awake.
PhonePeHelper& PhonePeHelper::Instance() {
    if (instance) return *instance;
    App* app = App::Current();
    PhonePeHelper* found = app->PersistentRoot().GetComponentInChildren<PhonePeHelper>(true);
    if (!found && app->Scenes().Root()) found = app->Scenes().Root()->GetComponentInChildren<PhonePeHelper>(true);
    if (found) {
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
    // A helper that Instance() has already stored passes this test and still gets its platform. A
    // duplicate returns before it can replace the pointer or install anything.
    if (instance && instance != this) {
        Debug::LogWarning("A second PhonePeHelper removes itself");
        node()->Destroy();
        return;
    }
    instance = this;
    UseDesktop();
}

void PhonePeHelper::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the live helper.
    if (instance == this) instance = nullptr;
}

void PhonePeHelper::UseDesktop() {
    // ServerBase is passed as a function, not as a finished string, so the address can be read
    // when it is needed.
    UsePlatform(std::make_unique<DesktopPhonePePlatform>(APIServices::Instance().Http(), ServerBase));
}

void PhonePeHelper::UseSandbox(SandboxOutcome outcome) {
    // A sandbox already in use only takes the new outcome and keeps its receivers and state.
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
    platform = std::move(next);
    // Null is accepted and leaves the helper without a platform; the forwarding calls test for
    // that.
    if (!platform) return;
    platform->SetReceiver([this](const std::string& result) { OnTransactionResult(result); });
    platform->SetHandOffReceiver([this](const HandOff& handOff) { onHandOff.Emit(handOff); });
    if (auto* desktop = dynamic_cast<DesktopPhonePePlatform*>(platform.get()))
        if (App* app = App::Current())
            focus_ = app->onPause.Connect([desktop](bool paused) { desktop->OnPause(paused); });
}

void PhonePeHelper::InitializePhonePe(ENVIRONMENT environment, const std::string& merchantId,
                                      const std::string& appSchema) {
    if (platform) platform->InitializePhonePe(EnvironmentName(environment), merchantId, appSchema);
}

void PhonePeHelper::StartTransaction(const std::string& base64Payload, const std::string& checksum, Callback onResult) {
    // Stored before the platform starts, so even an answer given during that call finds its
    // callback.
    dataReceivedCallback = std::move(onResult);
    if (!platform) {
        Debug::LogError("No payment platform");
        return;
    }
    platform->StartTransaction(base64Payload, checksum);
}

void PhonePeHelper::OpenCheckoutAgain() {
    if (platform) platform->OpenAgain();
}

void PhonePeHelper::CheckPaymentNow() {
    if (platform) platform->CheckNow();
}

void PhonePeHelper::CancelTransaction() {
    // Dropped before Cancel, so an answer raised while cancelling is only logged.
    dataReceivedCallback = nullptr;
    if (platform) platform->Cancel();
}

void PhonePeHelper::OnTransactionResult(const std::string& result) {
    Debug::Log("Transaction Result: " + result);
    // One answer per transaction: the callback is taken before it runs, so it can start the next one.
    Callback callback = std::move(dataReceivedCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly for
    // HasCallback.
    dataReceivedCallback = nullptr;
    if (callback) callback(result);
}

}  // namespace zt
