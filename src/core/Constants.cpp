/*
 * Defines the two server addresses and turns the game mode and scene enumerations into text, and
 * mode text back into its value. ServerURL and SocketURL start from the build's default; a call to
 * UseServer must come before they are read.
 */
#include "core/Constants.h"

// Set by the build (src/core/CMakeLists.txt); the fallback is for builds that compile this file on their own.
#ifndef ZT_DEFAULT_SERVER_URL
#define ZT_DEFAULT_SERVER_URL "https://api.zentaro.in"
#endif

namespace zt {

std::string Constants::ServerURL = ZT_DEFAULT_SERVER_URL;
std::string Constants::SocketURL = ZT_DEFAULT_SERVER_URL;

// "host//" becomes "host". The loop tests for an empty text first because back() on an empty
// string is undefined.
void Constants::UseServer(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    ServerURL = url;
    SocketURL = url;
}

// On any other text mode keeps the value it had, so callers must check the result.
bool Constants::ParseGameMode(const std::string& text, GameMode& mode) {
    if (text == "Classic")
        mode = GameMode::Classic;
    else if (text == "Turbo")
        mode = GameMode::Turbo;
    else if (text == "Timer")
        mode = GameMode::Timer;
    else
        return false;
    return true;
}

const char* Constants::GameModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Classic:
            return "Classic";
        case GameMode::Turbo:
            return "Turbo";
        case GameMode::Timer:
            return "Timer";
    }
    return "Classic";
}

const char* SceneName(Scenes scene) {
    switch (scene) {
        case Scenes::Initialization:
            return "Initialization";
        case Scenes::Login:
            return "Login";
        case Scenes::MainMenu:
            return "MainMenu";
        case Scenes::GameScene:
            return "GameScene";
        case Scenes::GameOver:
            return "GameOver";
        case Scenes::Rummy:
            return "Rummy";
    }
    return "";
}

}  // namespace zt
