#pragma once
// SocketIOClient is one Socket.IO connection to one namespace: the address's path ("/gameserver", "/rummyserver" or
// "/"), the handshake query on the connection URL, an optional auth object, named events with one JSON argument,
// and the official client's default reconnection. It is what SocketServer, RummySocketServer and
// MultiplayerManager hold.
//
// Threading: none. Network work happens inside Poll() (or PollAll()), which the frame loop calls once per frame,
// and every callback runs inside it on the calling thread. Disconnect() and destruction are safe at any moment,
// also from inside one of this client's own callbacks.
//
// Events with zero arguments reach their handler as "null"; of several arguments only the first is delivered.
// Connection state recovery: when the server's CONNECT answer carries a pid, the offset the server appends to
// every event is taken off (and kept), and after a lost transport the client asks for the session back with
// {pid, offset} beside its auth members; the events it missed arrive before the CONNECT answer and are delivered,
// in order, before OnConnected runs again. A deliberate disconnect, by either side, ends the session.
// Acknowledgements and binary packets are not used by this client's servers: they are logged and dropped.
//
//     zt::SocketIOClient socket(socketUrl + "/gameserver", {{"playerId", userId}, {"matchId", matchId}});
//     socket.On("start_match", [](const std::string& json) { /* {"playerId":"..."} */ });
//     socket.OnConnected([] { /* joined */ });
//     socket.Connect();
//     socket.Emit("player_ready", "null", [](bool written) { /* the awaiting SendEvent resumes */ });
//     ... and once per frame: zt::SocketIOClient::PollAll();
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/PumpWait.h"

namespace zt {

struct SocketIOOptions {
    bool reconnection = true;
    int reconnectionAttempts = 0;  // 0: unlimited
    std::chrono::milliseconds reconnectionDelay{1000};
    std::chrono::milliseconds reconnectionDelayMax{5000};
    double randomizationFactor = 0.5;
    std::chrono::milliseconds timeout{20000};  // one connection attempt, from dialling to joining the namespace
    std::size_t maxIncomingMessageBytes = 1000000;
    std::string enginePath = "/socket.io/";
    std::string caFile;  // extra trusted certificates (PEM) for wss, besides the system store
};

enum class SocketIOState { Idle, Connecting, Connected, Reconnecting, Closed };

class SocketIOClient {
  public:
    using Query = std::vector<std::pair<std::string, std::string>>;
    using EventHandler = std::function<void(const std::string& argumentJson)>;
    using EmitDone = std::function<void(bool written)>;

    // authJson, when given, must be a JSON object text such as {"token":"..."}; it travels in the CONNECT packet.
    explicit SocketIOClient(std::string url, Query query = {}, std::optional<std::string> authJson = std::nullopt,
                            SocketIOOptions options = {});
    ~SocketIOClient();
    SocketIOClient(const SocketIOClient&) = delete;
    SocketIOClient& operator=(const SocketIOClient&) = delete;

    // Starts connecting (again, after Disconnect()). Completion is reported by OnConnected or OnError.
    void Connect();
    // Leaves the namespace and closes the connection; no reconnection follows. OnDisconnected("io client disconnect")
    // runs in the next Poll() if the namespace had been joined.
    void Disconnect();

    // One handler per event name; a second On for the same name replaces the first.
    void On(std::string event, EventHandler handler);
    void Off(const std::string& event);
    void OnConnected(std::function<void()> handler);
    // reason: "io server disconnect", "io client disconnect", "ping timeout", "transport close", "transport error".
    void OnDisconnected(std::function<void(const std::string& reason)> handler);
    // text names the step that failed: "resolve: ...", "connect: ...", "tls handshake: ...", "ws handshake: ...",
    // "read: ...", "open: ...", "connect error: <server message>", "emit: ...".
    void OnError(std::function<void(const std::string& text)> handler);

    // Sends an event with one JSON argument (an object, a string map, "null"...). Before the namespace is joined,
    // and while reconnecting, emits wait in order and go out once joined. done (optional) reports whether the message
    // was written to the socket; false when it was dropped (not JSON, over the server's maxPayload, lost with the
    // connection, or the client was disconnected: after Disconnect() or a server disconnect emits are refused until
    // Connect()).
    void Emit(std::string_view event, std::string_view argumentJson, EmitDone done = {});

    // Runs the network and delivers this client's pending callbacks.
    void Poll();
    // Runs the network and delivers every client's pending callbacks.
    static void PollAll();
    // What the client waits for between polls: its socket while the line is open and quiet, and its next timer
    // (the server's ping, a reconnection); unknown while connecting or writing.
    void AddWait(PumpWait& wait) const;

    [[nodiscard]] SocketIOState State() const;
    [[nodiscard]] bool Connected() const { return State() == SocketIOState::Connected; }
    // The socket id the server gave on joining the namespace (socket.id on the server), "" when not connected.
    [[nodiscard]] std::string SessionId() const;
    // True while connected on a session the server recovered after a lost transport: its id and rooms were kept
    // and every event sent meanwhile was delivered, in order, ahead of OnConnected.
    [[nodiscard]] bool Recovered() const;

    class Impl;

  private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace zt
