#pragma once
// What the network pumps of the frame loop wait for between frames, so that an idle client sleeps until a packet
// arrives instead of polling: the descriptors that bring them work and the nearest protocol timer. Plain data.
#include <algorithm>
#include <optional>
#include <vector>

namespace zt {

// A file descriptor whose readiness ends the idle wait (a socket with a packet to read, or room to write).
struct WakeFd {
    int fd = -1;
    bool write = false;
};

// `known` is false when a pump cannot say what it waits for (it is then polled at the loop's idle interval).
struct PumpWait {
    std::vector<WakeFd> fds;
    std::optional<double> within;  // seconds until the pump must run again at the latest
    bool known = true;

    void Within(double seconds) { within = within ? std::min(*within, seconds) : seconds; }
};

}  // namespace zt
