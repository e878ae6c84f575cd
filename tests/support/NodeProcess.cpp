/*
 * Launches a node script as a child process, waits a bounded time for its first output line, and
 * hands back the running process with that line and the port parsed from it.
 */
#include "support/NodeProcess.h"

#include <cstdlib>
#include <utility>

namespace zt::test {

std::unique_ptr<NodeProcess> NodeProcess::Start(const std::string& script, const std::vector<std::string>& args,
                                                std::string* error, std::chrono::seconds limit, ChildOptions options) {
    std::vector<std::string> argv{"node", SourcePath(script)};
    argv.insert(argv.end(), args.begin(), args.end());
    options.output = ChildOptions::Output::FirstLine;
    std::unique_ptr<ChildProcess> process = ChildProcess::Start(argv, options, error);
    if (!process) return nullptr;
    std::optional<std::string> line = process->ReadFirstLine(limit);
    if (!line) {
        *error = script + " printed no line within " + std::to_string(limit.count()) + " s";
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<NodeProcess> node(new NodeProcess());
    node->process_ = std::move(process);
    node->firstLine_ = *line;
    // The 7 skips the characters of "port": itself, so {"port":8080} gives 8080, atoi stopping at
    // the brace.
    if (auto at = line->find("\"port\":"); at != std::string::npos) node->port_ = std::atoi(line->c_str() + at + 7);
    return node;
}

}  // namespace zt::test
