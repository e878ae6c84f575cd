#pragma once
// BotMode is the built-in player's switchboard: whether this process plays by itself (--bot), for which contest,
// and how it reports. Game scenes read it to start their bot drivers, which play only by synthesising the taps and
// drags a person would make (through App::Events()), after a short random think time. When a game ends the scene
// calls Finish with its final table as JSON; the report goes to --report and the program quits. Main thread only.
#include <string>

#include "platform/engine/Task.h"

namespace zt {

struct BotMode {
    static inline bool enabled = false;
    static inline std::string contestId;
    static inline std::string phone;
    static inline std::string reportPath;
    // Think time before each synthesised action, in game seconds (scaled by --time-scale like every wait).
    static inline double thinkMin = 0.3;
    static inline double thinkMax = 1.0;

    [[nodiscard]] static bool Active() { return enabled; }
    // Waits a random think time.
    static WaitAwaiter Think();
    // Writes `reportJson` to the report file (atomically) when one was asked for, then quits the App after a
    // short pause so the last frames and screenshots are taken. With returnToLobby the report waits until the
    // player is back on the main menu (LobbyReport).
    static void Finish(const std::string& reportJson);
    // Back on the main menu after the game (Finish ran): the held report with "returnedToLobby": true, for
    // WriteReportAndQuit or for the money steps after the game to wrap.
    [[nodiscard]] static std::string LobbyReport();
    static inline bool returnToLobby = false;
    // True once Finish ran.
    static inline bool finished = false;

    // Writes `reportJson` to the report file (atomically) when one was asked for and quits the App shortly after.
    static void WriteReportAndQuit(const std::string& reportJson);
};

}  // namespace zt
