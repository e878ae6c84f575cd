#pragma once
// AppConfig is the program's command line, parsed and checked before anything starts: a bad value is refused with
// a message naming the option (the program then exits with code 2), so a typo never runs a half-configured client.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zt {

struct AppConfig {
    bool headless = false;                               // --headless: no window, no audio device
    std::optional<std::filesystem::path> screenshotDir;  // --screenshot DIR: PNG frames
    std::optional<std::string> serverUrl;                // --server URL: REST and Socket.IO base (no trailing "/")
    bool insecureDevServer = false;                      // --insecure-dev-server: plain http to any host
    std::optional<std::string> probeUrl;                 // --probe URL: the connectivity probe page
    std::optional<std::filesystem::path> dataDir;        // --data-dir DIR: the preference stores
    double timeScale = 1.0;                              // --time-scale K: waits, timers and tweens K times faster
    bool bot = false;                                    // --bot: the built-in player drives the screens
    std::optional<std::string> contestId;                // --contest ID: the contest the bot joins
    std::optional<std::string> phone;                    // --phone N: the bot's ten-digit phone number
    std::optional<std::filesystem::path> reportFile;     // --report FILE: where the bot writes its result
    bool demo = false;                                   // --demo: show the theme demo instead of the client
    bool verbose = false;                                // --verbose: log to stderr in release builds too
    std::optional<long> frames;                          // --frames N: quit after N frames
    std::optional<double> seconds;                       // --seconds S: quit after S real seconds
    int width = 0;                                       // --size WxH: window size in pixels
    int height = 0;
    bool help = false;  // --help
};

struct AppConfigResult {
    std::optional<AppConfig> config;  // set when the line was good
    std::string error;                // why it was not
};

// Parses the arguments after the program name. Options take their value as the next argument or after "=". A
// plain http address of a host other than this machine is refused unless --insecure-dev-server is given.
AppConfigResult ParseAppConfig(const std::vector<std::string>& args);
// The usage text printed by --help and after an error.
std::string AppConfigUsage();

}  // namespace zt
