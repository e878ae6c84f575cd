#pragma once
// APIServices is the client's one gateway to the REST server. It keeps the base address (always ending in "/"),
// the Socket.IO address (never ending in "/") and the access token, adds the bearer header, builds query strings and
// multipart forms, and turns every failure into a logged "no result": callers get the parsed answer (possibly with
// success false) or nothing, never an exception. It never retries. Every request ends: a connect limit, then a total
// limit (a silence limit for downloads), and the answer kept in memory is bounded; a request that runs out is a failure
// like any other, so callers show their "no answer" outcome instead of waiting for ever. A persistent single instance
// (SingletonWithGameobject); its HTTP transport is polled once per frame by the App, and each request's routine
// checks for completion every 10 ms. Main thread only.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Singletons.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "platform/json/JsonRead.h"
#include "platform/net/http/HttpRequest.h"

namespace zt {

class HttpClient;
class HttpTransfer;

// Text pairs in enumeration order (query attributes, form fields, form files).
using TextPairs = std::vector<std::pair<std::string, std::string>>;

// A parsed answer with the HTTP status it came with (0 when no answer came), for the few callers that must tell a
// refusal (401) from a server in trouble (5xx).
template <class T>
struct StatusAnswer {
    std::optional<T> model;
    long status = 0;
};

// The two questions every caller asks of a REST answer, so that no screen spells out the envelope itself.
// Accepted: an answer came and the server said yes (its `data`, if the envelope has one, may be missing, which some
// lists read as "none"). Succeeded: accepted, and holding what was asked for: the `data` of an envelope that has
// one; for an envelope without a payload (SimpleBaseModel) it is the same as Accepted.
template <class Envelope>
[[nodiscard]] bool Accepted(const std::optional<Envelope>& answer) {
    return answer && answer->success;
}
template <class Envelope>
[[nodiscard]] bool Succeeded(const std::optional<Envelope>& answer) {
    if constexpr (requires { answer->data; })
        return Accepted(answer) && static_cast<bool>(answer->data);
    else
        return Accepted(answer);
}

class APIServices : public Component, public SingletonWithGameobject<APIServices> {
  public:
    static constexpr const char* kTypeName = "APIServices";

    APIServices();
    ~APIServices() override;
    void Awake() override;

    void Initialize(std::string baseURL, std::string token, std::string socketURL);
    void UpdateToken(std::string token);
    [[nodiscard]] const std::string& GetBaseUrl() const { return baseURL_; }
    [[nodiscard]] const std::string& GetSocketUrl() const { return socketURL_; }
    [[nodiscard]] const std::string& GetToken() const { return token_; }

    template <class T>
    Task<std::optional<T>> GetAsync(std::string url, std::optional<TextPairs> attributes, bool includeAuthorization) {
        return Read<T>(SendGet(std::move(url), std::move(attributes), includeAuthorization));
    }
    template <class T>
    Task<StatusAnswer<T>> GetWithStatusAsync(std::string url, bool includeAuthorization) {
        return ReadWithStatus<T>(SendGet(std::move(url), std::nullopt, includeAuthorization));
    }
    template <class T>
    Task<std::optional<T>> PostAsync(std::string url, std::string bodyJson, bool includeAuthorization) {
        return Read<T>(SendBody(Verb::Post, std::move(url), std::move(bodyJson), includeAuthorization));
    }
    template <class T>
    Task<StatusAnswer<T>> PostWithStatusAsync(std::string url, std::string bodyJson, bool includeAuthorization) {
        return ReadWithStatus<T>(SendBody(Verb::Post, std::move(url), std::move(bodyJson), includeAuthorization));
    }
    template <class T>
    Task<std::optional<T>> PutAsync(std::string url, std::string bodyJson, bool includeAuthorization) {
        return Read<T>(SendBody(Verb::Put, std::move(url), std::move(bodyJson), includeAuthorization));
    }
    template <class T>
    Task<std::optional<T>> PostForm(std::string url, TextPairs data, TextPairs files, bool includeAuthorization) {
        return Read<T>(SendForm(std::move(url), std::move(data), std::move(files), includeAuthorization));
    }

    // The server's word that the stored login no longer holds, met on an authorised request (or reported by a
    // socket whose CONNECT was refused with that text): kSessionExpired (401: expired, revoked or unknown token) or
    // kAccountSuspended (403). Raised once per refusal, after the request's own outcome is settled.
    static constexpr const char* kSessionExpired = "session_expired";
    static constexpr const char* kAccountSuspended = "account_suspended";
    Signal<const std::string&> onRefused;
    // Raises onRefused for `code` when it is one of the two above; other text is ignored.
    void ReportRefusal(std::string_view code);

    // Downloads `url` (relative to the base address) into `path`, reporting progress 0..1; true on success.
    Task<bool> DownloadFile(std::string url, std::filesystem::path path, std::function<void(double)> onProgress);
    // The raw bytes at an absolute or base-relative address (pictures); nothing on failure.
    Task<std::optional<std::string>> DownloadBytes(std::string url);

    [[nodiscard]] static std::string GetContentTypeByExtension(std::string_view extension);

    // A download of `url` (relative to the base address) into `path` with this client's limits, for callers that
    // watch the transfer themselves (the update download).
    [[nodiscard]] HttpRequest DownloadRequest(const std::string& url, std::filesystem::path path) const;

    // The transport, for the few callers that need it directly (the internet probe).
    [[nodiscard]] HttpClient& Http() { return *http_; }

    // The limits every request of this client gets. Tests shorten them; the defaults are the transport's.
    struct Limits {
        std::chrono::milliseconds connect = HttpRequest::kConnectLimit;
        std::chrono::milliseconds total = HttpRequest::kTotalLimit;  // requests answered in memory
        std::chrono::milliseconds stall = HttpRequest::kStallLimit;  // downloads: no byte for this long
        std::size_t maxBodyBytes = HttpRequest::kMaxBodyBytes;
    };
    Limits limits;

  private:
    enum class Verb { Get, Post, Put };
    struct Outcome {
        std::optional<std::string> body;  // the text to parse; nothing after a failure (already logged)
        std::string url;                  // as quoted in log texts
        long status = 0;                  // the answer's HTTP status; 0 without an answer
    };

    template <class T>
    static Task<std::optional<T>> Read(Task<Outcome> request) {
        StatusAnswer<T> answer = co_await ReadWithStatus<T>(std::move(request));
        co_return std::move(answer.model);
    }
    template <class T>
    static Task<StatusAnswer<T>> ReadWithStatus(Task<Outcome> request) {
        Outcome outcome = co_await request;
        if (!outcome.body) co_return StatusAnswer<T>{std::nullopt, outcome.status};
        std::optional<T> parsed = ReadJson<T>(*outcome.body);
        if (!parsed) LogFailure(outcome.url, "The answer could not be read as the expected model");
        co_return StatusAnswer<T>{std::move(parsed), outcome.status};
    }

    Task<Outcome> SendGet(std::string url, std::optional<TextPairs> attributes, bool includeAuthorization);
    Task<Outcome> SendBody(Verb verb, std::string url, std::string body, bool includeAuthorization);
    Task<Outcome> SendForm(std::string url, TextPairs data, TextPairs files, bool includeAuthorization);
    Task<Outcome> Finish(std::shared_ptr<HttpTransfer> transfer, Verb verb, std::string url, bool authorised);
    [[nodiscard]] HttpRequest NewRequest(HttpMethod method, const std::string& url) const;
    static void LogFailure(const std::string& url, const std::string& message);

    std::string token_;
    std::string baseURL_ = "/";
    std::string socketURL_;
    std::unique_ptr<HttpClient> http_;
    Connection pump_;
};

}  // namespace zt
