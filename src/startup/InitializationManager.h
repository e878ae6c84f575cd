#pragma once
// InitializationManager drives the first scene: on every start it checks the internet, points the REST client at
// the server with the stored token, asks the server whether it is up and which version is current, offers and
// downloads an update when the installed version is older, removes a leftover package, validates the token,
// loads the user and the shared data, and opens the main menu, or the login scene without a valid token. Each
// failure stops at a popup or alert whose button runs the sequence again. The scene's controller, owned by the
// Initialization scene's root; its routines die with the scene. Main thread only.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"

namespace zt {

class Button;
class InitializationView;
class Label;
class Node;
class NoInternetView;
class PopupControls;

class InitializationManager : public Component {
  public:
    // Runs the whole sequence; the scene start and every retry come here.
    void Start() override;

    Task<std::optional<bool>> CheckServerReachablity();
    Task<bool> ValidateUser();
    Task<bool> GetGameData();
    void ChangeScene(bool validated);
    void onUpdateAppButtonPressed();
    void InstallApk(const std::string& filePath);
    // Subscribed to the two popups' RetryPressed.
    void RetryInternetBtnPressed();
    void RetryServerBtnPressed();

    // Whether `cloudVersion` is a newer dotted version of two to four numbers than `installedVersion`.
    static bool OffersUpdate(std::string_view installedVersion, std::string_view cloudVersion);
    // The package's path in `folder`: GameName + "_" + the parsed version numbers + ".apk", built from the numbers
    // alone so the server's text cannot steer the path; nothing for a version that does not parse.
    static std::optional<std::filesystem::path> UpdatePackagePath(const std::filesystem::path& folder,
                                                                  std::string_view version);

    InitializationView* loadingView = nullptr;
    Node* AppUpdateView = nullptr;
    Node* appUpdateContent = nullptr;  // the part of the panel that slides
    Button* updateButton = nullptr;
    Label* versionLabel = nullptr;
    bool isConnected = false;
    bool isServerLive = false;
    NoInternetView* noInternetView = nullptr;
    PopupControls* noServerView = nullptr;
    std::string newAppVersion;
    // The hand-off of a downloaded package to the platform's installer, set by the scene's builder where there is
    // one. Unset (the desktop), the user is told where the package was saved and the package is never run.
    std::function<void(const std::string& filePath)> installHandOff;

    // Raised when a run stops at one of its waiting points or hands over to the next scene (for tests and the bot).
    Signal<const std::string&> onStopped;

  private:
    enum class TokenCheck { Valid, Invalid, NoAnswer };
    Task<TokenCheck> CheckToken();
    Task<void> RunStart();
    Task<void> StartInitialization();
    Task<void> RetryInternet();
    Task<void> RetryServer();
    Task<void> DownloadUpdate();
    void ShowNoInternet();
    void ShowNoServer();
    void ShowUpdatePanel();
    void HideUpdatePanel();
    void DownloadFailed(const std::string& error);
    void RemoveLeftoverPackage();

    bool sceneInitialised_ = false;
    ConnectionBag connections_;
    Connection internetRetry_, serverRetry_;
};

}  // namespace zt
