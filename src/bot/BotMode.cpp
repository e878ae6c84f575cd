/*
 * Paces the bot's actions and delivers its one report. Finish either writes the report at once or,
 * with returnToLobby, holds it in a file-local string until LobbyReport marks it and a caller
 * passes the result on. Both ways end in WriteAndQuit, which replaces the report file and then
 * schedules the quit.
 */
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
    // The draw is 0 to 1000, so unit covers 0 to 1 with both ends; a draw of 500 with the default
    // limits waits 0.65.
    double unit = randombytes_uniform(1001) / 1000.0;
    return Wait(thinkMin + (thinkMax - thinkMin) * unit);
}

namespace {
std::string heldReport;
void WriteAndQuit(const std::string& reportJson);
}  // namespace

void BotMode::Finish(const std::string& reportJson) {
    if (finished) return;
    finished = true;
    if (returnToLobby) {
        heldReport = reportJson;
        return;
    }
    WriteAndQuit(reportJson);
}

std::string BotMode::LobbyReport() {
    std::string report = heldReport.empty() ? std::string("{}") : heldReport;
    // The held report is one JSON object: the marker goes in as its first member.
    const auto brace = report.find('{');
    if (brace != std::string::npos) {
        // For {} both searches give index 1, so no comma is added; for {"a":1} they give 1 and 6,
        // so one is.
        const bool empty = report.find_first_not_of(" \t\r\n", brace + 1) == report.find('}', brace);
        report.insert(brace + 1, std::string("\"returnedToLobby\":true") + (empty ? "" : ","));
    }
    return report;
}

void BotMode::WriteReportAndQuit(const std::string& reportJson) {
    WriteAndQuit(reportJson);
}

namespace {
void WriteAndQuit(const std::string& reportJson) {
    const std::string& reportPath = BotMode::reportPath;
    if (!reportPath.empty()) {
        std::filesystem::path path(reportPath);
        std::filesystem::path temp = path;
        temp += ".tmp";
        {
            // The inner scope closes and flushes the stream before the rename.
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
}  // namespace

}  // namespace zt
