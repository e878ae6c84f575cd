#pragma once
// CutProxy is this test's own TCP proxy between one bot and the development server. It forwards every connection
// both ways until told to cut: then it closes every connection it carries and, while the cut lasts, closes each new
// one at once, as a network that drops a client's line would look to both ends. It notes when a client first asks
// for a game server's WebSocket (a handshake naming a matchId), so the test can cut mid-game. One thread of its own.
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace zt::e2e {

class CutProxy {
  public:
    // Listens on a free loopback port and forwards to 127.0.0.1:`targetPort`.
    explicit CutProxy(int targetPort);
    ~CutProxy();
    CutProxy(const CutProxy&) = delete;
    CutProxy& operator=(const CutProxy&) = delete;

    [[nodiscard]] int Port() const { return port_; }
    // Drops every connection now and refuses new ones until Restore().
    void Cut();
    void Restore();
    // When a client first opened a game server connection through the proxy, if it has.
    [[nodiscard]] std::optional<std::chrono::steady_clock::time_point> GameSeen() const;

  private:
    struct Pair {
        int client = -1;
        int server = -1;
        bool sawHandshake = false;
    };
    void Run();
    void Accept();
    void CloseAll();
    static bool Forward(int from, int to, Pair* inspect, CutProxy& proxy);

    int listenFd_ = -1;
    int port_ = 0;
    int targetPort_ = 0;
    int wakeFds_[2] = {-1, -1};
    std::atomic<bool> stop_{false};
    std::atomic<bool> cut_{false};
    std::atomic<bool> cutRequested_{false};
    mutable std::mutex mutex_;
    std::optional<std::chrono::steady_clock::time_point> gameSeen_;
    std::vector<Pair> pairs_;
    std::thread thread_;
};

}  // namespace zt::e2e
