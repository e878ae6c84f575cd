/*
 * Runs the start-up sequence as coroutines on the manager's node. RunStart probes the internet,
 * sets up the REST client and asks the server for its state and version; StartInitialization then
 * checks the token, loads the data and changes the scene. A run that cannot go on shows a popup,
 * panel or alert, emits a reason on onStopped and ends, and a button later starts the next step.
 * Popup pointers with their retry connections, newAppVersion and the preferences entries for token
 * and package path carry state from one run to the next.
 */
#include "startup/InitializationManager.h"

#include <system_error>

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/AudioManager.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/Debug.h"
#include "core/Extentions.h"
#include "core/Preferences.h"
#include "core/models/ServerReachablity.h"
#include "core/models/SimpleBaseModel.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"
#include "platform/json/JsonNode.h"
#include "platform/net/http/HttpClient.h"
#include "platform/store/DataFolder.h"
#include "platform/store/PrefsStore.h"
#include "screens/AppInfo.h"
#include "screens/Session.h"
#include "startup/InitializationView.h"
#include "startup/InternetConnectivityChecker.h"
#include "startup/RetryPopup.h"
#include "startup/StartupScenes.h"
#include "ui/AlertSlider.h"

namespace zt {

// --- version and package name ---

bool InitializationManager::OffersUpdate(std::string_view installedVersion, std::string_view cloudVersion) {
    auto cloud = Extentions::ParseVersion(cloudVersion);
    // These are the same limits as in UpdatePackagePath, so a version that is offered here also
    // gets a file name when the download starts.
    if (!cloud || cloud->size() < 2 || cloud->size() > 4) return false;
    return Extentions::CheckNewVersion(installedVersion, cloudVersion);
}

std::optional<std::filesystem::path> InitializationManager::UpdatePackagePath(const std::filesystem::path& folder,
                                                                              std::string_view version) {
    auto numbers = Extentions::ParseVersion(version);
    if (!numbers || numbers->size() < 2 || numbers->size() > 4) return std::nullopt;
    std::string name = Constants::GameName + "_";
    // The dot goes before each number except the first: {1, 4, 2} gives "1.4.2", and the file name
    // ends in "_1.4.2.apk".
    for (size_t i = 0; i < numbers->size(); ++i) name += (i ? "." : "") + std::to_string((*numbers)[i]);
    return folder / (name + ".apk");
}

// --- the sequence ---

void InitializationManager::Start() {
    // Retries call Start again on the same scene, so the one-time set-up is guarded. A second
    // connection to onClick would start two downloads for one tap.
    if (!sceneInitialised_) {
        sceneInitialised_ = true;
        if (versionLabel) versionLabel->text = "Version : " + AppInfo::Version();
        if (AppUpdateView) AppUpdateView->SetActive(false);
        if (updateButton) connections_ += updateButton->onClick.Connect([this] { onUpdateAppButtonPressed(); });
    }
    node()->StartRoutine(RunStart());
}

Task<void> InitializationManager::RunStart() {
    App* app = App::Current();
    // Keeping the screen awake is a phone's setting; a desktop has no sleep time-out to lift, so nothing to do.
    app->targetFrameRate = 120;
    loadingView->SetStatus(20, "Connecting");
    AudioManager::Instance().Initialize();
    InstallClickSound(*App::Current());
    InstallSessionWatch(*App::Current());

    // The probe has an address of its own, so it can run before Initialize below hands the client
    // the server address and token.
    isConnected = co_await InternetConnectivityChecker::CheckInternetAsync();
    if (!isConnected) {
        ShowNoInternet();
        onStopped.Emit("NoInternet");
        co_return;
    }

    // Read again on each run, so a retry works with the token as it is stored at that moment.
    // Empty text stands for no token, and CheckToken deals with it later.
    std::string token = Preferences::Encrypted().GetString(Constants::KUserToken, "");
    APIServices::Instance().Initialize(Constants::ServerURL, token, Constants::SocketURL);

    auto reach = co_await APIServices::Instance().GetAsync<ServerReachablity>(APIEndpoints::serverReachability,
                                                                              std::nullopt, false);
    isServerLive = Accepted(reach);
    // Maintenance stops the run even when the server accepted the request. An answer without data
    // counts as no maintenance, which leaves the decision to isServerLive. Both cases share one
    // popup and differ only in the emitted reason.
    bool maintenance = reach && reach->data && reach->data->maintenance;
    if (!isServerLive || maintenance) {
        ShowNoServer();
        onStopped.Emit(maintenance ? "Maintenance" : "NoServer");
        co_return;
    }

    std::string cloudVersion = reach->data && reach->data->appVersion ? *reach->data->appVersion : "";
    if (OffersUpdate(AppInfo::Version(), cloudVersion)) {
        // Kept in the member because the download starts later, from the button, and
        // DownloadUpdate builds the file name from it.
        newAppVersion = cloudVersion;
        ShowUpdatePanel();
        onStopped.Emit("UpdateOffered");
        co_return;
    }
    // Placed after the version check, so a downloaded package stays on disk for as long as its
    // update is still being offered.
    RemoveLeftoverPackage();
    co_await StartInitialization();
}

void InitializationManager::RemoveLeftoverPackage() {
    std::string path = Preferences::Encrypted().GetString(Constants::KUpdatePath, "");
    // DownloadUpdate writes this key after a complete download. The key is not cleared here; once
    // the file is gone, the file test below ends the method on later starts.
    if (path.empty()) return;
    // With an error_code the filesystem calls report failure instead of throwing, so a file that
    // cannot be removed costs a log entry and start-up goes on.
    std::error_code ec;
    // Only a plain file is ours to remove: the key names the package this client downloaded itself.
    if (!std::filesystem::is_regular_file(path, ec)) return;
    Debug::Log("File exists at path: " + path);
    if (std::filesystem::remove(path, ec))
        Debug::Log("File deleted: " + path);
    else
        Debug::LogError("Could not delete " + path + ": " + ec.message());
}

// Second half of the run. RunStart awaits it, while the alert in InstallApk starts it as a routine
// of its own: going through Start there would only offer the same update again.
Task<void> InitializationManager::StartInitialization() {
    loadingView->SetStatus(30, "Fetching");
    loadingView->SetStatus(50, "Validating");
    TokenCheck check = co_await CheckToken();
    if (check == TokenCheck::NoAnswer) {
        // A passing outage is not a logout: the token stays and the retry runs the whole sequence again.
        ShowNoServer();
        onStopped.Emit("NoServer");
        co_return;
    }
    // NoAnswer has left already, so two cases remain: Valid loads the data and opens the main
    // menu, Invalid skips the loading and opens the login scene.
    bool validated = check == TokenCheck::Valid;
    if (!validated) {
        // A refused token (expired, revoked, unknown) is forgotten: the login screen opens without an error.
        Preferences::Encrypted().SetString(Constants::KUserToken, "");
        // The client was given the token in Initialize, so it has to be told as well; clearing the
        // preferences alone would leave it with the refused one.
        APIServices::Instance().UpdateToken("");
    }
    if (validated) {
        loadingView->SetStatus(80, "Loading");
        auto& user = UserDataContext::Instance();
        bool fetched = co_await user.Initialize();
        // Both tests are needed: UserData is dereferenced below, so a fetch that reports success
        // must also have left a profile behind.
        if (!fetched || !user.UserData) {
            // The token verified, so the server is in trouble, not the login: keep the token, offer the retry, and
            // never carry on with whatever another login left in the cache.
            Debug::LogWarning("Profile fetch failed after a valid token; offering a retry");
            user.UserData.reset();
            ShowNoServer();
            onStopped.Emit("NoServer");
            co_return;
        }
        // A missing status is compared as empty text and so counts as not active. Case does not
        // matter: "Active" and "ACTIVE" both pass.
        if (!json::EqualsIgnoringCase(user.UserData->status.value_or(""), "active")) {
            Session::ShowBanned();
            onStopped.Emit("Banned");
            co_return;
        }
        co_await GetGameData();
    }
    loadingView->SetStatus(100, "Loading");
    ChangeScene(validated);
}

// Empty means that no usable answer came; otherwise the result is the server's own success flag.
// Maintenance is not looked at here, that is left to the full run.
Task<std::optional<bool>> InitializationManager::CheckServerReachablity() {
    auto reach = co_await APIServices::Instance().GetAsync<ServerReachablity>(APIEndpoints::serverReachability,
                                                                              std::nullopt, false);
    if (!reach) co_return std::nullopt;
    co_return reach->success;
}

Task<bool> InitializationManager::ValidateUser() {
    co_return co_await CheckToken() == TokenCheck::Valid;
}

// Sorts the stored token into three outcomes, because a refusal and an outage lead to different
// places. A readable answer that is no success gives Invalid with status 401 but NoAnswer with
// 503; 499 is the last status that ends the login. Without a stored token no request is sent.
Task<InitializationManager::TokenCheck> InitializationManager::CheckToken() {
    std::string token = Preferences::Encrypted().GetString(Constants::KUserToken, "");
    if (token.empty()) {
        co_await Wait(0.01);
        Debug::LogWarning("Token Not Found");
        co_return TokenCheck::Invalid;
    }
    auto answer = co_await APIServices::Instance().GetWithStatusAsync<SimpleBaseModel>(APIEndpoints::verifyToken, true);
    if (Succeeded(answer.model)) co_return TokenCheck::Valid;
    // Only the server saying no to the token ends the login; silence, an unreadable answer or a 5xx is an outage.
    if (answer.model && answer.status < 500) co_return TokenCheck::Invalid;
    co_return TokenCheck::NoAnswer;
}

// The first two loads are awaited one after the other, the last two are started without waiting.
// The result is true whatever the loads brought, so it tells the caller nothing about failures.
Task<bool> InitializationManager::GetGameData() {
    co_await DataContext::Instance().FetchData();
    co_await WalletDataContext::Instance().Initialize();
    OnlinePlayersContext::Instance().Initialize();
    SettingsDataContext::Instance().Initialize();
    co_return true;
}

void InitializationManager::ChangeScene(bool validated) {
    // Emitted before the load is requested, so listeners run while this scene is still in place.
    onStopped.Emit(validated ? "MainMenu" : "Login");
    App::Current()->Scenes().LoadScene(static_cast<int>(validated ? Scenes::MainMenu : Scenes::Login));
}

// --- popups and retries ---

void InitializationManager::ShowNoInternet() {
    // One popup serves repeated failures: if it is still up, only its button is enabled again. The
    // pointer stays set until a successful retry closes the popup.
    if (!noInternetView) {
        noInternetView = NoInternetView::Create(*node()->Root());
        internetRetry_ = noInternetView->RetryPressed.Connect([this] { RetryInternetBtnPressed(); });
    }
    noInternetView->EnableRetryButton();
}

void InitializationManager::ShowNoServer() {
    // The button is enabled here only for a new popup. After a failed retry RetryServer enables
    // it.
    if (!noServerView) {
        noServerView = PopupControls::Create(*node()->Root());
        serverRetry_ = noServerView->RetryPressed.Connect([this] { RetryServerBtnPressed(); });
        noServerView->EnableRetryButton();
    }
}

void InitializationManager::RetryInternetBtnPressed() {
    node()->StartRoutine(RetryInternet());
}

void InitializationManager::RetryServerBtnPressed() {
    node()->StartRoutine(RetryServer());
}

Task<void> InitializationManager::RetryInternet() {
    isConnected = co_await InternetConnectivityChecker::CheckInternetAsync();
    // Another retry routine may have closed the popup and cleared the pointer during the wait.
    // Without this test both routines would call Start and two sequences would run side by side.
    if (!noInternetView) co_return;
    if (isConnected) {
        // The closing popup destroys itself; the next failure gets a fresh one.
        noInternetView->HidePopup();
        noInternetView = nullptr;
        internetRetry_.Disconnect();
        Start();
    } else {
        noInternetView->EnableRetryButton();
    }
}

// Asks only whether the server is live. Success starts the whole sequence again, so a server under
// maintenance can pass here and still stop the new run.
Task<void> InitializationManager::RetryServer() {
    auto live = co_await CheckServerReachablity();
    isServerLive = live.value_or(false);
    // The same guard as in RetryInternet: a cleared pointer means that another retry has already
    // restarted the sequence.
    if (!noServerView) co_return;
    if (isServerLive) {
        noServerView->HidePopup();
        // Cleared before Start, so that a failure in the new run creates a popup instead of
        // finding the one that is closing.
        noServerView = nullptr;
        serverRetry_.Disconnect();
        Start();
    } else {
        noServerView->EnableRetryButton();
    }
}

// --- update ---

void InitializationManager::ShowUpdatePanel() {
    if (!AppUpdateView) return;
    App* app = App::Current();
    AppUpdateView->SetActive(true);
    auto* group = AppUpdateView->GetComponent<CanvasGroup>();
    if (group) {
        group->alpha = 0;
        // HideUpdatePanel switches this off, so a panel that is shown again must get its input
        // back.
        group->interactable = true;
        app->Tweens().Kill(AppUpdateView);
        app->Tweens().Fade(group, 1.f, 0.2f);
    }
    if (appUpdateContent) {
        app->Tweens().Kill(appUpdateContent);
        // Starts one canvas height below the resting place: on a canvas 1920 high the content
        // slides from y = -1920 up to 0, while the backdrop fades in.
        appUpdateContent->anchoredPosition.y = -app->CanvasSize().y;
        app->Tweens()
            .MoveAnchored(appUpdateContent, {appUpdateContent->anchoredPosition.x, 0}, 0.5f)
            .SetEase(Ease::OutQuad);
    }
}

void InitializationManager::HideUpdatePanel() {
    if (!AppUpdateView) return;
    App* app = App::Current();
    // Input goes off at once, so the button cannot start a second download while the panel is
    // still sliding out.
    if (auto* group = AppUpdateView->GetComponent<CanvasGroup>()) group->interactable = false;
    Node* panel = AppUpdateView;
    // Without content there is no slide whose end could hide the panel, so it is hidden right
    // away.
    if (!appUpdateContent) {
        panel->SetActive(false);
        return;
    }
    // The panel goes when its content has slid out (showing it again kills the slide, and with it the hiding).
    app->Tweens().Kill(appUpdateContent);
    app->Tweens()
        .MoveAnchored(appUpdateContent, {appUpdateContent->anchoredPosition.x, -app->CanvasSize().y}, 0.5f)
        .SetEase(Ease::InBack)
        .OnComplete([panel] { panel->SetActive(false); });
}

void InitializationManager::onUpdateAppButtonPressed() {
    // The panel leaves first, uncovering the loading view where DownloadUpdate writes its
    // percentage.
    HideUpdatePanel();
    node()->StartRoutine(DownloadUpdate());
}

Task<void> InitializationManager::DownloadUpdate() {
    std::optional<std::filesystem::path> path;
    // The path stays empty when the folder cannot be had or the version gives no file name; both
    // end in the same message.
    if (auto folder = DataFolder::Ensure()) path = UpdatePackagePath(*folder, newAppVersion);
    if (!path) {
        DownloadFailed("The update cannot be saved on this device.");
        co_return;
    }
    Debug::Log("File Path : " + path->string());

    // No total limit on the package, which may take long; a silent server still ends it.
    HttpRequest request = APIServices::Instance().DownloadRequest(APIEndpoints::downloadAPK, *path);
    std::shared_ptr<HttpTransfer> transfer = APIServices::Instance().Http().Send(std::move(request));
    // Polled every 0.1 seconds because the progress has to be shown. Progress is a fraction, so
    // 0.5 appears as 50 on the bar and in the text.
    while (!transfer->IsDone()) {
        int percent = Extentions::ToInt(transfer->Progress() * 100);
        loadingView->SetStatus(percent, "Downloading - " + std::to_string(percent) + "%");
        co_await Wait(0.1);
    }
    // Two kinds of failure meet here: without an answer the transport's error text is reported,
    // with an HTTP error the status line.
    if (!transfer->Answered() || transfer->IsHttpError()) {
        std::string error = transfer->Answered() ? transfer->StatusLine() : transfer->Error();
        Debug::LogError("Error: " + error);
        DownloadFailed(error);
        co_return;
    }
    loadingView->SetStatus(100, "Downloading - 100%");
    Debug::Log("APK Downloaded: " + path->string());
    // Saved only once the package is complete, and before the hand-off, so that
    // RemoveLeftoverPackage can find the file on a later start.
    Preferences::Encrypted().SetString(Constants::KUpdatePath, path->string());
    InstallApk(path->string());
}

void InitializationManager::DownloadFailed(const std::string& error) {
    // The alert is the only way on, so a tap beside it must not close it.
    AlertSlider::Instance()
        ->Show("Something Went Wrong.\n" + error, "Try Again Later", "")
        ->LockBackdrop()
        ->OnPrimaryAction([this, alive = node()->LifeToken()] {
            if (!alive.expired()) Start();
        });
    // Emitted as soon as the alert is up, not when it is answered. The answer calls Start, and the
    // life token keeps that call from reaching a destroyed manager.
    onStopped.Emit("DownloadFailed");
}

void InitializationManager::InstallApk(const std::string& filePath) {
    onStopped.Emit("Downloaded");
    // With a hand-off set, the sequence does not continue from here; what follows is up to the
    // installer.
    if (installHandOff) {
        installHandOff(filePath);
        return;
    }
    // No package installer here: say where the package is and leave running it to the user, who may go on with
    // the installed version meanwhile.
    AlertSlider::Instance()
        ->Show("The new version has been downloaded.\nYou will find it at:\n" + filePath, "OK", "")
        ->LockBackdrop()
        ->OnPrimaryAction([this, alive = node()->LifeToken()] {
            if (!alive.expired()) node()->StartRoutine(StartInitialization());
        });
}

}  // namespace zt
