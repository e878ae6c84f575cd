/*
 * Keeps one namespace of a Socket.IO server joined over a WebSocket and reconnects when the link
 * is lost. An attempt opens a transport, waits for the Engine.IO open packet, answers it with
 * CONNECT and counts as joined once the server confirms. Incoming frames and timers change the
 * state and fill a queue of deliveries; polling then runs the user's callbacks from it. Emits made
 * before joining are held as encoded frames and sent on joining. Timeouts and reconnections are
 * checked during polling, so a client that is not polled makes no progress.
 */
#include "platform/net/socketio/SocketIOClient.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "platform/log/Log.h"
#include "platform/net/socketio/ReconnectBackoff.h"
#include "platform/net/socketio/SocketIOPacket.h"
#include "platform/net/socketio/SocketIOUrl.h"
#include "platform/net/socketio/WebSocketTransport.h"

namespace zt {

using namespace socketio;
using Clock = std::chrono::steady_clock;

namespace {

// Weak entries, so the list keeps no client alive; PollAll() skips those that are gone and the
// SocketIOClient constructor sweeps them out.
std::vector<std::weak_ptr<SocketIOClient::Impl>>& Registry() {
    static std::vector<std::weak_ptr<SocketIOClient::Impl>> clients;
    return clients;
}

}  // namespace

// The Engine.IO and Socket.IO state machine behind SocketIOClient. Network completions reach it inside
// WebSocketTransport::PollIo(); it never calls user code from there, it queues what happened, and Service() hands the
// queue to the user's callbacks afterwards. So a callback may disconnect or destroy the client without pulling
// anything from under a running network handler.
class SocketIOClient::Impl : public std::enable_shared_from_this<SocketIOClient::Impl> {
  public:
    // A bad address or auth does not throw here; it is remembered and reported by Connect().
    // backoff_ is built from options_, so options_ must stay declared before it.
    Impl(std::string url, Query query, std::optional<std::string> auth, SocketIOOptions options)
        : urlText_(std::move(url)),
          query_(std::move(query)),
          auth_(std::move(auth)),
          options_(std::move(options)),
          backoff_(options_.reconnectionDelay, options_.reconnectionDelayMax, options_.randomizationFactor) {
        std::string error;
        if (auto parsed = SocketIOUrl::Parse(urlText_, &error)) {
            url_ = std::move(*parsed);
        } else {
            setupError_ = "url: " + error;
        }
        if (setupError_.empty() && auth_ && !IsJsonObject(*auth_)) setupError_ = "auth: not a JSON object";
    }

    // Does something only from Idle or Closed; in the other states an attempt, a connection or a
    // planned retry already exists.
    void Connect() {
        if (state_ == SocketIOState::Connecting || state_ == SocketIOState::Connected ||
            state_ == SocketIOState::Reconnecting) {
            return;
        }
        if (!setupError_.empty()) {
            state_ = SocketIOState::Closed;
            ReportError(setupError_);
            return;
        }
        // A connection asked for by the user starts with the full number of attempts and the
        // shortest delay, whatever happened before.
        backoff_.Reset();
        StartAttempt();
    }

    void Disconnect() {
        bool wasJoined = state_ == SocketIOState::Connected;
        // Nothing is connected, but emits made while Idle may be waiting, so they are failed here.
        // No disconnection is reported.
        if (state_ == SocketIOState::Idle || state_ == SocketIOState::Closed) {
            state_ = SocketIOState::Closed;
            ForgetSession();
            FailBuffered();
            return;
        }
        // Events that arrived but were not handed out yet belong to the connection being left; the notices about
        // it (connected, lost, errors, emit results) still go out, in order, ahead of this disconnection.
        std::erase_if(deliveries_, [](const Delivery& d) { return d.kind == Delivery::Kind::Event; });
        ForgetSession();
        Leave(true);
        state_ = SocketIOState::Closed;
        // Emits that were still waiting for a connection report failure; an emit made from now on
        // is refused because the state is already Closed.
        FailBuffered();
        if (wasJoined) Queue({Delivery::Kind::Disconnected, "io client disconnect"});
    }

    // The owner is going away: leave politely, forget every callback.
    void Shutdown() {
        // Set before Leave() so that nothing can be queued from here on. It also stops a Deliver()
        // loop that is running further up the stack when a callback destroys the client.
        destroyed_ = true;
        Leave(true);
        state_ = SocketIOState::Closed;
        deliveries_.clear();
        buffered_.clear();
        handlers_.clear();
        onConnected_.reset();
        onDisconnected_.reset();
        onError_.reset();
    }

    // An event has one handler: a second call replaces the first, and an empty handler removes it.
    void On(std::string event, EventHandler handler) {
        if (handler) {
            handlers_[std::move(event)] = std::make_shared<EventHandler>(std::move(handler));
        } else {
            handlers_.erase(event);
        }
    }
    void Off(const std::string& event) { handlers_.erase(event); }
    void SetOnConnected(std::function<void()> h) { onConnected_ = Share(std::move(h)); }
    void SetOnDisconnected(std::function<void(const std::string&)> h) { onDisconnected_ = Share(std::move(h)); }
    void SetOnError(std::function<void(const std::string&)> h) { onError_ = Share(std::move(h)); }

    void Emit(std::string_view event, std::string_view argument, EmitDone done) {
        if (destroyed_) return;
        // Encoding comes before the state checks, so a bad argument is reported at once in any
        // state and the buffer holds well-formed frames only.
        auto frame = EncodeEvent(url_.nsp, event, argument);
        if (!frame) {
            Log::Error("socket.io: emit \"" + std::string(event) + "\" dropped: its argument is not one JSON value");
            return Complete(std::move(done), false);
        }
        if (state_ == SocketIOState::Closed) {
            Log::Warning("socket.io: emit \"" + std::string(event) + "\" dropped: the client is disconnected");
            return Complete(std::move(done), false);
        }
        if (state_ == SocketIOState::Connected) {
            SendEvent(std::move(*frame), std::move(done));
        } else {
            // Idle, Connecting and Reconnecting end up here. The size is not checked yet because
            // the server's limit arrives with its open packet; SendEvent() checks it when the
            // buffer is flushed.
            buffered_.push_back({std::move(*frame), std::move(done)});
        }
    }

    // Timers go first, so a timeout found now is told to the user in the same call.
    void Service() {
        CheckTimers();
        Deliver();
    }

    // Tells the frame loop how long it may sleep and which sockets should wake it. It must cover
    // every deadline CheckTimers() looks at, or a timeout would be noticed late.
    void AddWait(PumpWait& wait) const {
        // Callbacks are waiting to run, so there must be no sleep at all.
        if (!deliveries_.empty()) return wait.Within(0);
        // Seconds left until a deadline: 1.5 for one 1500 ms ahead, 0 for one already past.
        auto until = [](Clock::time_point at) {
            return std::max(0.0, std::chrono::duration<double>(at - Clock::now()).count());
        };
        switch (state_) {
            case SocketIOState::Connected: {
                int fd = transport_ ? transport_->QuietDescriptor() : -1;
                if (fd < 0 && transport_) {
                    // A write under way ends when the socket takes the rest (or was taken whole already, which a
                    // writable socket shows at once).
                    if (int writing = transport_->WritingDescriptor(); writing >= 0) {
                        // The descriptor is added with both flag values, so that incoming data
                        // ends the wait as well as the socket becoming writable.
                        wait.fds.push_back({writing, true});
                        wait.fds.push_back({writing, false});
                        wait.Within(until(pingDeadline_));
                        return;
                    }
                }
                if (fd < 0) {
                    wait.known = false;  // a close in flight: asio's own completions
                    return;
                }
                wait.fds.push_back({fd, false});
                wait.Within(until(pingDeadline_));
                return;
            }
            case SocketIOState::Connecting:
                wait.known = false;  // the name is resolved on asio's thread and the handshakes run
                return;
            case SocketIOState::Reconnecting:
                // No socket exists between attempts; the time of the next one is all there is to
                // wait for.
                wait.Within(until(reconnectAt_));
                return;
            case SocketIOState::Idle:
            case SocketIOState::Closed:
                return;
        }
    }

    [[nodiscard]] SocketIOState State() const { return state_; }
    [[nodiscard]] std::string SessionId() const {
        // socketId_ keeps its old value after a loss, so the state decides whether it still means
        // anything.
        return state_ == SocketIOState::Connected ? socketId_ : std::string{};
    }
    [[nodiscard]] bool Recovered() const { return state_ == SocketIOState::Connected && recovered_; }

  private:
    // One callback to be run later. Which fields are filled depends on kind; done and ok belong to
    // EmitDone.
    struct Delivery {
        enum class Kind { Connected, Disconnected, Error, Event, EmitDone };
        Kind kind;
        std::string first;   // reason, error text or event name
        std::string second;  // event argument
        EmitDone done;
        bool ok = false;
    };
    struct Pending {
        std::string frame;
        EmitDone done;
    };

    // An empty function becomes a null pointer, so Deliver() needs to test the pointer alone.
    // Shared ownership lets a callback replace itself while it is running.
    template <typename F>
    static std::shared_ptr<F> Share(F f) {
        return f ? std::make_shared<F>(std::move(f)) : nullptr;
    }

    void Queue(Delivery delivery) {
        if (!destroyed_) deliveries_.push_back(std::move(delivery));
    }

    // Results are queued even when the outcome is known at once, so done never runs inside Emit().
    // An emit without a done callback leaves no trace here.
    void Complete(EmitDone done, bool ok) {
        if (done) Queue({Delivery::Kind::EmitDone, {}, {}, std::move(done), ok});
    }

    void ReportError(const std::string& text) {
        Log::Warning("socket.io: " + text);
        Queue({Delivery::Kind::Error, text});
    }

    // Opens a fresh transport for a first connection or a retry. pid_ and offset_ are left alone
    // because OnOpen() uses them to ask for the old session.
    void StartAttempt() {
        state_ = SocketIOState::Connecting;
        engineOpen_ = false;
        sid_.clear();
        // The callbacks below carry this number and are ignored once it is out of date. The first
        // attempt runs as 1, leaving it makes the counter 2, and the next attempt runs as 3, so
        // news marked 1 no longer matches.
        const std::uint64_t generation = ++generation_;
        // Covers the whole way to the server's CONNECT answer, not just the opening of the socket,
        // as the state stays Connecting until then.
        attemptDeadline_ = Clock::now() + options_.timeout;
        Log::Info("socket.io: connecting to " + url_.HostHeader() + " namespace " + url_.nsp);
        // A strong pointer would form a cycle, since this object owns the transport that holds the
        // callbacks.
        std::weak_ptr<Impl> weak = weak_from_this();
        WebSocketTransport::Callbacks callbacks;
        callbacks.message = [weak, generation](std::string_view text) {
            if (auto self = weak.lock(); self && self->generation_ == generation) self->OnFrame(text);
        };
        callbacks.failed = [weak, generation](const std::string& text) {
            if (auto self = weak.lock(); self && self->generation_ == generation) self->OnTransportFailed(text);
        };
        TransportConfig config{url_, url_.HandshakeTarget(options_.enginePath, query_), options_.caFile,
                               options_.maxIncomingMessageBytes};
        transport_ = std::make_unique<WebSocketTransport>(std::move(config), std::move(callbacks));
        transport_->Open();
    }

    // Ends the current transport. polite: a joined namespace is left with DISCONNECT and the WebSocket is closed
    // after what is queued has been written.
    void Leave(bool polite) {
        // Raised first, so whatever Close() or Abort() still reports through the callbacks is
        // ignored.
        ++generation_;
        if (!transport_) return;
        // engineOpen_ is tested rather than the Connected state: CONNECT goes out as soon as the
        // session opens, so the server may be joining us before its answer arrives.
        if (polite && engineOpen_) {
            transport_->Send(EncodePacket({PacketType::Disconnect, url_.nsp}));
            transport_->Close();
        } else {
            transport_->Abort();
        }
        // From here transport_ is null until the next StartAttempt(). Code that runs after Leave()
        // must not send.
        transport_.reset();
        engineOpen_ = false;
    }

    void FailBuffered() {
        std::deque<Pending> pending;
        pending.swap(buffered_);
        for (auto& item : pending) Complete(std::move(item.done), false);
    }

    // Handles one Engine.IO packet. A malformed or untimely one is logged and dropped while the
    // connection goes on; a close packet ends it.
    void OnFrame(std::string_view frame) {
        std::string error;
        auto packet = DecodeEnginePacket(frame, &error);
        if (!packet) return DropFrame(frame, error);
        switch (packet->type) {
            case EngineType::Open:
                return OnOpen(packet->data);
            case EngineType::Ping:
                if (!engineOpen_) return DropFrame(frame, "ping before open");
                // In this protocol the server pings and the client answers. Each ping moves the
                // deadline on by a full heartbeat, and "3" is the pong packet.
                pingDeadline_ = Clock::now() + heartbeat_;
                transport_->Send("3");
                return;
            case EngineType::Close:
                return OnLost("transport close", "read: the server closed the session");
            case EngineType::Message:
                if (!engineOpen_) return DropFrame(frame, "message before open");
                return OnMessage(packet->data);
            case EngineType::Pong:
            case EngineType::Upgrade:
            case EngineType::Noop:
                return;
        }
    }

    // Logs the reason and the size but not the content, which may be private.
    void DropFrame(std::string_view frame, const std::string& reason) {
        Log::Warning("socket.io: dropped a malformed packet (" + reason + ", " + std::to_string(frame.size()) +
                     " bytes)");
    }

    void OnOpen(std::string_view data) {
        if (engineOpen_) return DropFrame(data, "second open packet");
        std::string error;
        auto info = ParseOpen(data, &error);
        // Without a valid open packet there is no session to carry on with, so unlike other bad
        // frames this one ends the attempt.
        if (!info) return OnLost("transport error", "open: " + error);
        engineOpen_ = true;
        sid_ = info->sid;
        maxPayload_ = static_cast<std::size_t>(info->maxPayload);
        // The longest silence to accept. An interval of 25000 ms and a timeout of 20000 ms allow
        // 45000 ms between pings.
        heartbeat_ = std::chrono::milliseconds(info->pingInterval + info->pingTimeout);
        pingDeadline_ = Clock::now() + heartbeat_;
        // A session the server may still hold is asked back with its pid and the last offset received.
        std::string auth = pid_.empty() ? auth_.value_or("") : RecoveryAuth(auth_.value_or(""), pid_, offset_);
        // The state remains Connecting; it is the server's CONNECT answer, handled in OnMessage(),
        // that completes the join.
        transport_->Send(EncodePacket({PacketType::Connect, url_.nsp, std::nullopt, 0, std::move(auth)}));
    }

    // Connection state recovery: the session is the server's to keep only after a lost transport; leaving on
    // purpose (either side) ends it, and a later Connect() starts a new one.
    void ForgetSession() {
        pid_.clear();
        offset_.clear();
        recovered_ = false;
    }

    void OnMessage(std::string_view data) {
        std::string error;
        auto packet = DecodePacket(data, &error);
        if (!packet) return DropFrame(data, error);
        // One client serves one namespace, so packets for others have no receiver here.
        if (packet->nsp != url_.nsp) return DropFrame(data, "packet for another namespace");
        switch (packet->type) {
            case PacketType::Connect: {
                // A repeated answer must not announce the connection twice.
                if (state_ != SocketIOState::Connecting) return;
                state_ = SocketIOState::Connected;
                socketId_ = StringMember(packet->json, "sid");
                std::string pid = StringMember(packet->json, "pid");
                // Recovery needs the same non-empty pid back. If "p1" was held, the answer "p1"
                // keeps offset_, while "p2" or no pid means a new session in which the old offset
                // has no meaning.
                recovered_ = !pid_.empty() && pid == pid_;
                if (!recovered_) offset_.clear();
                pid_ = std::move(pid);
                // Done on joining rather than when the socket opens, so a server that accepts
                // connections but never completes the join still meets growing delays.
                backoff_.Reset();
                Log::Info("socket.io: " +
                          std::string(recovered_ ? "recovered the session in namespace " : "joined namespace ") +
                          url_.nsp);
                // Queued before the flush, so the user hears of the connection ahead of any result
                // of a buffered emit.
                Queue({Delivery::Kind::Connected});
                return FlushBuffered();
            }
            case PacketType::ConnectError: {
                std::string message = ConnectErrorMessage(packet->json);
                // A refusal is final: the client closes without planning a retry, and the error is
                // queued ahead of the failed emits.
                ReportError("connect error: " + (message.empty() ? std::string("refused") : message));
                Leave(false);
                state_ = SocketIOState::Closed;
                return FailBuffered();
            }
            case PacketType::Disconnect: {
                // Read before the state changes below. A server that ends the namespace is not
                // retried either; the user has to call Connect() again.
                bool wasJoined = state_ == SocketIOState::Connected;
                Log::Info("socket.io: the server disconnected namespace " + url_.nsp);
                Leave(false);
                state_ = SocketIOState::Closed;
                ForgetSession();
                FailBuffered();
                if (wasJoined) {
                    Queue({Delivery::Kind::Disconnected, "io server disconnect"});
                } else {
                    ReportError("connect error: disconnected by the server");
                }
                return;
            }
            case PacketType::Event: {
                // A recovering session gets what it missed before the CONNECT answer: those events count.
                bool recovering = state_ == SocketIOState::Connecting && !pid_.empty();
                if (state_ != SocketIOState::Connected && !recovering) return DropFrame(data, "event before joining");
                auto event = ParseEvent(packet->json, &error);
                if (!event) return DropFrame(data, error);
                // Must come before the name and argument are moved out of the event. The offset
                // advances on arrival, not when the handler runs.
                if (!pid_.empty()) {
                    if (auto offset = TakeOffset(*event)) offset_ = std::move(*offset);
                }
                Queue({Delivery::Kind::Event, std::move(event->name), std::move(event->argument)});
                return;
            }
            case PacketType::Ack:
            case PacketType::BinaryEvent:
            case PacketType::BinaryAck:
                return DropFrame(data, "acknowledgements and binary packets are not used");
        }
    }

    void OnTransportFailed(const std::string& text) {
        // The text starts with the step that failed: "read: ..." gives "transport close", while
        // "connect: ..." gives "transport error".
        OnLost(text.rfind("read", 0) == 0 ? "transport close" : "transport error", text);
    }

    // The transport is gone or unusable: say so, then try again unless reconnection is off.
    void OnLost(const std::string& reason, const std::string& text) {
        // Decides what the user hears: a joined connection gives a disconnection, a failed attempt
        // an error. The session is deliberately not forgotten here, so the next attempt can try to
        // recover it.
        bool wasJoined = state_ == SocketIOState::Connected;
        Leave(false);
        if (wasJoined) {
            Log::Warning("socket.io: connection lost (" + text + ")");
            Queue({Delivery::Kind::Disconnected, reason});
        } else {
            ReportError(text);
        }
        ScheduleReconnect();
    }

    void ScheduleReconnect() {
        // The first connection is not counted, only the retries, and a limit of 0 means no limit.
        // With a limit of 2, the first failure plans retry 1, its failure plans retry 2, and when
        // that fails Attempts() is 2 and the client gives up.
        bool exhausted = options_.reconnectionAttempts > 0 && backoff_.Attempts() >= options_.reconnectionAttempts;
        if (!options_.reconnection || exhausted) {
            state_ = SocketIOState::Closed;
            FailBuffered();
            if (exhausted) ReportError("reconnect: gave up after " + std::to_string(backoff_.Attempts()) + " attempts");
            return;
        }
        auto delay = backoff_.Next();
        // Buffered emits are kept in this state and go out if a later attempt joins.
        state_ = SocketIOState::Reconnecting;
        reconnectAt_ = Clock::now() + delay;
        Log::Info("socket.io: reconnecting in " + std::to_string(delay.count()) + " ms");
    }

    // Acts on the deadline that belongs to the current state. At most one step is taken per call,
    // because OnLost() and StartAttempt() change the state.
    void CheckTimers() {
        auto now = Clock::now();
        switch (state_) {
            case SocketIOState::Connecting:
                // pingDeadline_ is set by the open packet; before that it may be left over from an
                // earlier connection, hence the engineOpen_ test.
                if (engineOpen_ && now >= pingDeadline_) return OnLost("ping timeout", "open: ping timeout");
                if (now >= attemptDeadline_) return OnLost("transport error", "connect: timed out");
                return;
            case SocketIOState::Connected:
                if (now >= pingDeadline_) return OnLost("ping timeout", "read: no ping from the server in time");
                return;
            case SocketIOState::Reconnecting:
                if (now >= reconnectAt_) StartAttempt();
                return;
            case SocketIOState::Idle:
            case SocketIOState::Closed:
                return;
        }
    }

    // Sends in the order of the Emit() calls. The state is Connected by now, so new emits go
    // straight to the transport.
    void FlushBuffered() {
        std::deque<Pending> pending;
        pending.swap(buffered_);
        for (auto& item : pending) SendEvent(std::move(item.frame), std::move(item.done));
    }

    void SendEvent(std::string frame, EmitDone done) {
        // The whole encoded frame counts, not just the argument. With a limit of 100000 bytes, a
        // frame of exactly 100000 is sent and one of 100001 is dropped.
        if (frame.size() > maxPayload_) {
            Log::Error("socket.io: emit dropped: " + std::to_string(frame.size()) +
                       " bytes is over the server's limit of " + std::to_string(maxPayload_));
            return Complete(std::move(done), false);
        }
        WebSocketTransport::Done written;
        if (done) {
            // ok tells how the write went, not that the server handled the event. There is no
            // generation check, so a write that ends after its transport was left still reports
            // its result.
            written = [weak = weak_from_this(), done = std::move(done)](bool ok) mutable {
                if (auto self = weak.lock()) self->Complete(std::move(done), ok);
            };
        }
        transport_->Send(std::move(frame), std::move(written));
    }

    void Deliver() {
        // A callback may destroy the SocketIOClient that owns this object; the members must
        // outlive the loop.
        auto keepAlive = shared_from_this();
        // Only what is queued now: a callback that queues more waits for the next Poll().
        for (std::size_t n = deliveries_.size(); n > 0 && !destroyed_ && !deliveries_.empty(); --n) {
            // Taken off the queue before the callback runs, because the callback may call
            // Disconnect(), which erases queued events, or destroy the client, which clears the
            // queue.
            Delivery d = std::move(deliveries_.front());
            deliveries_.pop_front();
            switch (d.kind) {
                case Delivery::Kind::Connected:
                    // The copied pointer keeps the function alive even if the callback installs
                    // another one or removes itself.
                    if (auto h = onConnected_) (*h)();
                    break;
                case Delivery::Kind::Disconnected:
                    if (auto h = onDisconnected_) (*h)(d.first);
                    break;
                case Delivery::Kind::Error:
                    if (auto h = onError_) (*h)(d.first);
                    break;
                case Delivery::Kind::Event: {
                    // Looked up at delivery, so a handler added or removed after the event arrived
                    // still counts. An event without a handler is dropped silently.
                    auto it = handlers_.find(d.first);
                    if (it == handlers_.end()) break;
                    auto h = it->second;
                    (*h)(d.second);
                    break;
                }
                case Delivery::Kind::EmitDone:
                    // Not empty: Complete() queues this kind only for a callback that is set.
                    d.done(d.ok);
                    break;
            }
        }
    }

    std::string urlText_;
    Query query_;
    std::optional<std::string> auth_;
    SocketIOOptions options_;
    ReconnectBackoff backoff_;
    SocketIOUrl url_;
    // Set by the constructor and never cleared, so each Connect() on such a client reports the
    // same error.
    std::string setupError_;

    SocketIOState state_ = SocketIOState::Idle;
    // Null in Idle, Reconnecting and Closed.
    std::unique_ptr<WebSocketTransport> transport_;
    std::uint64_t generation_ = 0;  // bumped whenever a transport is let go, so its late news is ignored
    // True from a valid open packet until Leave().
    bool engineOpen_ = false;
    bool destroyed_ = false;
    std::string sid_;       // the Engine.IO session
    std::string socketId_;  // the namespace's socket id from the CONNECT answer
    std::string pid_;       // the private session id, when the server offers connection state recovery
    std::string offset_;    // the offset of the last event received in that session
    bool recovered_ = false;
    // Replaced by the server's own limit with every open packet.
    std::size_t maxPayload_ = 1000000;
    std::chrono::milliseconds heartbeat_{45000};
    // Has a meaning only while Connecting, as reconnectAt_ does only while Reconnecting.
    Clock::time_point attemptDeadline_{};
    Clock::time_point pingDeadline_{};
    Clock::time_point reconnectAt_{};

    // Frames waiting for a join; emptied by sending them, by failing them or by Shutdown().
    std::deque<Pending> buffered_;
    std::deque<Delivery> deliveries_;
    std::unordered_map<std::string, std::shared_ptr<EventHandler>> handlers_;
    std::shared_ptr<std::function<void()>> onConnected_;
    std::shared_ptr<std::function<void(const std::string&)>> onDisconnected_;
    std::shared_ptr<std::function<void(const std::string&)>> onError_;
};

SocketIOClient::SocketIOClient(std::string url, Query query, std::optional<std::string> authJson,
                               SocketIOOptions options)
    : impl_(std::make_shared<Impl>(std::move(url), std::move(query), std::move(authJson), std::move(options))) {
    auto& registry = Registry();
    // Sweeping here keeps the list from growing as clients come and go.
    std::erase_if(registry, [](const auto& weak) { return weak.expired(); });
    registry.push_back(impl_);
}

// A running Deliver() or PollAll() may still hold the Impl, so it is shut down explicitly rather
// than left to its destructor; no callback starts after this.
SocketIOClient::~SocketIOClient() {
    impl_->Shutdown();
}

void SocketIOClient::Connect() {
    impl_->Connect();
}
void SocketIOClient::Disconnect() {
    impl_->Disconnect();
}
void SocketIOClient::On(std::string event, EventHandler handler) {
    impl_->On(std::move(event), std::move(handler));
}
void SocketIOClient::Off(const std::string& event) {
    impl_->Off(event);
}
void SocketIOClient::OnConnected(std::function<void()> handler) {
    impl_->SetOnConnected(std::move(handler));
}
void SocketIOClient::OnDisconnected(std::function<void(const std::string&)> handler) {
    impl_->SetOnDisconnected(std::move(handler));
}
void SocketIOClient::OnError(std::function<void(const std::string&)> handler) {
    impl_->SetOnError(std::move(handler));
}
void SocketIOClient::Emit(std::string_view event, std::string_view argumentJson, EmitDone done) {
    impl_->Emit(event, argumentJson, std::move(done));
}

// The network step is shared by all clients, but only this client's timers and callbacks are
// served; what it brought for others waits in their queues.
void SocketIOClient::Poll() {
    WebSocketTransport::PollIo();
    auto impl = impl_;  // this object may be destroyed by one of its callbacks
    impl->Service();
}

void SocketIOClient::PollAll() {
    WebSocketTransport::PollIo();
    // Collected first because a callback may create a client, which changes the registry during
    // the walk. The strong pointers also keep a client's Impl valid if an earlier callback
    // destroys that client; its Service() then delivers nothing.
    std::vector<std::shared_ptr<Impl>> live;
    for (const auto& weak : Registry()) {
        if (auto impl = weak.lock()) live.push_back(std::move(impl));
    }
    for (const auto& impl : live) impl->Service();
}

void SocketIOClient::AddWait(PumpWait& wait) const {
    impl_->AddWait(wait);
}

SocketIOState SocketIOClient::State() const {
    return impl_->State();
}
std::string SocketIOClient::SessionId() const {
    return impl_->SessionId();
}
bool SocketIOClient::Recovered() const {
    return impl_->Recovered();
}

}  // namespace zt
