#pragma once
// LinkOpener hands web, mail and phone links to the desktop's opener (xdg-open): the program is started directly
// with the link as its one argument (posix_spawnp with an argument vector, never a shell), so nothing in a link can
// run as a command. Only http, https, mailto and tel links without spaces or control characters are accepted.
// Finished openers are reaped on later calls; an opener started with an exit watch reports, when it is reaped,
// whether it ended well (xdg-open exits non-zero when no browser could be started). Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace zt {

class LinkOpener {
  public:
    explicit LinkOpener(std::string program = "xdg-open");
    ~LinkOpener();
    LinkOpener(const LinkOpener&) = delete;
    LinkOpener& operator=(const LinkOpener&) = delete;

    // Whether `url` is a link we hand on: http(s) with a host, mailto or tel with something after the colon;
    // printable ASCII only, at most 4096 characters.
    [[nodiscard]] static bool IsAllowed(std::string_view url);
    // Whether an opener that ran ended well (exit status 0).
    using ExitWatch = std::function<void(bool succeeded)>;
    // Starts the opener for `url`; false (logged) when the link is refused or the opener could not start. `onExit`
    // runs from the Reap that finds the opener finished.
    bool Open(const std::string& url, ExitWatch onExit = nullptr);
    // Collects openers that have finished, running their exit watches; with `wait`, waits for all of them (tests).
    void Reap(bool wait = false);
    [[nodiscard]] size_t Running() const { return children_.size(); }

  private:
    struct Child {
        pid_t pid;
        ExitWatch onExit;
    };
    std::string program_;
    std::vector<Child> children_;
};

}  // namespace zt
