#include "net/SocketConnection.h"

#include <utility>

#include "core/APIServices.h"
#include "core/DataContexts.h"
#include "core/Debug.h"
#include "net/SocketPayload.h"
#include "platform/engine/App.h"

namespace zt {

SocketConnection::SocketConnection(std::string logName) : logName_(std::move(logName)) {}

SocketConnection::~SocketConnection() {
    Close();
}

SocketIOClient& SocketConnection::Open(std::string url, SocketIOClient::Query query, std::string_view token) {
    Close();
    joinedOnce_ = false;
    attempt_ = std::make_shared<Attempt>();
    client_ = std::make_unique<SocketIOClient>(std::move(url), std::move(query), SocketPayload::AuthJson(token));
    // Only this client's news reaches these handlers: a replaced client forgets them when it is destroyed.
    // Each handler raises its signal last: a subscriber may close or replace the client from inside.
    client_->OnConnected([this] {
        const bool again = std::exchange(joinedOnce_, true);
        const bool recovered = client_->Recovered();
        Debug::Log(logName_ + (again ? (recovered ? ": reconnected, session recovered" : ": reconnected, new session")
                                     : ": connected"));
        Finish(true);
        if (again) onLineUp.Emit(recovered);
    });
    client_->OnDisconnected([this](const std::string& reason) {
        Debug::Log(logName_ + ": disconnected (" + reason + ")");
        if (reason == "io client disconnect") return;
        if (reason == "io server disconnect") {
            onLineLost.Emit("the server closed the connection");
        } else {
            onLineDown.Emit();
        }
    });
    client_->OnError([this](const std::string& text) {
        Debug::LogWarning(logName_ + ": " + text);
        // The server refusing the login itself (a suspended account, an ended session) is the screens' business.
        constexpr std::string_view kRefused = "connect error: ";
        if (text.rfind(kRefused, 0) == 0)
            APIServices::Instance().ReportRefusal(std::string_view(text).substr(kRefused.size()));
        Finish(false);
        // Refused on reconnecting (the game is over, the player is out), or no more attempts: nothing comes back.
        if (joinedOnce_ && client_->State() == SocketIOState::Closed) onLineLost.Emit(text);
    });
    if (!pump_.Connected()) {
        if (App* app = App::Current()) {
            pump_ = app->AddPump(
                [this] {
                    // Poll may run a handler that closes or replaces the client; it keeps what it needs alive itself.
                    if (client_) client_->Poll();
                },
                [this](PumpWait& wait) {
                    if (client_) client_->AddWait(wait);
                });
        }
    }
    return *client_;
}

void SocketConnection::Connect() {
    if (client_) client_->Connect();
}

void SocketConnection::Finish(bool connected) {
    if (!attempt_ || attempt_->done) return;
    attempt_->done = true;
    attempt_->connected = connected;
}

Task<bool> SocketConnection::WaitForAttempt() {
    // The attempt is shared so the wait never touches this object again, whatever happens to it meanwhile.
    std::shared_ptr<Attempt> attempt = attempt_;
    if (!attempt || !client_) co_return false;
    // The predicate captures plain pointers only (this frame keeps the objects alive): g++ 12 mishandles the
    // reference counts of shared pointers captured by a lambda made inside a co_await expression.
    const Attempt* pending = attempt.get();
    co_await WaitUntil([pending] { return pending->done; });
    co_return attempt->connected;
}

Task<bool> SocketConnection::Send(std::string event, std::string argumentJson) {
    if (!client_) {
        Debug::LogWarning(logName_ + ": \"" + std::string(event) + "\" not sent: no connection");
        co_return false;
    }
    struct Outcome {
        bool done = false;
        bool written = false;
    };
    auto outcome = std::make_shared<Outcome>();
    client_->Emit(event, argumentJson, [outcome](bool written) {
        outcome->done = true;
        outcome->written = written;
    });
    // A client disposed of before it wrote the message never reports; the wait ends with it.
    std::shared_ptr<Attempt> attempt = attempt_;
    const Outcome* sent = outcome.get();
    const Attempt* current = attempt.get();
    co_await WaitUntil([sent, current] { return sent->done || current->closed; });
    co_return outcome->written;
}

SocketIOClient* SocketConnection::OpenAsPlayer(std::string url, std::string key, std::string value) {
    auto playerId = LoggedInPlayerId();
    if (!playerId) {
        Debug::LogError(logName_ + ": not connecting, no user is logged in");
        Close();
        return nullptr;
    }
    return &Open(std::move(url), {{"playerId", *playerId}, {std::move(key), std::move(value)}}, StoredToken());
}

std::optional<std::string> SocketConnection::LoggedInPlayerId() {
    auto* context = UserDataContext::Existing();
    if (!context || !context->UserData || !context->UserData->_id || context->UserData->_id->empty())
        return std::nullopt;
    return context->UserData->_id;
}

std::string SocketConnection::StoredToken() {
    auto* api = APIServices::Existing();
    return api ? api->GetToken() : std::string{};
}

void SocketConnection::Disconnect() {
    if (client_) client_->Disconnect();
    Finish(false);  // an attempt still under way ends unconnected (the client reports nothing for it)
}

void SocketConnection::Close() {
    if (attempt_) {
        attempt_->done = true;  // a pending wait ends, unconnected unless it had already connected
        attempt_->closed = true;
    }
    attempt_.reset();
    client_.reset();
}

}  // namespace zt
