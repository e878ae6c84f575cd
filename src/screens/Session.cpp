/*
 * Ends a login by clearing the token in both the stored preferences and the running gateway, then
 * loading the start-up scene. Signing out and an expired session share one local path, while a
 * suspended account waits for the alert's button. The watch receives refusal codes through a
 * signal and ignores them in the two scenes that handle the login themselves.
 */
#include "screens/Session.h"

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/Debug.h"
#include "core/Preferences.h"
#include "core/models/SimpleBaseModel.h"
#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/PrefsStore.h"
#include "ui/AlertSlider.h"

namespace zt {

namespace {

void LoadStartup() {
    if (App* app = App::Current()) app->Scenes().LoadScene(static_cast<int>(Scenes::Initialization));
}

// The scenes that read the server's refusals of the login themselves.
bool JudgesItsOwnLogin(App& app) {
    int active = app.Scenes().ActiveIndex();
    return active == static_cast<int>(Scenes::Initialization) || active == static_cast<int>(Scenes::Login);
}

}  // namespace

std::string Session::BannedMessage() {
    return "Your Account is Banned.\nPlease Contect " + Constants::ContactEmail;
}

AlertSlider* Session::ShowBanned() {
    AlertSlider* alert = AlertSlider::Instance();
    if (!alert) return nullptr;
    return alert->Show(BannedMessage(), "OK", "")->LockBackdrop()->OnPrimaryAction([] {
        Preferences::Encrypted().SetString(Constants::KUserToken, "");
        if (auto* api = APIServices::Existing()) api->UpdateToken("");
        LoadStartup();
    });
}

void Session::EndLocally() {
    ClearDataContexts();
    Preferences::Encrypted().SetString(Constants::KUserToken, "");
    Preferences::Encrypted().SetString(Constants::KMatchId, "");
    if (auto* api = APIServices::Existing()) api->UpdateToken("");
    LoadStartup();
}

void Session::SignOut() {
    // With no gateway or an empty token there is no login to report, so only the local end runs.
    if (auto* api = APIServices::Existing(); api && !api->GetToken().empty()) {
        // Started on the persistent gateway, so it outlives the scene; the request takes the token before it is
        // cleared below. Whatever comes back (or nothing) changes nothing here.
        api->node()->StartRoutine([](APIServices* gateway) -> Task<void> {
            // The gateway arrives as a parameter because the coroutine frame keeps its own copy; a
            // capture would live in the temporary lambda, which is gone when the answer resumes
            // this body.
            auto answer = co_await gateway->PostAsync<SimpleBaseModel>(APIEndpoints::logout, "{}", true);
            if (!Succeeded(answer)) Debug::LogWarning("The server did not confirm the logout");
        }(api));
    }
    EndLocally();
}

void SessionWatch::Awake() {
    refused_ = APIServices::Instance().onRefused.Connect([this](const std::string& code) { OnRefused(code); });
}

void SessionWatch::OnRefused(const std::string& code) {
    App* app = App::Current();
    if (!app || JudgesItsOwnLogin(*app)) return;
    if (code == APIServices::kAccountSuspended) {
        // The weak pointer follows the alert node's life without extending it. If no alert could
        // be shown it stays expired, and the next refusal tries again.
        if (!bannedAlert_.expired()) return;
        if (AlertSlider* alert = Session::ShowBanned()) bannedAlert_ = alert->node()->LifeToken();
        return;
    }
    if (code == APIServices::kSessionExpired) Session::EndLocally();
}

SessionWatch& InstallSessionWatch(App& app) {
    // Reusing the existing watch keeps a repeated call from connecting a second handler to the
    // same signal.
    if (auto* existing = app.PersistentRoot().GetComponentInChildren<SessionWatch>(true)) return *existing;
    return *app.PersistentRoot().CreateChild("SessionWatch")->AddComponent<SessionWatch>();
}

}  // namespace zt
