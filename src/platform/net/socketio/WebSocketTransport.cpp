#include "platform/net/socketio/WebSocketTransport.h"

#include <fcntl.h>
#include <sys/socket.h>

#include <openssl/evp.h>
#include <openssl/sha.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <cerrno>

#include <algorithm>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <deque>
#include <optional>
#include <random>
#include <type_traits>
#include <vector>

#include "platform/log/Log.h"
#include "platform/net/socketio/WebSocketFrames.h"

namespace zt::socketio {
namespace {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;
using error_code = boost::system::error_code;

// Built on first use, so it exists before any resolver, timer or stream that is constructed on it.
net::io_context& Io() {
    static net::io_context io;
    return io;
}

// How long a polite close may take before the socket is simply dropped.
constexpr auto kCloseGrace = std::chrono::seconds(5);
constexpr std::size_t kReadChunk = 64 * 1024;
// At most this many whole reads of kReadChunk on one connection in one PollIo().
constexpr int kReadsPerPump = 16;
// Frames queued while a write is under way go out together in the next write, up to about this many bytes.
constexpr std::size_t kBatchBytes = 256 * 1024;
// A declined handshake's answer is read up to this size (its body only explains the refusal).
constexpr std::size_t kHandshakeBodyLimit = 64 * 1024;

std::string Base64(const unsigned char* data, std::size_t size) {
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

// The Sec-WebSocket-Accept a server must answer a key with.
std::string AcceptFor(const std::string& key) {
    std::string text = key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return Base64(digest, sizeof digest);
}

bool HasToken(beast::string_view list, beast::string_view token) {
    // A comma-separated header value holding `token`, compared without regard to case.
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == beast::string_view::npos) end = list.size();
        beast::string_view item = list.substr(start, end - start);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
        if (beast::iequals(item, token)) return true;
        start = end + 1;
    }
    return false;
}

std::string Describe(std::string_view step, const error_code& ec) {
    std::string text(step);
    text += ": ";
    text += ec.message();
    return text;
}

// A queued message and its completion callback. The text must stay where it is while it is being
// written, because net::buffer only points at it; a deque does not move its elements when others
// are added at the back.
struct Outgoing {
    std::string text;
    WebSocketTransport::Done done;
};

}  // namespace

// The connection state shared with Asio's pending operations: every handler holds a shared_ptr, so an owner that
// lets go (or is destroyed inside a callback) never leaves a handler pointing at freed memory.
class WebSocketTransport::Session {
  public:
    virtual ~Session() = default;
    virtual void Open() = 0;
    virtual void Send(std::string text, Done done) = 0;
    virtual void Close() = 0;
    virtual void Abort() = 0;
    [[nodiscard]] virtual int QuietDescriptor() const = 0;
    [[nodiscard]] virtual int WritingDescriptor() const = 0;
    // Reads and writes a connection that the transport drives itself (see DirectSessions); false once it is over.
    virtual bool Pump() = 0;
};

namespace {

// Open unencrypted connections are read and written by the transport itself, with non-blocking system calls made
// from PollIo(), rather than through Asio's reactor: a wakeup then costs one read (and one write when something is
// queued) instead of the reactor's epoll_wait calls plus a speculative read that finds nothing, and with no Asio
// operation pending io_context::poll() returns without a system call. Encrypted connections stay with Asio, whose
// TLS engine reads through buffers of its own. A session stays here until it is over (PollIo drops it then).
std::vector<std::shared_ptr<WebSocketTransport::Session>>& DirectSessions() {
    static std::vector<std::shared_ptr<WebSocketTransport::Session>> sessions;
    return sessions;
}

// The WebSocket protocol is spoken here rather than through Beast's stream, so that frames queued while a write is
// under way leave together in one write (one system call for many events) and every frame that arrives in one read
// is handled in that read's completion. Beast's HTTP parts do the handshake.
template <bool Secure>
class SessionImpl final : public WebSocketTransport::Session, public std::enable_shared_from_this<SessionImpl<Secure>> {
    using Stream = std::conditional_t<Secure, ssl::stream<tcp::socket>, tcp::socket>;

  public:
    SessionImpl(TransportConfig config, WebSocketTransport::Callbacks callbacks, std::shared_ptr<ssl::context> tls)
        : config_(std::move(config)),
          callbacks_(std::move(callbacks)),
          tls_(std::move(tls)),
          resolver_(Io()),
          closeTimer_(Io()),
          stream_(MakeStream()),
          random_(std::random_device{}()) {}

    void Open() override {
        error_code ec;
        // Parsing doubles as the test for a literal: an error means the host is a name and has to
        // be resolved.
        net::ip::address literal = net::ip::make_address(config_.url.host, ec);
        isLiteral_ = !ec;
        if (isLiteral_) {
            endpoints_.emplace_back(literal, config_.url.port);
            Connect();
            return;
        }
        resolver_.async_resolve(config_.url.host, std::to_string(config_.url.port),
                                [self = this->shared_from_this()](const error_code& ec, tcp::resolver::results_type r) {
                                    // Cancelled operations still deliver their handlers, so a
                                    // session that was stopped meanwhile must be caught here
                                    // before it goes on to connect.
                                    if (self->Stopped()) return;
                                    if (ec) return self->Fail("resolve", ec);
                                    for (const auto& entry : r) self->endpoints_.push_back(entry.endpoint());
                                    self->Connect();
                                });
    }

    void Send(std::string text, WebSocketTransport::Done done) override {
        if (Stopped() || closing_) {
            // A refused message is reported at once, from inside this call, not from a later poll.
            if (done) done(false);
            return;
        }
        queue_.push_back({std::move(text), std::move(done)});
        // Does nothing until the upgrade is complete; messages sent earlier wait in the queue and
        // are started by WebSocketHandshake.
        StartWrite();
    }

    void Close() override {
        if (Stopped()) return;
        callbacks_ = {};
        closing_ = true;
        if (!open_) return Abort();
        closeTimer_.expires_after(kCloseGrace);
        closeTimer_.async_wait([self = this->shared_from_this()](const error_code& ec) {
            if (!ec) self->Abort();
        });
        held_ = false;
        StartWrite();  // what is queued, then the close frame, at once
    }

    void Abort() override {
        if (aborted_) return;
        aborted_ = true;
        callbacks_ = {};
        resolver_.cancel();
        closeTimer_.cancel();
        error_code ignored;
        Lowest().close(ignored);
        FailQueued();
    }

    [[nodiscard]] int QuietDescriptor() const override {
        if (!open_ || writing_ || closing_ || !queue_.empty() || !control_.empty() || Stopped()) return -1;
        return static_cast<int>(const_cast<SessionImpl*>(this)->Lowest().native_handle());
    }

    [[nodiscard]] int WritingDescriptor() const override {
        const bool waiting = writing_ || (held_ && (!queue_.empty() || !control_.empty()));
        if (!open_ || !waiting || closing_ || Stopped()) return -1;
        return static_cast<int>(const_cast<SessionImpl*>(this)->Lowest().native_handle());
    }

    bool Pump() override {
        if (!direct_ || Stopped() || !Lowest().is_open()) return false;
        auto keepAlive = this->shared_from_this();
        if (!DirectRead()) return false;
        // What was sent since the last pump went out at once; what was queued behind it goes now, together.
        held_ = false;
        if (writing_) {
            DirectWrite();
        } else {
            StartWrite();
        }
        return !Stopped() && Lowest().is_open();
    }

  private:
    Stream MakeStream() {
        if constexpr (Secure) {
            return Stream(Io(), *tls_);
        } else {
            return Stream(Io());
        }
    }

    tcp::socket& Lowest() {
        if constexpr (Secure) {
            return stream_.next_layer();
        } else {
            return stream_;
        }
    }

    // Neither flag is ever reset, so a session that has stopped stays stopped.
    [[nodiscard]] bool Stopped() const { return aborted_ || failed_; }

    // Tries the resolved addresses in turn. The socket is opened here rather than by Asio so that it is marked
    // close-on-exec before anything else runs: a program the client starts (the link opener) must not inherit the
    // connection and keep it alive after the client has dropped it.
    void Connect(std::size_t next = 0, error_code last = {}) {
        if (next >= endpoints_.size()) {
            if (!last) last = net::error::host_not_found;
            return Fail("connect", last);
        }
        auto& socket = Lowest();
        error_code ec;
        socket.close(ec);
        socket.open(endpoints_[next].protocol(), ec);
        if (ec) return Connect(next + 1, ec);
        ::fcntl(socket.native_handle(), F_SETFD, ::fcntl(socket.native_handle(), F_GETFD) | FD_CLOEXEC);
        socket.async_connect(endpoints_[next], [self = this->shared_from_this(), next](const error_code& ec) {
            if (self->Stopped()) return;
            if (ec) return self->Connect(next + 1, ec);
            error_code ignored;
            self->Lowest().set_option(tcp::no_delay(true), ignored);
            self->SecureHandshake();
        });
    }

    void SecureHandshake() {
        if constexpr (Secure) {
            SSL* ssl = stream_.native_handle();
            const std::string& host = config_.url.host;
            bool named = false;
            if (isLiteral_) {
                // An address literal is checked against the certificate's IP entries; SNI carries names only.
                named = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) == 1;
            } else {
                named = SSL_set_tlsext_host_name(ssl, host.c_str()) == 1 && SSL_set1_host(ssl, host.c_str()) == 1;
            }
            if (!named) {
                return Fail("tls handshake",
                            error_code(static_cast<int>(::ERR_get_error()), net::error::get_ssl_category()));
            }
            stream_.set_verify_mode(ssl::verify_peer);
            stream_.async_handshake(ssl::stream_base::client, [self = this->shared_from_this()](const error_code& ec) {
                if (self->Stopped()) return;
                if (ec) return self->Fail("tls handshake", ec);
                self->WebSocketHandshake();
            });
        } else {
            WebSocketHandshake();
        }
    }

    void WebSocketHandshake() {
        unsigned char nonce[16];
        for (auto& byte : nonce) byte = static_cast<unsigned char>(random_());
        key_ = Base64(nonce, sizeof nonce);
        request_ = {http::verb::get, config_.target, 11};
        request_.set(http::field::host, config_.url.HostHeader());
        request_.set(http::field::upgrade, "websocket");
        request_.set(http::field::connection, "Upgrade");
        request_.set(http::field::sec_websocket_key, key_);
        request_.set(http::field::sec_websocket_version, "13");
        request_.set(http::field::user_agent, "zentaro-socketio");
        http::async_write(stream_, request_, [self = this->shared_from_this()](const error_code& ec, std::size_t) {
            if (self->Stopped()) return;
            if (ec) return self->Fail("ws handshake", ec);
            self->response_.emplace();
            self->response_->body_limit(kHandshakeBodyLimit);
            // Bytes past the answer (the server may speak first) stay in in_ for the frame reader.
            http::async_read(self->stream_, self->in_, *self->response_,
                             [self](const error_code& ec, std::size_t) { self->OnHandshake(ec); });
        });
    }

    void OnHandshake(const error_code& ec) {
        if (Stopped()) return;
        if (ec) return Fail("ws handshake", ec);
        const auto& answer = response_->get();
        if (answer.result_int() != 101)
            return FailText("ws handshake: declined with HTTP " + std::to_string(answer.result_int()));
        if (!HasToken(answer[http::field::upgrade], "websocket") ||
            !HasToken(answer[http::field::connection], "upgrade"))
            return FailText("ws handshake: the answer is not an upgrade to a WebSocket");
        if (std::string(answer[http::field::sec_websocket_accept]) != AcceptFor(key_))
            return FailText("ws handshake: the answer does not accept our key");
        if (!answer[http::field::sec_websocket_extensions].empty())
            return FailText("ws handshake: the server turned on an extension nobody asked for");
        response_.reset();
        open_ = true;
        if constexpr (!Secure) {
            direct_ = true;
            DirectSessions().push_back(this->shared_from_this());
        }
        if (callbacks_.opened) callbacks_.opened();
        if (Stopped()) return;
        if (!Parse()) return;
        if (!direct_) Read();
        StartWrite();
    }

    void Read() {
        stream_.async_read_some(in_.prepare(kReadChunk),
                                [self = this->shared_from_this()](const error_code& ec, std::size_t n) {
                                    self->in_.commit(n);
                                    self->OnRead(ec);
                                });
    }

    // Reads what the socket holds and handles every frame in it; false once the session stopped or finished. A read
    // that returns less than it asked for emptied the socket: the owner's next wait says when there is more. A server
    // that sends faster than its frames are handled gets kReadsPerPump reads a pump, so the frame loop still runs.
    bool DirectRead() {
        const int fd = static_cast<int>(Lowest().native_handle());
        for (int reads = 0; reads < kReadsPerPump; ++reads) {
            auto space = in_.prepare(kReadChunk);
            const ssize_t n = ::recv(fd, space.data(), space.size(), MSG_DONTWAIT);
            if (n > 0) {
                in_.commit(static_cast<std::size_t>(n));
                if (!Parse()) return false;
                if (static_cast<std::size_t>(n) < space.size()) return true;
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            OnRead(n == 0 ? error_code(net::error::eof) : error_code(errno, boost::system::system_category()));
            return false;
        }
        return true;
    }

    void OnRead(const error_code& ec) {
        if (Stopped()) return;
        if (ec) {
            if (closing_) return Finish();  // our own close completed or was cut short: nothing to report
            return Fail("read", ec);
        }
        if (!Parse()) return;
        Read();
    }

    // Handles every whole frame in in_ (and the start of a long one); false once the session stopped.
    bool Parse() {
        for (;;) {
            std::string_view data(static_cast<const char*>(in_.data().data()), in_.size());
            if (inPayload_) {
                // The rest of a data frame, taken as it comes so that a long one is never held whole to be dropped.
                const std::size_t take = static_cast<std::size_t>(std::min<uint64_t>(payloadLeft_, data.size()));
                if (!discarding_) message_.append(data.data(), take);
                in_.consume(take);
                payloadLeft_ -= take;
                if (payloadLeft_ > 0) return true;
                inPayload_ = false;
                if (frameFin_ && !Deliver(message_)) return false;
                continue;
            }
            FrameHeader header;
            std::string error;
            const HeaderRead read = ReadServerFrameHeader(data, &header, &error);
            if (read == HeaderRead::Incomplete) return true;
            if (read == HeaderRead::Bad) {
                FailText("read: " + error);
                return false;
            }
            const bool whole = data.size() - header.headerBytes >= header.length;
            if (static_cast<uint8_t>(header.opcode) >= 8) {
                if (!whole) return true;  // control frames are short: wait for all of it
                std::string payload(data.substr(header.headerBytes, static_cast<std::size_t>(header.length)));
                in_.consume(header.headerBytes + payload.size());
                if (!OnControl(header.opcode, payload)) return false;
                continue;
            }
            if (header.opcode == Opcode::Continuation ? !inMessage_ : inMessage_) {
                FailText(inMessage_ ? "read: a new message inside a fragmented one"
                                    : "read: a continuation frame outside a message");
                return false;
            }
            if (header.opcode != Opcode::Continuation) {
                inMessage_ = true;
                binary_ = header.opcode == Opcode::Binary;
                discarding_ = false;
                message_.clear();
            }
            if (header.length > config_.maxMessageBytes - std::min(config_.maxMessageBytes, message_.size())) {
                discarding_ = true;
                std::string().swap(message_);
            }
            if (header.fin && whole && message_.empty() && !discarding_) {
                // The common case, a whole message in one frame: handed over where it lies.
                std::string_view text = data.substr(header.headerBytes, static_cast<std::size_t>(header.length));
                const std::size_t used = header.headerBytes + text.size();
                const bool going = Deliver(text);
                if (Stopped()) return false;
                in_.consume(used);
                if (!going) return false;
                continue;
            }
            in_.consume(header.headerBytes);
            inPayload_ = true;
            payloadLeft_ = header.length;
            frameFin_ = header.fin;
        }
    }

    // A whole message arrived; false once the session stopped.
    bool Deliver(std::string_view text) {
        inMessage_ = false;
        if (discarding_) {
            Log::Warning("socket.io: dropped an incoming message larger than " +
                         std::to_string(config_.maxMessageBytes) + " bytes");
        } else if (binary_) {
            Log::Warning("socket.io: dropped a binary message (binary packets are not used here)");
        } else if (!closing_ && callbacks_.message) {
            callbacks_.message(text);
            if (Stopped()) return false;
        }
        discarding_ = false;
        binary_ = false;
        message_.clear();
        return true;
    }

    bool OnControl(Opcode opcode, const std::string& payload) {
        switch (opcode) {
            case Opcode::Ping:
                // Answered with the same bytes, ahead of any queued message.
                AppendClientFrame(control_, Opcode::Pong, payload, random_());
                StartWrite();
                return true;
            case Opcode::Close: {
                if (closing_) {
                    Finish();
                    return false;
                }
                int code = payload.size() >= 2
                               ? (static_cast<uint8_t>(payload[0]) << 8) | static_cast<uint8_t>(payload[1])
                               : 1005;
                FailText("read: closed by the server (code " + std::to_string(code) + ")");
                return false;
            }
            default:
                return true;  // a pong nobody asked for
        }
    }

    void StartWrite() {
        if (!open_ || writing_ || held_ || Stopped()) return;
        const bool closeNow = closing_ && !closeSent_;
        if (queue_.empty() && control_.empty() && !closeNow) return;
        // Everything queued goes out in one write: control frames first, then the messages in order, then (when
        // closing) the close frame.
        wire_.clear();
        wire_.swap(control_);
        inFlight_ = 0;
        for (const Outgoing& message : queue_) {
            if (inFlight_ > 0 && wire_.size() >= kBatchBytes) break;
            AppendClientFrame(wire_, Opcode::Text, message.text, random_());
            ++inFlight_;
        }
        if (closeNow && inFlight_ == queue_.size()) {
            const char normal[2] = {0x03, static_cast<char>(0xE8)};  // 1000
            AppendClientFrame(wire_, Opcode::Close, std::string_view(normal, 2), random_());
            closeSent_ = true;
        }
        writing_ = true;
        if (direct_) {
            wireSent_ = 0;
            return DirectWrite();
        }
        net::async_write(stream_, net::buffer(wire_),
                         [self = this->shared_from_this()](const error_code& ec, std::size_t) { self->OnWrite(ec); });
    }

    // Writes what the socket takes of the rest of wire_ now; the rest goes when it has room (the owner waits on
    // WritingDescriptor()). Once all of it is written, messages queued after it wait for the next pump, so that a
    // burst of sends leaves in one write.
    void DirectWrite() {
        const int fd = static_cast<int>(Lowest().native_handle());
        while (wireSent_ < wire_.size()) {
            const ssize_t n =
                ::send(fd, wire_.data() + wireSent_, wire_.size() - wireSent_, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) {
                wireSent_ += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) return;
            return OnWrite(error_code(errno, boost::system::system_category()));
        }
        held_ = true;
        OnWrite({});
    }

    void OnWrite(const error_code& ec) {
        writing_ = false;
        std::vector<WebSocketTransport::Done> written;
        for (std::size_t i = 0; i < inFlight_ && !queue_.empty(); ++i) {
            written.push_back(std::move(queue_.front().done));
            queue_.pop_front();
        }
        inFlight_ = 0;
        for (auto& done : written)
            if (done) done(!ec && !aborted_);
        if (Stopped()) return;
        if (ec) return Fail("write", ec);
        StartWrite();
    }

    // The closing handshake is over (or the server went): the socket closes.
    void Finish() {
        closeTimer_.cancel();
        error_code ignored;
        Lowest().close(ignored);
    }

    void Fail(std::string_view step, const error_code& ec) { FailText(Describe(step, ec)); }

    void FailText(const std::string& text) {
        if (Stopped()) return;
        failed_ = true;
        error_code ignored;
        resolver_.cancel();
        closeTimer_.cancel();
        Lowest().close(ignored);
        FailQueued();
        auto failed = std::move(callbacks_.failed);
        callbacks_ = {};
        if (failed) failed(text);
    }

    // Completes every message that was not handed to the socket yet; the ones being written complete themselves.
    void FailQueued() {
        std::deque<Outgoing> pending;
        // (A direct session's write completes nothing later: all of its messages complete here.)
        const std::size_t keep = writing_ && !direct_ ? std::min(inFlight_, queue_.size()) : 0;
        auto first = queue_.begin() + static_cast<std::ptrdiff_t>(keep);
        pending.assign(std::make_move_iterator(first), std::make_move_iterator(queue_.end()));
        queue_.erase(first, queue_.end());
        for (auto& item : pending) {
            if (item.done) item.done(false);
        }
    }

    TransportConfig config_;
    WebSocketTransport::Callbacks callbacks_;
    std::shared_ptr<ssl::context> tls_;  // declared before stream_: the stream refers to it
    tcp::resolver resolver_;
    net::steady_timer closeTimer_;
    Stream stream_;
    std::minstd_rand random_;  // masks and the handshake key: a client's masks need only vary
    std::string key_;
    http::request<http::empty_body> request_;
    std::optional<http::response_parser<http::string_body>> response_;
    beast::flat_buffer in_;  // bytes read and not yet handled
    std::string message_;    // a message arriving in several frames (or read in several parts)
    uint64_t payloadLeft_ = 0;
    bool inPayload_ = false, frameFin_ = false, inMessage_ = false, binary_ = false;
    std::vector<tcp::endpoint> endpoints_;
    std::deque<Outgoing> queue_;
    std::string control_;       // framed control frames waiting to be written
    std::string wire_;          // the bytes being written
    std::size_t inFlight_ = 0;  // the messages at the front of queue_ that wire_ holds
    std::size_t wireSent_ = 0;  // how much of wire_ a direct session has written
    bool direct_ = false;       // open and unencrypted: read and written by Pump(), not by Asio
    bool held_ = false;         // a direct session wrote since its last pump: new messages wait for the next one
    bool isLiteral_ = false;
    bool open_ = false;
    bool writing_ = false;
    bool closing_ = false;
    bool closeSent_ = false;
    bool aborted_ = false;
    bool failed_ = false;
    bool discarding_ = false;
};

// Builds a context that accepts TLS 1.2 and later. Returns nullptr, with the reason in *error,
// only when caFile is given but cannot be loaded.
std::shared_ptr<ssl::context> MakeTlsContext(const std::string& caFile, std::string* error) {
    auto tls = std::make_shared<ssl::context>(ssl::context::tls_client);
    error_code ec;
    tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                         ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1,
                     ec);
    tls->set_default_verify_paths(ec);
    // Only a warning, because the certificates in caFile may be enough on their own.
    if (ec) Log::Warning("socket.io: system certificate store unavailable: " + ec.message());
    if (!caFile.empty()) {
        // Adds to the system's certificates instead of replacing them.
        tls->load_verify_file(caFile, ec);
        if (ec) {
            *error = "tls setup: cannot load " + caFile + ": " + ec.message();
            return nullptr;
        }
    }
    tls->set_verify_mode(ssl::verify_peer);
    return tls;
}

}  // namespace

// Leaves session_ empty when the TLS setup fails, which is why the other methods check it first.
WebSocketTransport::WebSocketTransport(TransportConfig config, Callbacks callbacks) {
    if (config.url.secure) {
        std::string error;
        auto tls = MakeTlsContext(config.caFile, &error);
        if (!tls) {
            // Report the failure from the io_context like every other step, never from the constructor.
            net::post(Io(), [failed = std::move(callbacks.failed), error] {
                if (failed) failed(error);
            });
            return;
        }
        session_ = std::make_shared<SessionImpl<true>>(std::move(config), std::move(callbacks), std::move(tls));
    } else {
        session_ = std::make_shared<SessionImpl<false>>(std::move(config), std::move(callbacks), nullptr);
    }
}

WebSocketTransport::~WebSocketTransport() {
    // After Close the session is left to finish by itself, kept alive by its pending handlers;
    // otherwise the connection is dropped here.
    if (session_ && !released_) session_->Abort();
}

void WebSocketTransport::Open() {
    if (session_) session_->Open();
}

void WebSocketTransport::Send(std::string text, Done done) {
    if (session_) {
        session_->Send(std::move(text), std::move(done));
    } else if (done) {
        // Without a session the message can never go out, so the caller learns that at once.
        done(false);
    }
}

void WebSocketTransport::Close() {
    // A second Close, or one after Abort, has no effect.
    if (!session_ || released_) return;
    released_ = true;
    session_->Close();
}

void WebSocketTransport::Abort() {
    if (!session_) return;
    // Does not look at released_ first, so Abort can still cut short a Close that is under way.
    released_ = true;
    session_->Abort();
}

int WebSocketTransport::QuietDescriptor() const {
    return session_ && !released_ ? session_->QuietDescriptor() : -1;
}

int WebSocketTransport::WritingDescriptor() const {
    return session_ && !released_ ? session_->WritingDescriptor() : -1;
}

void WebSocketTransport::PollIo() {
    net::io_context& io = Io();
    if (io.stopped()) io.restart();
    try {
        io.poll();
        auto& sessions = DirectSessions();
        for (std::size_t i = 0; i < sessions.size();) {
            auto session = sessions[i];  // a copy: the pump may add to the list
            if (session->Pump()) {
                ++i;
            } else {
                sessions.erase(sessions.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("socket.io: network loop error: ") + e.what());
    }
}

}  // namespace zt::socketio
