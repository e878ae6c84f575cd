/*
 * Runs the proxy as one thread around a poll loop, which accepts clients, opens a matching
 * connection to the target and copies bytes both ways. That thread alone touches the list of pairs
 * while it runs, so the list has no lock. Other threads steer it through atomic flags and a byte
 * written to a pipe that wakes the poll. Only the time of the first game handshake is shared under
 * the mutex.
 */
#include "CutProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

namespace zt::e2e {
namespace {

int Connect(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Closes at once with a reset, as a dropped line reads at both ends.
void Drop(int fd) {
    if (fd < 0) return;
    // Lingering switched on with a time of 0 makes close() discard unsent data and send a reset
    // instead of an orderly end.
    linger hard{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    close(fd);
}

}  // namespace

CutProxy::CutProxy(int targetPort) : targetPort_(targetPort) {
    listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname then reads back. If either call
    // fails, port_ stays 0, and a caller can test for that.
    if (bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(listenFd_, 64) == 0) {
        socklen_t len = sizeof addr;
        getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    // poll ignores negative descriptors, so without the pipe the loop still notices the flags at
    // its 200 ms timeout.
    if (pipe2(wakeFds_, O_CLOEXEC) != 0) wakeFds_[0] = wakeFds_[1] = -1;
    thread_ = std::thread([this] { Run(); });
}

CutProxy::~CutProxy() {
    // The flag is set before the wake-up so that the woken loop sees it. The join must come before
    // CloseAll, which touches the pairs without a lock.
    stop_ = true;
    if (wakeFds_[1] >= 0) (void)!write(wakeFds_[1], "x", 1);
    thread_.join();
    CloseAll();
    close(listenFd_);
    close(wakeFds_[0]);
    close(wakeFds_[1]);
}

void CutProxy::Cut() {
    // cut_ lasts until Restore, while cutRequested_ is used up by one round of the loop. Setting
    // cut_ first means that new clients are already turned away when the pairs are closed. The
    // closing happens on the proxy's thread, shortly after this returns.
    cut_ = true;
    cutRequested_ = true;
    (void)!write(wakeFds_[1], "x", 1);
}

void CutProxy::Restore() {
    // Only lets new connections in; the ones that were cut stay closed, and the client has to
    // connect again.
    cut_ = false;
}

std::optional<std::chrono::steady_clock::time_point> CutProxy::GameSeen() const {
    std::lock_guard lock(mutex_);
    return gameSeen_;
}

void CutProxy::CloseAll() {
    for (Pair& p : pairs_) {
        Drop(p.client);
        Drop(p.server);
    }
    pairs_.clear();
}

void CutProxy::Accept() {
    const int client = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    if (cut_) {
        Drop(client);
        return;
    }
    const int server = Connect(targetPort_);
    if (server < 0) {
        Drop(client);
        return;
    }
    pairs_.push_back({client, server, false});
}

bool CutProxy::Forward(int from, int to, Pair* inspect, CutProxy& proxy) {
    char buffer[65536];
    const ssize_t n = read(from, buffer, sizeof buffer);
    if (n <= 0) return false;
    // Only the first chunk from each client is searched, and only the first match sets the time,
    // so a later reconnect leaves it alone.
    if (inspect && !inspect->sawHandshake) {
        inspect->sawHandshake = true;
        if (std::string_view(buffer, static_cast<size_t>(n)).find("matchId=") != std::string_view::npos) {
            std::lock_guard lock(proxy.mutex_);
            if (!proxy.gameSeen_) proxy.gameSeen_ = std::chrono::steady_clock::now();
        }
    }
    // write may take only part of the data, so the rest is sent in further turns.
    for (ssize_t sent = 0; sent < n;) {
        const ssize_t m = write(to, buffer + sent, static_cast<size_t>(n - sent));
        if (m <= 0) return false;
        sent += m;
    }
    return true;
}

void CutProxy::Run() {
    while (!stop_) {
        if (cutRequested_.exchange(false)) CloseAll();
        // Pair i sits at places 2i+2 and 2i+3, after the listener and the pipe: pair 0 at 2 and 3,
        // pair 1 at 4 and 5.
        std::vector<pollfd> fds = {{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
        for (const Pair& p : pairs_) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), 200) < 0) continue;
        if (fds[1].revents) {
            char drain[64];
            (void)!read(wakeFds_[0], drain, sizeof drain);
        }
        if (fds[0].revents & POLLIN) Accept();
        std::vector<Pair> alive;
        for (size_t i = 0; i < pairs_.size(); ++i) {
            Pair& p = pairs_[i];
            bool ok = true;
            // Accept may have added a pair after the list was built. With one pair polled the list
            // has 4 entries, so a new pair 1 would look at place 4 and gets 0 instead.
            const short fromClient = i * 2 + 2 < fds.size() ? fds[i * 2 + 2].revents : 0;
            const short fromServer = i * 2 + 3 < fds.size() ? fds[i * 2 + 3].revents : 0;
            // Hang-ups and errors go through Forward too, where the read fails or returns 0 and so
            // ends the pair.
            if (fromClient & (POLLIN | POLLHUP | POLLERR)) ok = Forward(p.client, p.server, &p, *this);
            if (ok && (fromServer & (POLLIN | POLLHUP | POLLERR))) ok = Forward(p.server, p.client, nullptr, *this);
            if (ok) {
                alive.push_back(p);
            } else {
                Drop(p.client);
                Drop(p.server);
            }
        }
        pairs_.swap(alive);  // a pair accepted in this round was not polled yet and is kept as it is
    }
}

}  // namespace zt::e2e
