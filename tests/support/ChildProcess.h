#pragma once
// ChildProcess runs one program for a test or a benchmark: a node fixture server, the development server, a
// headless `zentaro --bot`, the client itself. It starts it with an argument vector (never through a shell), sends
// its output where asked, reads the line a server prints once it listens, waits for its exit with a limit, and
// stops it when it goes (SIGTERM, a grace period, then SIGKILL), always reaping it. Calling thread only.
//
// The environment rule: a child inherits the test's environment without any ZT_BOT_* variable, and then gets
// exactly the variables the test passes. The built-in player reads its settings (the code, the money steps, going
// back to the lobby) from ZT_BOT_*, so a value left in a developer's shell or set for another bot never changes
// what this bot does.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zt::test {

struct ChildOptions {
    enum class Output {
        Inherit,    // the test's own stdout and stderr
        Discard,    // /dev/null
        File,       // stdout and stderr both into `outputFile` (truncated)
        FirstLine,  // stdout into a pipe for ReadFirstLine (the rest is dropped); stderr inherited
    };
    Output output = Output::Inherit;
    std::filesystem::path outputFile;
    // NAME=value entries over the inherited environment (see the rule above).
    std::vector<std::string> environment;
    // The child's stdin is a pipe the test holds until CloseStdin or the end: a fixture that exits when its stdin
    // closes then ends with the test program, even one that crashed.
    bool stdinPipe = false;
};

class ChildProcess {
  public:
    // `argv[0]` is a path or a name looked up on PATH. Nothing (with the reason in `error`) when it cannot start.
    static std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& argv, const ChildOptions& options,
                                               std::string* error);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The first line the child wrote to stdout (Output::FirstLine), without its newline; nothing when it ends or
    // stays quiet for `limit`. Later calls give the same line.
    std::optional<std::string> ReadFirstLine(std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Waits up to `limit` for the child to end: its exit code (128 + the signal's number when a signal ended it),
    // nothing while it still runs. Once ended, every call gives the same code at once.
    std::optional<int> Wait(std::chrono::milliseconds limit);
    [[nodiscard]] bool Running() { return !Wait(std::chrono::milliseconds(0)).has_value(); }
    [[nodiscard]] pid_t Pid() const { return pid_; }

    void CloseStdin();
    // SIGTERM, then SIGKILL when it is still running after `grace`; reaps it.
    void Stop(std::chrono::milliseconds grace = std::chrono::seconds(2));
    // SIGKILL at once (a crash, the first half of a restart); reaps it.
    void Kill();

  private:
    ChildProcess() = default;

    pid_t pid_ = -1;
    std::optional<int> exitCode_;
    int stdinFd_ = -1;
    int stdoutFd_ = -1;
    std::optional<std::string> firstLine_;
};

// The environment a child starts with: this process's `parent` environment without ZT_BOT_* and without the names
// `extra` sets, then `extra`.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra, char* const* parent);
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra);

// Waits until `file` holds a first line (a server's ready file, holding its address) and gives it; nothing when the
// child ends first or `limit` passes.
std::optional<std::string> WaitForReadyFile(ChildProcess& child, const std::filesystem::path& file,
                                            std::chrono::milliseconds limit = std::chrono::seconds(60));

// A path inside the source tree.
std::string SourcePath(const std::string& relative);

// Why tests that run node scripts with the development server's packages cannot run here, or "" when they can.
std::string NodeMissing();

}  // namespace zt::test
