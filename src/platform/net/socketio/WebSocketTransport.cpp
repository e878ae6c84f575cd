#include "platform/net/socketio/WebSocketTransport.h"

#include <fcntl.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <limits>
#include <type_traits>

#include "platform/log/Log.h"

namespace zt::socketio {
namespace {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
namespace http = boost::beast::http;
using tcp = boost::asio::ip::tcp;
using error_code = boost::system::error_code;

net::io_context& Io() {
    static net::io_context io;
    return io;
}

// How long a polite close may take before the socket is simply dropped.
constexpr auto kCloseGrace = std::chrono::seconds(5);
constexpr std::size_t kReadChunk = 64 * 1024;

std::string Describe(std::string_view step, const error_code& ec) {
    std::string text(step);
    text += ": ";
    text += ec.message();
    return text;
}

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
};

namespace {

template <bool Secure>
class SessionImpl final : public WebSocketTransport::Session, public std::enable_shared_from_this<SessionImpl<Secure>> {
    using Lowest = tcp::socket;
    using Next = std::conditional_t<Secure, ssl::stream<tcp::socket>, tcp::socket>;
    using Ws = websocket::stream<Next>;

  public:
    SessionImpl(TransportConfig config, WebSocketTransport::Callbacks callbacks, std::shared_ptr<ssl::context> tls)
        : config_(std::move(config)),
          callbacks_(std::move(callbacks)),
          tls_(std::move(tls)),
          resolver_(Io()),
          closeTimer_(Io()),
          ws_(MakeStream()) {}

    void Open() override {
        error_code ec;
        net::ip::address literal = net::ip::make_address(config_.url.host, ec);
        isLiteral_ = !ec;
        if (isLiteral_) {
            endpoints_.emplace_back(literal, config_.url.port);
            Connect();
            return;
        }
        resolver_.async_resolve(config_.url.host, std::to_string(config_.url.port),
                                [self = this->shared_from_this()](const error_code& ec, tcp::resolver::results_type r) {
                                    if (self->Stopped()) return;
                                    if (ec) return self->Fail("resolve", ec);
                                    for (const auto& entry : r) self->endpoints_.push_back(entry.endpoint());
                                    self->Connect();
                                });
    }

    void Send(std::string text, WebSocketTransport::Done done) override {
        if (Stopped() || closing_) {
            if (done) done(false);
            return;
        }
        queue_.push_back({std::move(text), std::move(done)});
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
        if (!writing_ && queue_.empty()) StartClose();
    }

    void Abort() override {
        if (aborted_) return;
        aborted_ = true;
        callbacks_ = {};
        resolver_.cancel();
        closeTimer_.cancel();
        error_code ignored;
        beast::get_lowest_layer(ws_).close(ignored);
        FailQueued();
    }

  private:
    Ws MakeStream() {
        if constexpr (Secure) {
            return Ws(Io(), *tls_);
        } else {
            return Ws(Io());
        }
    }

    [[nodiscard]] bool Stopped() const { return aborted_ || failed_; }

    // Tries the resolved addresses in turn. The socket is opened here rather than by Asio so that it is marked
    // close-on-exec before anything else runs: a program the client starts (the link opener) must not inherit the
    // connection and keep it alive after the client has dropped it.
    void Connect(std::size_t next = 0, error_code last = {}) {
        if (next >= endpoints_.size()) {
            if (!last) last = net::error::host_not_found;
            return Fail("connect", last);
        }
        auto& socket = beast::get_lowest_layer(ws_);
        error_code ec;
        socket.close(ec);
        socket.open(endpoints_[next].protocol(), ec);
        if (ec) return Connect(next + 1, ec);
        ::fcntl(socket.native_handle(), F_SETFD, ::fcntl(socket.native_handle(), F_GETFD) | FD_CLOEXEC);
        socket.async_connect(endpoints_[next], [self = this->shared_from_this(), next](const error_code& ec) {
            if (self->Stopped()) return;
            if (ec) return self->Connect(next + 1, ec);
            error_code ignored;
            beast::get_lowest_layer(self->ws_).set_option(tcp::no_delay(true), ignored);
            self->SecureHandshake();
        });
    }

    void SecureHandshake() {
        if constexpr (Secure) {
            SSL* ssl = ws_.next_layer().native_handle();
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
            ws_.next_layer().set_verify_mode(ssl::verify_peer);
            ws_.next_layer().async_handshake(ssl::stream_base::client,
                                             [self = this->shared_from_this()](const error_code& ec) {
                                                 if (self->Stopped()) return;
                                                 if (ec) return self->Fail("tls handshake", ec);
                                                 self->WebSocketHandshake();
                                             });
        } else {
            WebSocketHandshake();
        }
    }

    void WebSocketHandshake() {
        ws_.set_option(websocket::stream_base::decorator(
            [](websocket::request_type& req) { req.set(http::field::user_agent, "zentaro-socketio"); }));
        ws_.auto_fragment(false);
        // Size is policed per message in Read(); Beast's own limit would close the connection instead.
        ws_.read_message_max(std::numeric_limits<std::size_t>::max());
        ws_.async_handshake(response_, config_.url.HostHeader(), config_.target,
                            [self = this->shared_from_this()](const error_code& ec) {
                                if (self->Stopped()) return;
                                if (ec) {
                                    if (self->response_.result_int() != 0 && self->response_.result_int() != 101) {
                                        return self->FailText("ws handshake: declined with HTTP " +
                                                              std::to_string(self->response_.result_int()));
                                    }
                                    return self->Fail("ws handshake", ec);
                                }
                                self->response_ = {};
                                self->open_ = true;
                                if (self->callbacks_.opened) self->callbacks_.opened();
                                if (self->Stopped()) return;
                                self->Read();
                                self->StartWrite();
                            });
    }

    void Read() {
        ws_.async_read_some(buffer_, kReadChunk,
                            [self = this->shared_from_this()](const error_code& ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(const error_code& ec) {
        if (Stopped()) return;
        if (ec) {
            if (closing_) return;  // our own close completed or was cut short: nothing to report to anyone
            if (ec == websocket::error::closed) {
                return FailText("read: closed by the server (code " + std::to_string(ws_.reason().code) + ")");
            }
            return Fail("read", ec);
        }
        if (buffer_.size() > config_.maxMessageBytes) {
            discarding_ = true;
        }
        if (discarding_) buffer_.consume(buffer_.size());
        if (ws_.is_message_done()) {
            if (discarding_) {
                Log::Warning("socket.io: dropped an incoming message larger than " +
                             std::to_string(config_.maxMessageBytes) + " bytes");
            } else if (!ws_.got_text()) {
                Log::Warning("socket.io: dropped a binary message (binary packets are not used here)");
            } else if (!closing_ && callbacks_.message) {
                std::string_view text(static_cast<const char*>(buffer_.data().data()), buffer_.size());
                callbacks_.message(text);
                if (Stopped()) return;
            }
            discarding_ = false;
            buffer_.consume(buffer_.size());
        }
        Read();
    }

    [[nodiscard]] int QuietDescriptor() const override {
        if (!open_ || writing_ || closing_ || !queue_.empty() || Stopped()) return -1;
        return static_cast<int>(const_cast<Ws&>(ws_).next_layer().lowest_layer().native_handle());
    }

    void StartWrite() {
        if (!open_ || writing_ || queue_.empty() || Stopped()) return;
        writing_ = true;
        ws_.text(true);
        ws_.async_write(net::buffer(queue_.front().text),
                        [self = this->shared_from_this()](const error_code& ec, std::size_t) { self->OnWrite(ec); });
    }

    void OnWrite(const error_code& ec) {
        writing_ = false;
        Outgoing done = std::move(queue_.front());
        queue_.pop_front();
        if (done.done) done.done(!ec && !aborted_);
        if (Stopped()) return;
        if (ec) return Fail("write", ec);
        if (closing_ && queue_.empty()) return StartClose();
        StartWrite();
    }

    void StartClose() {
        ws_.async_close(websocket::close_code::normal, [self = this->shared_from_this()](const error_code&) {
            self->closeTimer_.cancel();
            error_code ignored;
            beast::get_lowest_layer(self->ws_).close(ignored);
        });
    }

    void Fail(std::string_view step, const error_code& ec) { FailText(Describe(step, ec)); }

    void FailText(const std::string& text) {
        if (Stopped()) return;
        failed_ = true;
        error_code ignored;
        resolver_.cancel();
        closeTimer_.cancel();
        beast::get_lowest_layer(ws_).close(ignored);
        FailQueued();
        auto failed = std::move(callbacks_.failed);
        callbacks_ = {};
        if (failed) failed(text);
    }

    // Completes every message that was not handed to the socket yet; the one being written completes itself.
    void FailQueued() {
        std::deque<Outgoing> pending;
        if (writing_ && !queue_.empty()) {
            pending.assign(std::make_move_iterator(queue_.begin() + 1), std::make_move_iterator(queue_.end()));
            queue_.erase(queue_.begin() + 1, queue_.end());
        } else {
            pending.swap(queue_);
        }
        for (auto& item : pending) {
            if (item.done) item.done(false);
        }
    }

    TransportConfig config_;
    WebSocketTransport::Callbacks callbacks_;
    std::shared_ptr<ssl::context> tls_;  // declared before ws_: the stream refers to it
    tcp::resolver resolver_;
    net::steady_timer closeTimer_;
    Ws ws_;
    websocket::response_type response_;
    beast::flat_buffer buffer_;
    std::vector<tcp::endpoint> endpoints_;
    std::deque<Outgoing> queue_;
    bool isLiteral_ = false;
    bool open_ = false;
    bool writing_ = false;
    bool closing_ = false;
    bool aborted_ = false;
    bool failed_ = false;
    bool discarding_ = false;
};

std::shared_ptr<ssl::context> MakeTlsContext(const std::string& caFile, std::string* error) {
    auto tls = std::make_shared<ssl::context>(ssl::context::tls_client);
    error_code ec;
    tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                         ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1,
                     ec);
    tls->set_default_verify_paths(ec);
    if (ec) Log::Warning("socket.io: system certificate store unavailable: " + ec.message());
    if (!caFile.empty()) {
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
    if (session_ && !released_) session_->Abort();
}

void WebSocketTransport::Open() {
    if (session_) session_->Open();
}

void WebSocketTransport::Send(std::string text, Done done) {
    if (session_) {
        session_->Send(std::move(text), std::move(done));
    } else if (done) {
        done(false);
    }
}

void WebSocketTransport::Close() {
    if (!session_ || released_) return;
    released_ = true;
    session_->Close();
}

void WebSocketTransport::Abort() {
    if (!session_) return;
    released_ = true;
    session_->Abort();
}

int WebSocketTransport::QuietDescriptor() const {
    return session_ && !released_ ? session_->QuietDescriptor() : -1;
}

void WebSocketTransport::PollIo() {
    net::io_context& io = Io();
    if (io.stopped()) io.restart();
    try {
        io.poll();
    } catch (const std::exception& e) {
        Log::Error(std::string("socket.io: network loop error: ") + e.what());
    }
}

}  // namespace zt::socketio
