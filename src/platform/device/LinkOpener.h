#pragma once
// LinkOpener hands web, mail and phone links to the desktop's opener (xdg-open): the program is started directly
// with the link as its one argument (posix_spawnp with an argument vector, never a shell), so nothing in a link can
// run as a command. Only http, https, mailto and tel links without spaces or control characters are accepted.
// Finished openers are reaped on later calls. Main thread only.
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
    // Starts the opener for `url`; false (logged) when the link is refused or the opener could not start.
    bool Open(const std::string& url);
    // Collects openers that have finished; with `wait`, waits for all of them (tests).
    void Reap(bool wait = false);
    [[nodiscard]] size_t Running() const { return children_.size(); }

  private:
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace zt
