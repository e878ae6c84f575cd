/*
 * Start creates the object first, because its temporary folder has to exist before the ready file
 * and the log can be given paths inside it. It then launches node and blocks until the ready file
 * yields the URL. Each failure fills the caller's error and returns null, which destroys the
 * half-built object together with a child it already holds.
 */
#include "ServerProcess.h"

#include <chrono>
#include <fstream>
#include <sstream>

namespace zt::test {
namespace {

// The last lines of the server's log, for a failed start's message.
std::string LogTail(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    constexpr size_t kMost = 2000;
    // The cut counts bytes, so a log of 5000 starts at offset 3000, possibly mid-line; a log that
    // cannot be opened gives an empty string.
    return all.size() > kMost ? all.substr(all.size() - kMost) : all;
}

}  // namespace

std::unique_ptr<ServerProcess> ServerProcess::Start(const std::string& script,
                                                    const std::vector<std::string>& arguments, std::string* error) {
    // The constructor is private, so std::make_unique could not reach it.
    auto server = std::unique_ptr<ServerProcess>(new ServerProcess());
    if (server->folder_.Path().empty()) {
        *error = "no temporary folder for the server";
        return nullptr;
    }
    const auto readyFile = server->folder_ / "ready";
    const auto logFile = server->folder_ / "server.log";
    std::vector<std::string> argv = {"node", SourcePath(script), "--ready-file", readyFile.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildOptions options;
    options.output = ChildOptions::Output::File;
    options.outputFile = logFile;
    server->child_ = ChildProcess::Start(argv, options, error);
    if (!server->child_) return nullptr;
    auto url = WaitForReadyFile(*server->child_, readyFile, std::chrono::seconds(20));
    if (!url) {
        *error = (server->child_->Running() ? "the server did not write its ready file within 20 s"
                                            : "the server exited before it was ready") +
                 std::string("; its log:\n") + LogTail(logFile);
        return nullptr;
    }
    server->url_ = *url;
    return server;
}

}  // namespace zt::test
