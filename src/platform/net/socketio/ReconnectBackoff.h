#pragma once
// The reconnection delays of the official Socket.IO client: the first delay, doubled per attempt up to a ceiling,
// each randomised by a factor (0.5 means plus or minus 50 %). Owned by one SocketIOClient; main thread.
#include <chrono>
#include <cstdint>
#include <functional>

namespace zt::socketio {

class ReconnectBackoff {
  public:
    using Random = std::function<double()>;  // uniform in [0, 1)

    ReconnectBackoff(std::chrono::milliseconds first, std::chrono::milliseconds max, double randomization,
                     Random random = {});

    // The delay before the next attempt; counts the attempt.
    [[nodiscard]] std::chrono::milliseconds Next();
    void Reset() { attempts_ = 0; }
    [[nodiscard]] int Attempts() const { return attempts_; }

  private:
    std::chrono::milliseconds first_;
    std::chrono::milliseconds max_;
    double randomization_;
    Random random_;
    int attempts_ = 0;
};

}  // namespace zt::socketio
