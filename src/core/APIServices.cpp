/*
 * Carries a REST call from its address and body to a settled Outcome. SendGet, SendBody and
 * SendForm build the request from the shared base address, token and limits, start it on the one
 * HttpClient, and leave the waiting and sorting of the result to Finish. The downloads wait for
 * themselves, carry no bearer header and never raise a refusal. Transfers advance through the pump
 * registered in Awake, and Initialize has to set the addresses before relative paths lead anywhere
 * useful.
 */
#include "core/APIServices.h"

#include <algorithm>
#include <system_error>

#include "core/Debug.h"
#include "platform/engine/App.h"
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonNode.h"
#include "platform/net/http/HttpClient.h"
#include "platform/net/http/TransferWait.h"

namespace zt {

APIServices::APIServices() : http_(std::make_unique<HttpClient>()) {}

// Defined here, where HttpClient is a complete type; the header only forward-declares it, and
// unique_ptr cannot delete an incomplete type.
APIServices::~APIServices() = default;

void APIServices::Awake() {
    // Both callbacks capture this and use http_. pump_ is declared after http_, so it is destroyed
    // first, before the client the callbacks rely on. Without a current App nothing is registered.
    if (App* app = App::Current())
        pump_ = app->AddPump([this] { http_->Poll(); }, [this](PumpWait& wait) { http_->AddWait(wait); });
}

void APIServices::Initialize(std::string baseURL, std::string token, std::string socketURL) {
    // The empty test must come first, because back() on an empty string is undefined. An empty
    // base becomes "/", "host/api" becomes "host/api/", and a base already ending in a slash is
    // kept.
    if (baseURL.empty() || baseURL.back() != '/') baseURL += '/';
    baseURL_ = std::move(baseURL);
    // The game connections add their namespace ("/gameserver") to the socket address: it ends without a slash.
    while (!socketURL.empty() && socketURL.back() == '/') socketURL.pop_back();
    socketURL_ = std::move(socketURL);
    UpdateToken(std::move(token));
}

void APIServices::UpdateToken(std::string token) {
    // The old token is withdrawn from the log's secrets before the assignment, while token_ still
    // holds the text that names it.
    if (!token_.empty()) Log::ForgetSecret(token_);
    token_ = std::move(token);
    Log::AddSecret(token_);
}

// Expects the extension with its dot, as path::extension() returns it. Case is ignored, so ".JPG"
// gives image/jpeg, while a file without an extension falls through to application/octet-stream.
std::string APIServices::GetContentTypeByExtension(std::string_view extension) {
    auto is = [extension](std::string_view name) { return json::EqualsIgnoringCase(extension, name); };
    if (is(".txt")) return "text/plain";
    if (is(".png")) return "image/png";
    if (is(".jpg") || is(".jpeg")) return "image/jpeg";
    if (is(".gif")) return "image/gif";
    return "application/octet-stream";
}

// Takes the full address: callers prepend baseURL_ themselves, which lets DownloadBytes pass an
// absolute one.
HttpRequest APIServices::NewRequest(HttpMethod method, const std::string& url) const {
    HttpRequest request;
    request.method = method;
    request.url = url;
    request.connectLimit = limits.connect;
    request.totalLimit = limits.total;
    request.maxBodyBytes = limits.maxBodyBytes;
    return request;
}

HttpRequest APIServices::DownloadRequest(const std::string& url, std::filesystem::path path) const {
    HttpRequest request = HttpRequest::Download(baseURL_ + url, std::move(path));
    request.connectLimit = limits.connect;
    // A stall limit is set here in place of NewRequest's total limit, so a large file may take
    // long as long as bytes keep arriving.
    request.stallLimit = limits.stall;
    return request;
}

namespace {

// What the log may say about an answer's body: its size and the status, never its text, which can hold a token,
// an OTP or personal data.
std::string BodySummary(const HttpTransfer& transfer) {
    return std::to_string(transfer.Body().size()) + " bytes, status " + std::to_string(transfer.Status());
}

}  // namespace

void APIServices::LogFailure(const std::string& url, const std::string& message) {
    Debug::LogError("Endpoint: " + url);
    Debug::LogError("Error: " + message);
    Debug::LogError("StackTrace: ");
}

Task<APIServices::Outcome> APIServices::SendGet(std::string url, std::optional<TextPairs> attributes,
                                                bool includeAuthorization) {
    if (attributes && !attributes->empty()) {
        bool first = true;
        for (auto& [key, value] : *attributes) {
            // The pairs a=1 and b=2 turn "path" into "path?a=1&b=2". Keys and values are joined as
            // given, and an empty list leaves the address without a "?".
            url += first ? "?" : "&";
            url += key + "=" + value;
            first = false;
        }
    }
    // Ends before anything is sent, so the caller sees no body and status 0, just as when no
    // answer came.
    if (includeAuthorization && token_.empty()) {
        LogFailure(url, "Token Not Found : " + token_);
        co_return Outcome{std::nullopt, url};
    }
    HttpRequest request = NewRequest(HttpMethod::Get, baseURL_ + url);
    if (includeAuthorization) request.headers.emplace_back("Authorization", "Bearer " + token_);
    co_return co_await Finish(http_->Send(std::move(request)), Verb::Get, url, includeAuthorization);
}

Task<APIServices::Outcome> APIServices::SendBody(Verb verb, std::string url, std::string body,
                                                 bool includeAuthorization) {
    // Every verb other than Put goes out as POST; the header's callers pass only Post or Put.
    HttpRequest request = NewRequest(verb == Verb::Put ? HttpMethod::Put : HttpMethod::Post, baseURL_ + url);
    request.body = std::move(body);
    request.headers.emplace_back("Content-Type", "application/json");
    if (includeAuthorization) request.headers.emplace_back("Authorization", "Bearer " + token_);
    co_return co_await Finish(http_->Send(std::move(request)), verb, url, includeAuthorization);
}

Task<APIServices::Outcome> APIServices::SendForm(std::string url, TextPairs data, TextPairs files,
                                                 bool includeAuthorization) {
    HttpRequest request = NewRequest(HttpMethod::Post, baseURL_ + url);
    for (auto& [name, value] : data) request.form.push_back(HttpFormPart::Text(name, value));
    for (auto& [name, path] : files) {
        std::filesystem::path file(path);
        std::error_code error;
        // The error_code overload returns false where the other would throw, so an unreadable path
        // is handled like a missing file. One such file abandons the whole form before anything is
        // sent.
        if (!std::filesystem::is_regular_file(file, error)) {
            LogFailure(url, "Could not find file '" + path + "'.");
            co_return Outcome{std::nullopt, url};
        }
        request.form.push_back(HttpFormPart::File(name, file, GetContentTypeByExtension(file.extension().string())));
    }
    if (includeAuthorization) request.headers.emplace_back("Authorization", "Bearer " + token_);
    co_return co_await Finish(http_->Send(std::move(request)), Verb::Post, url, includeAuthorization);
}

void APIServices::ReportRefusal(std::string_view code) {
    if (code != kSessionExpired && code != kAccountSuspended) return;
    Debug::LogWarning("The server refused the login: " + std::string(code));
    // A copy: a handler may end the session, which clears what the caller holds.
    onRefused.Emit(std::string(code));
}

namespace {

// The `code` member of an error envelope ("" when the body is not such an envelope).
std::string RefusalCode(const std::string& body) {
    std::string error;
    // A body that is not JSON yields "", which matches neither refusal code. The result is copied
    // into its own string because the document ends with this function.
    std::optional<json::JsonDocument> document = json::JsonDocument::Parse(body, error);
    if (!document) return "";
    return std::string(document->Root().Member("code").AsString().value_or(""));
}

}  // namespace

Task<APIServices::Outcome> APIServices::Finish(std::shared_ptr<HttpTransfer> transfer, Verb verb, std::string url,
                                               bool authorised) {
    // The shared_ptr parameter lives in the coroutine's frame and keeps the transfer alive while
    // this routine is suspended.
    co_await WaitForTransfer(*transfer);
    if (transfer->Answered()) {
        // An HTTP error is still an answer: it is logged, but its body goes back below so the
        // caller can read the server's own envelope.
        if (transfer->IsHttpError()) {
            Debug::LogWarning("Protocol Error : (URL: " + url + ")  \n(Responce: " + BodySummary(*transfer));
        }
        long status = transfer->Status();
        // Only requests sent with the token count, so a 401 to a login attempt made without one
        // cannot end a session.
        if (authorised && (status == 401 || status == 403)) {
            std::string code = RefusalCode(transfer->Body());
            // Status and code must agree: a 403 carrying session_expired, or a 401 with some other
            // code, raises nothing.
            if ((status == 401 && code == kSessionExpired) || (status == 403 && code == kAccountSuspended)) {
                // Told after this request's caller has its answer, so that caller never runs under a torn-down
                // scene.
                node()->StartRoutine([](APIServices* self, std::string refusal) -> Task<void> {
                    // The lambda takes self and refusal as parameters, which are copied into the
                    // coroutine's frame. Captures would be gone after this wait, since the lambda
                    // object is a temporary.
                    co_await NextFrame();
                    self->ReportRefusal(refusal);
                }(this, code));
            }
        }
        co_return Outcome{transfer->Body(), url, status};
    }
    std::string message = verb == Verb::Put ? "HTTP request error: " + transfer->Error() + " (URL: " + url +
                                                  ") \n(Responce: " + BodySummary(*transfer) + ")"
                                            : "HTTP request error: " + transfer->Error() + " (URL: " + url +
                                                  ")  \n(Responce: " + BodySummary(*transfer);
    LogFailure(url, message);
    // The status stays at its default 0, which tells a transport failure from a server's error
    // answer.
    co_return Outcome{std::nullopt, url};
}

Task<bool> APIServices::DownloadFile(std::string url, std::filesystem::path path,
                                     std::function<void(double)> onProgress) {
    auto transfer = http_->Send(DownloadRequest(url, path));
    // The callback is copied into the handler, and an empty one is skipped, because calling an
    // empty std::function throws.
    if (onProgress) transfer->OnProgress([onProgress](HttpTransfer& t) { onProgress(t.Progress()); });
    co_await WaitForTransfer(*transfer);
    if (transfer->Answered() && !transfer->IsHttpError()) {
        // Reports completion explicitly, so a listener reaches 1.0 even if the last progress
        // notice fell short of it.
        if (onProgress) onProgress(1.0);
        co_return true;
    }
    // An answered transfer failed by its HTTP status, an unanswered one by its transport error, so
    // the log names whichever applies.
    LogFailure(url, transfer->Answered() ? "HTTP status " + std::to_string(transfer->Status()) : transfer->Error());
    co_return false;
}

Task<std::optional<std::string>> APIServices::DownloadBytes(std::string url) {
    bool absolute = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    auto transfer = http_->Send(NewRequest(HttpMethod::Get, absolute ? url : baseURL_ + url));
    co_await WaitForTransfer(*transfer);
    // The body is held in memory, so NewRequest's total time and size limits apply here, unlike in
    // DownloadFile.
    if (transfer->Answered() && !transfer->IsHttpError()) co_return transfer->Body();
    LogFailure(url, transfer->Answered() ? "HTTP status " + std::to_string(transfer->Status()) : transfer->Error());
    co_return std::nullopt;
}

}  // namespace zt
