#pragma once
// Signal<Args...> is the engine's event: owners raise it, subscribers connect a handler and keep the returned
// Connection as a member, so the subscription ends when the subscriber is destroyed. Raising a signal while
// handlers connect or disconnect (even themselves) is safe: a handler disconnected during a raise is not called
// afterwards, one connected during a raise is first called at the next raise. Main thread only.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zt {

namespace detail {
struct SlotBase {
    bool connected = true;
    virtual ~SlotBase() = default;
};
}  // namespace detail

class [[nodiscard]] Connection {
  public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotBase> slot) : slot_(std::move(slot)) {}
    Connection(Connection&& other) noexcept : slot_(std::move(other.slot_)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto slot = slot_.lock()) slot->connected = false;
        slot_.reset();
    }
    [[nodiscard]] bool Connected() const {
        auto slot = slot_.lock();
        return slot && slot->connected;
    }
    // Lets the subscription live as long as the signal (for handlers that capture nothing that dies earlier).
    void Release() { slot_.reset(); }

  private:
    std::weak_ptr<detail::SlotBase> slot_;
};

// Keeps several connections; all end when the bag is destroyed or cleared.
class ConnectionBag {
  public:
    void Add(Connection connection) { connections_.push_back(std::move(connection)); }
    ConnectionBag& operator+=(Connection connection) {
        Add(std::move(connection));
        return *this;
    }
    void Clear() { connections_.clear(); }

  private:
    std::vector<Connection> connections_;
};

template <class... Args>
class Signal {
  public:
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() { Clear(); }

    Connection Connect(Handler handler) {
        Prune();
        auto slot = std::make_shared<Slot>();
        slot->handler = std::move(handler);
        slots_.push_back(slot);
        return Connection(slot);
    }

    void Emit(Args... args) {
        if (slots_.empty()) return;
        auto snapshot = slots_;
        ++emitting_;
        for (auto& slot : snapshot) {
            if (slot->connected && slot->handler) slot->handler(args...);
        }
        --emitting_;
        Prune();
    }
    void operator()(Args... args) { Emit(std::forward<Args>(args)...); }

    // Removes every handler ("remove all listeners").
    void Clear() {
        for (auto& slot : slots_) slot->connected = false;
        if (emitting_ == 0) slots_.clear();
    }
    [[nodiscard]] size_t Count() const {
        size_t n = 0;
        for (auto& slot : slots_) n += slot->connected ? 1 : 0;
        return n;
    }

  private:
    struct Slot : detail::SlotBase {
        Handler handler;
    };
    void Prune() {
        if (emitting_ != 0) return;
        std::erase_if(slots_, [](const auto& slot) { return !slot->connected; });
    }

    std::vector<std::shared_ptr<Slot>> slots_;
    int emitting_ = 0;
};

}  // namespace zt
