#pragma once
// WebSocketTransport is one WebSocket connection (ws or wss) for the Socket.IO client: resolve, connect, TLS with the
// server's certificate and host name verified, the WebSocket handshake (its answer's accept key checked), then text
// messages in and out. A message sent while nothing is being written goes out at once; messages sent after it, until
// the next PollIo(), leave together in one write, one system call for many. Every frame that one read brings is
// handled in that read. An open unencrypted connection is read and written with non-blocking system calls from
// PollIo() (no reactor wakeup, no read that finds nothing); an encrypted one goes through Asio. It knows nothing of
// Engine.IO. Owned by SocketIOClient's internals; main thread only. Asio, Beast and OpenSSL stay inside
// WebSocketTransport.cpp: every callback runs inside PollIo(), which the frame loop calls through
// SocketIOClient::Poll(), except that a Send's done may run inside that Send.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/socketio/SocketIOUrl.h"

namespace zt::socketio {

struct TransportConfig {
    SocketIOUrl url;
    std::string target;  // the handshake's request target (path and query)
    std::string caFile;  // extra trusted certificates (PEM) on top of the system store; empty for none
    std::size_t maxMessageBytes = 1000000;  // larger incoming messages are read past and dropped
};

class WebSocketTransport {
  public:
    struct Callbacks {
        std::function<void()> opened;                    // the WebSocket handshake succeeded
        std::function<void(std::string_view)> message;   // one whole text message (valid during the call)
        std::function<void(const std::string&)> failed;  // "<step>: <reason>", at most once, then silence
    };
    using Done = std::function<void(bool written)>;

    WebSocketTransport(TransportConfig config, Callbacks callbacks);
    // Aborts the connection unless Close() was called, in which case the closing handshake finishes by itself.
    ~WebSocketTransport();
    WebSocketTransport(const WebSocketTransport&) = delete;
    WebSocketTransport& operator=(const WebSocketTransport&) = delete;

    void Open();
    // Queues one text message; done (optional) says whether it reached the socket, possibly before Send returns.
    // Sends made before the handshake completes wait for it.
    void Send(std::string text, Done done = {});
    // Writes what is queued, then closes the WebSocket politely. No callback of Callbacks runs after this.
    void Close();
    // Drops the connection at once; queued messages complete with false. No callback of Callbacks runs after this.
    void Abort();

    // The socket's descriptor while the connection is open with nothing being written or closed (a wait for it to
    // become readable then covers everything the transport may do next), else -1.
    [[nodiscard]] int QuietDescriptor() const;
    // The socket's descriptor while a write is under way on an open connection (it wakes a wait when it can take
    // more or has something to read), else -1.
    [[nodiscard]] int WritingDescriptor() const;

    // Runs the ready completions of every transport (the shared io_context); never blocks.
    static void PollIo();

    class Session;  // defined in WebSocketTransport.cpp

  private:
    std::shared_ptr<Session> session_;
    bool released_ = false;
};

}  // namespace zt::socketio
