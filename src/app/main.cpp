// The zentaro program: reads the command line, picks the platform pieces (a window or headless, real sound or
// none), installs the device stand-ins, registers the scenes and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppConfig.h"
#include "app/DemoScene.h"
#include "app/MainMenuContents.h"
#include "bot/BotMode.h"
#include "bot/BotRunner.h"
#include "bot/BotWallet.h"
#include "bot/ludo/LudoBotScenes.h"
#include "bot/rummy/RummyBotDriver.h"
#include "core/AudioManager.h"
#include "core/Constants.h"
#include "core/DeviceHooks.h"
#include "core/ProfilePhotoHelper.h"
#include "ludo/LudoScenes.h"
#include "platform/art/AvatarArt.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/device/LinkOpener.h"
#include "platform/device/Toast.h"
#include "platform/engine/App.h"
#include "platform/engine/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/net/http/TransportSecurity.h"
#include "platform/render/SdlPlatform.h"
#include "platform/store/DataFolder.h"
#include "platform/store/KeyVault.h"
#include "rummy/RummyScene.h"
#include "startup/ApplicationPauseWatcher.h"
#include "startup/StartupScenes.h"

namespace {

// The scene number of the theme demo; the client's own scenes use 0 to 5.
constexpr int kDemoSceneIndex = 100;

// The stores' folder and the servers' addresses, set before anything reads them; an exit code when they cannot be.
std::optional<int> UseFolderAndServers(const zt::AppConfig& config) {
    if (config.dataDir) {
        zt::DataFolder::SetExplicit(*config.dataDir);
    } else if (config.bot) {
        // Every bot keeps its own stores in a folder made fresh for it: two processes never share one store file,
        // and a folder someone else prepared under a guessable name is never used.
        auto fresh = zt::DataFolder::ProcessTemporary("zentaro-bot-" + config.phone.value_or("unknown"));
        if (!fresh) return 1;
        zt::DataFolder::SetExplicit(*fresh);
        // The folder goes at exit, so its key goes with it rather than staying behind in the desktop's keyring.
        zt::KeyVault::DisableSystem();
    }
    if (config.serverUrl) zt::Constants::UseServer(*config.serverUrl);
    if (config.probeUrl) zt::Constants::InternetProbeURL = *config.probeUrl;
    if (config.bot && !config.serverUrl) {
        // Bots started by the development server's seat filling are told its address in the environment.
        if (const char* url = std::getenv("ZT_SERVER_URL"); url && *url) {
            if (std::string refusal = zt::TransportSecurity::Refusal(url); !refusal.empty()) {
                std::fprintf(stderr, "zentaro: ZT_SERVER_URL: %s\n", refusal.c_str());
                return 2;
            }
            zt::Constants::UseServer(url);
            if (!config.probeUrl) zt::Constants::InternetProbeURL = url;
        }
    }
    return std::nullopt;
}

// The scene table, and the first scene: the theme demo, the built-in player's run from start-up, or start-up.
void RegisterScenesAndStart(zt::App& app, const zt::AppConfig& config) {
    app.Scenes().Register(kDemoSceneIndex, zt::DemoScene::kName, [] { return std::make_unique<zt::DemoScene>(); });
    zt::RegisterScenes(app.Scenes(), zt::MainMenuContents());
    zt::RegisterLudoScenes(app.Scenes(), config.bot ? zt::ludo::LudoBotSceneHooks() : zt::ludo::LudoSceneHooks{});
    zt::RegisterRummyScene(app.Scenes(), Rummy::AttachRummyBot);
    if (config.demo) {
        app.Scenes().LoadSceneImmediately(kDemoSceneIndex);
    } else if (config.bot) {
        zt::BotMode::enabled = true;
        zt::BotMode::contestId = config.contestId.value_or("");
        zt::BotMode::phone = config.phone.value_or("");
        zt::BotMode::reportPath = config.reportFile ? config.reportFile->string() : "";
        auto* runner = app.PersistentRoot().CreateChild("[ Bot ]")->AddComponent<zt::BotRunner>();
        runner->UseWallet(zt::BotWallet::FromEnvironment(app.PersistentRoot()));
        runner->Begin();
    } else {
        app.Scenes().LoadSceneImmediately(static_cast<int>(zt::Scenes::Initialization));
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    zt::AppConfigResult parsed = zt::ParseAppConfig(args);
    if (!parsed.config) {
        std::fprintf(stderr, "zentaro: %s\n%s", parsed.error.c_str(), zt::AppConfigUsage().c_str());
        return 2;
    }
    const zt::AppConfig& config = *parsed.config;
    if (config.help) {
        std::fputs(zt::AppConfigUsage().c_str(), stdout);
        return 0;
    }
    zt::Log::SetVerbose(config.verbose);
    zt::TransportSecurity::SetPlainAllowed(config.insecureDevServer ? zt::TransportSecurity::Plain::Anywhere
                                                                    : zt::TransportSecurity::Plain::LoopbackOnly);
    if (std::optional<int> failed = UseFolderAndServers(config)) return *failed;

    zt::App app;
    app.timeScale = config.timeScale;
    app.targetFrameRate = 120;

    zt::SdlPlatformOptions options;
    options.headless = config.headless;
    options.screenshotDir = config.screenshotDir;
    options.width = config.width;
    options.height = config.height;
    std::string error;
    std::unique_ptr<zt::SdlPlatform> platform = zt::SdlPlatform::Create(app, options, &error);
    if (!platform) {
        std::fprintf(stderr, "zentaro: cannot start the display: %s\n", error.c_str());
        if (!config.headless) std::fprintf(stderr, "zentaro: --headless runs without a display\n");
        return 1;
    }

    std::unique_ptr<zt::IAudioBackend> backend;
    if (!config.headless) backend = zt::SdlAudioBackend::Create();
    if (!backend) backend = std::make_unique<zt::NullAudioBackend>();
    zt::AudioPlayer audio(std::move(backend));
    // The sound device opens with the first sound and closes after a quiet while; the frame loop lets it check.
    zt::Connection audioIdle = app.AddPump([&audio] { audio.Backend().CloseIfIdle(); },
                                           [&audio](zt::PumpWait& wait) {
                                               if (auto due = audio.Backend().CloseIfIdle()) wait.Within(*due);
                                           });

    zt::LinkOpener links;
    zt::LinkOpener mail("xdg-email");
    auto* device = app.PersistentRoot().CreateChild("Device")->AddComponent<zt::Device>();
    device->showToast = [](const std::string& text) { zt::Toast::Show(text); };
    device->openLink = [&links](const std::string& url) { return links.Open(url); };
    device->openMail = [&mail](const std::string& url) { return mail.Open(url); };

    // The avatar catalogue and the sound survive every scene.
    auto& avatars = zt::ProfilePhotoHelper::Instance();
    avatars.sprites = zt::AvatarArt::Pictures();
    avatars.colors = zt::AvatarArt::BackdropColors();
    zt::AudioManager::Instance().Initialize();
    zt::InstallPauseWatcher(app);

    RegisterScenesAndStart(app, config);

    zt::Connection limits;
    if (config.frames || config.seconds) {
        limits = app.onLateUpdate.Connect([&app, &config] {
            if (config.frames && static_cast<long>(app.FrameCount()) >= *config.frames) app.Quit();
            if (config.seconds && app.UnscaledTime() >= *config.seconds) app.Quit();
        });
    }
    app.Run();

    if (config.screenshotDir) platform->WriteScreenshot(app);
    device->showToast = nullptr;
    device->openLink = nullptr;
    device->openMail = nullptr;
    return 0;
}
