#pragma once
// SocketConnection is what the three real-time connections (matchmaking, the Ludo and the Rummy game server) do
// around their Socket.IO client: it makes a new client for each connection (dropping the previous one and all of
// its pending events), names the player in the handshake query, sends the stored bearer token as the CONNECT
// auth object so the server can check that the player is who the query says, polls the client once per frame,
// notes connections, disconnections and errors in the log, and reports when a connection attempt has completed and
// when a sent message was accepted.
//
// Owned by the connection component that uses it; main thread only. Disconnect() and Close() are safe at any
// moment, also from inside one of the client's own event handlers (the client defers its own teardown).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "platform/net/socketio/SocketIOClient.h"

namespace zt {

class SocketConnection {
  public:
    // `logName` prefixes this connection's log lines ("SocketServer").
    explicit SocketConnection(std::string logName);
    ~SocketConnection();
    SocketConnection(const SocketConnection&) = delete;
    SocketConnection& operator=(const SocketConnection&) = delete;

    // Replaces any previous client with a new one for `url`, with `query` as the handshake query and {"token":...}
    // as the auth object. Register event handlers on the returned client, then call Connect().
    SocketIOClient& Open(std::string url, SocketIOClient::Query query, std::string_view token);
    // Open for the logged-in player: the query names them as `playerId`, followed by `key`=`value` (the match or
    // contest), with the stored token. Without a logged-in user nothing is opened (logged; any old client is closed)
    // and the result is null.
    SocketIOClient* OpenAsPlayer(std::string url, std::string key, std::string value);
    // Starts connecting the current client (nothing without one).
    void Connect();
    // Completes when the current client's attempt completes: true once it joined its namespace, false when the
    // attempt failed (refused, unreachable, timed out), when there is no client, or when it was replaced or closed.
    Task<bool> WaitForAttempt();
    // Emits `event` with one JSON argument; completes with whether the client wrote it to the socket.
    Task<bool> Send(std::string event, std::string argumentJson);

    // Leaves the namespace; the client is kept (so its state can still be asked) but will not reconnect.
    void Disconnect();
    // Disposes of the client: no event of it is delivered any more.
    void Close();

    [[nodiscard]] SocketIOClient* Client() const { return client_.get(); }
    // The logged-in user's id (user data context), nothing before the user is loaded.
    [[nodiscard]] static std::optional<std::string> LoggedInPlayerId();
    // The bearer token the REST gateway holds (read from the encrypted preferences at start-up or login).
    [[nodiscard]] static std::string StoredToken();
    [[nodiscard]] bool Connected() const { return client_ && client_->Connected(); }

    // The line of the current client after it had joined once: it went down (the client reconnects by itself),
    // came back (true when the server recovered the session, with every missed event delivered before this), or
    // is lost for good (refused on reconnecting, or dropped by the server): the text says why. Leaving on purpose
    // (Disconnect, Close) raises none of them.
    Signal<> onLineDown;
    Signal<bool> onLineUp;
    Signal<const std::string&> onLineLost;

  private:
    struct Attempt {
        bool done = false;
        bool connected = false;
        bool closed = false;  // the client was disposed of: nothing it was asked to do will report any more
    };
    void Finish(bool connected);

    std::string logName_;
    std::unique_ptr<SocketIOClient> client_;
    std::shared_ptr<Attempt> attempt_;
    Connection pump_;
    bool joinedOnce_ = false;
};

}  // namespace zt
