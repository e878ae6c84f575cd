// Start-up figures of the zentaro program, headless against a development server this benchmark starts on
// loopback: the time from starting the process to its first frame, to the login scene (no stored token) and to the
// main menu (a stored token), and the process's peak memory (ru_maxrss of the child). Scene times are read from the
// program's own "Scene loaded" log lines as they arrive on its stderr. Each figure is the median of several runs.
// Prints a table; it is not a test and never fails a build.
//
// The program is started here rather than through the test support's ChildProcess, whose outputs are all read after
// the fact or only to the first line, and whose reaping keeps no resource usage: the scene times need each stderr
// line as it arrives, and the peak memory needs wait4 on this one child. Its environment follows the same rule.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "LobbyMarks.h"
#include "startup/ServerProcess.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
// Odd, so the median of a full row is a measured middle value, index 3 of 7.
constexpr int kRuns = 7;

struct Run {
    // Set once the process was started and reaped, whatever its exit code; it stays false when the
    // pipe, the spawn or the wait fails.
    bool ok = false;
    double exitMs = 0;                      // start to exit
    // Lobby marks are stored here too, under their own names. A missing key means the line was not
    // seen during the run.
    std::map<std::string, double> sceneMs;  // first "Scene loaded: <name>" after the start
    long maxRssKb = 0;
};

// Starts zentaro with `args` (and `env` added), reads its stderr until it exits or `limitSeconds` pass (then it is
// stopped), and times the scene lines.
Run RunProgram(const std::vector<std::string>& args, const std::vector<std::string>& env, double limitSeconds) {
    Run run;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return run;
    std::vector<std::string> argv = {ZENTARO_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> rawArgs;
    for (auto& a : argv) rawArgs.push_back(a.data());
    rawArgs.push_back(nullptr);
    std::vector<std::string> envStrings = zt::test::ChildEnvironment(env);
    std::vector<char*> rawEnv;
    for (auto& e : envStrings) rawEnv.push_back(e.data());
    rawEnv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    auto start = Clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, rawArgs[0], &actions, nullptr, rawArgs.data(), rawEnv.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return run;
    }
    auto ms = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };

    std::string pending;
    const std::string marker = "Scene loaded: ";
    bool open = true;
    while (open) {
        double left = limitSeconds * 1000 - ms();
        if (left <= 0) {
            kill(pid, SIGTERM);
            break;
        }
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(std::min(left, 200.0))) <= 0) continue;
        char buffer[4096];
        ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the program closed its stderr: it is ending
        double now = ms();
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            std::string line = pending.substr(0, end);
            size_t at = line.find(marker);
            if (at != std::string::npos) run.sceneMs.emplace(line.substr(at + marker.size()), now);
            if (std::string mark; zt::bench::ReadLobbyMark(line, &mark)) run.sceneMs.emplace(mark, now);
        }
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.exitMs = ms();
    run.maxRssKb = usage.ru_maxrss;
    run.ok = WIFEXITED(status) || WIFSIGNALED(status);
    return run;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Row {
    std::string what;
    std::vector<double> values;
    std::string unit;
};

void Print(const std::vector<Row>& rows) {
    std::printf("%-62s %10s %10s %10s\n", "zentaro start-up (headless, local devserver)", "median", "min", "max");
    for (const Row& row : rows) {
        // Must come before minmax_element, whose results cannot be dereferenced for an empty row.
        if (row.values.empty()) {
            std::printf("%-62s %10s\n", row.what.c_str(), "n/a");
            continue;
        }
        auto [lo, hi] = std::minmax_element(row.values.begin(), row.values.end());
        std::printf("%-62s %8.1f%-2s %8.1f%-2s %8.1f%-2s\n", row.what.c_str(), Median(row.values), row.unit.c_str(),
                    *lo, row.unit.c_str(), *hi, row.unit.c_str());
    }
}

}  // namespace

int main() {
    std::string error;
    auto server = zt::test::ServerProcess::Start(
        "devserver/src/main.js", {"--host", "127.0.0.1", "--port", "0", "--db", ":memory:", "--fixed-otp", "123456"},
        &error);
    if (!server) {
        std::fprintf(stderr, "startup bench: the development server did not start: %s\n", error.c_str());
        return 1;
    }
    const std::string url = server->Url();
    zt::test::TempFolder folder("zt-startup-bench");
    const fs::path& work = folder.Path();
    if (work.empty()) {
        std::fprintf(stderr, "startup bench: no temporary folder\n");
        return 1;
    }
    auto common = [&](const fs::path& data) {
        return std::vector<std::string>{"--headless", "--server",   url,           "--probe",
                                        url,          "--data-dir", data.string(), "--verbose"};
    };

    // A logged-in data folder: the built-in player logs a number in and keeps its token there.
    fs::path loggedIn = work / "logged-in";
    {
        auto args = common(loggedIn);
        args.insert(args.end(), {"--bot", "--phone", "9800000001", "--seconds", "10"});
        Run login = RunProgram(args, {"ZT_BOT_OTP=123456"}, 20);
        if (!login.sceneMs.count("MainMenu"))
            std::fprintf(stderr, "startup bench: the logged-in folder could not be made; main-menu rows are n/a\n");
    }

    Row firstStep{"first frame, nothing drawn (--frames 1, start to exit)", {}, "ms"};
    Row firstFrame{"first frame drawn and saved (--frames 1 --screenshot, to exit)", {}, "ms"};
    Row sceneBuilt{"first scene built (start to \"Scene loaded: Initialization\")", {}, "ms"};
    Row toLogin{"to the login scene (no stored token)", {}, "ms"};
    Row toMenu{"to the main menu (stored token)", {}, "ms"};
    Row toHomeCounts{"to the home page with its contest counts (stored token)", {}, "ms"};
    Row rssLogin{"peak memory, 3 s on the login scene, drawing", {}, "MB"};
    Row rssMenu{"peak memory, 3 s on the main menu, drawing", {}, "MB"};
    Row rssHeadless{"peak memory, 3 s on the main menu, headless without drawing", {}, "MB"};

    for (int i = 0; i < kRuns; ++i) {
        fs::path fresh = work / ("fresh-" + std::to_string(i));
        fs::path shots = work / ("shots-" + std::to_string(i));
        auto args = common(fresh);
        args.insert(args.end(), {"--frames", "1"});
        Run step = RunProgram(args, {}, 20);
        if (step.ok) firstStep.values.push_back(step.exitMs);

        args = common(fresh);
        args.insert(args.end(), {"--frames", "1", "--screenshot", shots.string()});
        Run first = RunProgram(args, {}, 20);
        if (first.ok) firstFrame.values.push_back(first.exitMs);
        if (first.sceneMs.count("Initialization")) sceneBuilt.values.push_back(first.sceneMs["Initialization"]);

        args = common(fresh);
        args.insert(args.end(), {"--seconds", "3", "--screenshot", shots.string()});
        Run login = RunProgram(args, {}, 20);
        if (login.sceneMs.count("Login")) toLogin.values.push_back(login.sceneMs["Login"]);
        if (login.ok) rssLogin.values.push_back(login.maxRssKb / 1024.0);

        args = common(loggedIn);
        args.insert(args.end(), {"--seconds", "3", "--screenshot", shots.string()});
        Run menu = RunProgram(args, {}, 20);
        if (menu.sceneMs.count("MainMenu")) {
            toMenu.values.push_back(menu.sceneMs["MainMenu"]);
            if (menu.sceneMs.count("HomeCounts")) toHomeCounts.values.push_back(menu.sceneMs["HomeCounts"]);
            if (menu.ok) rssMenu.values.push_back(menu.maxRssKb / 1024.0);
        }

        args = common(loggedIn);
        args.insert(args.end(), {"--seconds", "3"});
        Run quiet = RunProgram(args, {}, 20);
        if (quiet.sceneMs.count("MainMenu") && quiet.ok) rssHeadless.values.push_back(quiet.maxRssKb / 1024.0);
    }
    Print({firstStep, firstFrame, sceneBuilt, toLogin, toMenu, toHomeCounts, rssLogin, rssMenu, rssHeadless});
    std::printf("(%d runs each; scene times include the requests to the local server)\n", kRuns);
    return 0;
}
