#include "bot/BotMode.h"

#include <sodium.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/engine/App.h"
#include "platform/log/Log.h"

namespace zt {

WaitAwaiter BotMode::Think() {
    if (sodium_init() < 0) return Wait(thinkMin);
    double unit = randombytes_uniform(1001) / 1000.0;
    return Wait(thinkMin + (thinkMax - thinkMin) * unit);
}

void BotMode::Finish(const std::string& reportJson) {
    if (finished) return;
    if (auto hook = afterGame; hook && hook(reportJson)) return;
    finished = true;
    if (!reportPath.empty()) {
        std::filesystem::path path(reportPath);
        std::filesystem::path temp = path;
        temp += ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << reportJson;
        }
        std::error_code error;
        std::filesystem::rename(temp, path, error);
        if (error)
            Log::Error("Bot report could not be written: " + error.message());
        else
            Log::Info("Bot report written to " + reportPath);
    }
    if (App* app = App::Current()) {
        app->Routines().StartRoutine([]() -> Task<void> {
            co_await WaitRealtime(1.0);
            if (App* current = App::Current()) current->Quit();
        }());
    }
}

}  // namespace zt
