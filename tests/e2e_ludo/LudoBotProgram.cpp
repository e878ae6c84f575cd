// zt_ludo_bot: the Ludo bot as a program of its own, with the command line of `zentaro --bot` (--contest, --phone,
// --data-dir, --report, --headless, --time-scale, --server, --probe, --screenshot). The end-to-end games run it
// when no `zentaro` is at hand, and it takes the table's screenshots. With ZT_LUDO_SHOTS=DIR it also
// saves a picture of the table every ten seconds of game time and one of the game-over screen, in DIR/PHONE.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppConfig.h"
#include "bot/BotMode.h"
#include "core/Constants.h"
#include "core/ProfilePhotoHelper.h"
#include "ludo/LudoBotLauncher.h"
#include "ludo/LudoScenes.h"
#include "platform/art/AvatarArt.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/render/SdlPlatform.h"
#include "platform/store/DataFolder.h"

namespace {

// Scene 0 while the bot logs in and waits for a match.
class WaitingScene : public zt::Scene {
  public:
    void Build(zt::Node&) override {}
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    zt::AppConfigResult parsed = zt::ParseAppConfig(args);
    if (!parsed.config) {
        std::fprintf(stderr, "zt_ludo_bot: %s\n", parsed.error.c_str());
        return 2;
    }
    const zt::AppConfig& config = *parsed.config;
    zt::Log::SetVerbose(config.verbose);
    if (config.dataDir) zt::DataFolder::SetExplicit(*config.dataDir);
    if (config.serverUrl) zt::Constants::UseServer(*config.serverUrl);
    if (config.probeUrl) zt::Constants::InternetProbeURL = *config.probeUrl;
    zt::BotMode::enabled = true;
    zt::BotMode::contestId = config.contestId.value_or("");
    zt::BotMode::phone = config.phone.value_or("");
    zt::BotMode::reportPath = config.reportFile ? config.reportFile->string() : std::string();

    zt::App app;
    app.timeScale = config.timeScale;
    app.targetFrameRate = 120;
    // Each bot keeps its pictures in a folder named after its phone number.
    const char* shotsRoot = std::getenv("ZT_LUDO_SHOTS");
    const std::string shotsDir = shotsRoot ? std::string(shotsRoot) + "/" + zt::BotMode::phone : std::string();
    const char* shots = shotsRoot ? shotsDir.c_str() : nullptr;
    zt::SdlPlatformOptions options;
    options.headless = true;
    options.screenshotDir = config.screenshotDir;
    options.offscreenTarget = shots != nullptr;
    std::string error;
    std::unique_ptr<zt::SdlPlatform> platform = zt::SdlPlatform::Create(app, options, &error);
    if (!platform) {
        std::fprintf(stderr, "zt_ludo_bot: %s\n", error.c_str());
        return 1;
    }
    zt::AudioPlayer audio(std::make_unique<zt::NullAudioBackend>());
    zt::ProfilePhotoHelper& photos = zt::ProfilePhotoHelper::Instance();
    photos.sprites = zt::AvatarArt::Pictures();
    photos.colors = zt::AvatarArt::BackdropColors();

    app.Scenes().Register(0, "Waiting", [] { return std::make_unique<WaitingScene>(); });
    zt::RegisterLudoScenes(app.Scenes());
    app.Scenes().LoadSceneImmediately(0);
    zt::ludo::LudoBotLauncher::Start(app);

    zt::Connection pictures;
    if (shots) {
        std::filesystem::create_directories(shots);
        auto next = std::make_shared<double>(10.0);
        auto count = std::make_shared<int>(0);
        pictures = app.onLateUpdate.Connect([&app, &platform, shots, next, count] {
            const std::string scene = app.Scenes().ActiveName();
            const bool gameOverShown = scene == "GameOver" && zt::BotMode::finished && *count >= 0;
            if (scene == "GameScene" && app.Time() >= *next) {
                *next = app.Time() + 10.0;
                const std::string name = std::string(shots) + "/table-" + std::to_string((*count)++) + ".png";
                platform->SaveFrame(app, name);
            } else if (gameOverShown) {
                platform->SaveFrame(app, std::string(shots) + "/gameover.png");
                *count = -1;
            }
        });
    }
    zt::Connection limits;
    if (config.seconds) {
        limits = app.onLateUpdate.Connect([&app, &config] {
            if (app.UnscaledTime() >= *config.seconds) app.Quit();
        });
    }
    app.Run();
    return zt::BotMode::finished ? 0 : 3;
}
