/*
 * Hands a link to a separate opener program and learns from that program's exit status whether it
 * worked. Open checks the address, starts the program and keeps the child with its watch in
 * children_; Reap later collects ended children and calls their watches. A true from Open
 * therefore means only that the program started, and the outcome is heard when a later Reap finds
 * the child gone.
 */
#include "platform/device/LinkOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/log/Log.h"

extern char** environ;

namespace zt {
namespace {

// Only `text` is folded, and only its ASCII letters, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

LinkOpener::LinkOpener(std::string program) : program_(std::move(program)) {}

LinkOpener::~LinkOpener() {
    // Whoever watched the openers may be gone with this object: nobody hears of them any more.
    for (Child& child : children_) child.onExit = nullptr;
    // Does not block: ended children are collected, and openers still running are left to run on.
    Reap(false);
}

bool LinkOpener::IsAllowed(std::string_view url) {
    if (url.empty() || url.size() > 4096) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F) return false;  // spaces, control characters and raw non-ASCII bytes
    }
    for (std::string_view scheme : {"https://", "http://"}) {
        if (!StartsWithNoCase(url, scheme)) continue;
        std::string_view rest = url.substr(scheme.size());
        size_t hostEnd = rest.find_first_of("/?#");
        std::string_view authority = rest.substr(0, hostEnd);
        if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
        return !authority.empty() && authority[0] != ':';
    }
    for (std::string_view scheme : {"mailto:", "tel:"})
        if (StartsWithNoCase(url, scheme)) return url.size() > scheme.size();
    return false;
}

bool LinkOpener::Open(const std::string& url, ExitWatch onExit) {
    Reap(false);
    if (!IsAllowed(url)) {
        Log::Warning("LinkOpener: refused a link that is not a plain http, https, mailto or tel address");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::string program = program_;
    // The address travels as one argument with no shell between, so '&' or ';' in it stays plain
    // text.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::Error("LinkOpener: cannot start " + program_ + ": " + std::strerror(rc));
        return false;
    }
    children_.push_back({pid, std::move(onExit)});
    return true;
}

void LinkOpener::Reap(bool wait) {
    std::vector<std::pair<ExitWatch, bool>> finished;
    std::erase_if(children_, [wait, &finished](Child& child) {
        int status = 0;
        pid_t done = waitpid(child.pid, &status, wait ? 0 : WNOHANG);
        // waitpid gives 0 while the child runs, which keeps the entry. ECHILD means there is no
        // such child left to wait for; the entry goes, but counts as failed since its status is
        // unknown.
        bool gone = done == child.pid || (done < 0 && errno == ECHILD);
        if (gone && child.onExit) {
            bool succeeded = done == child.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!succeeded) Log::Warning("LinkOpener: the opener ended without opening the link");
            finished.emplace_back(std::move(child.onExit), succeeded);
        }
        return gone;
    });
    // Run after the list is settled: a watch may open another link.
    for (auto& [watch, succeeded] : finished) watch(succeeded);
}

}  // namespace zt
