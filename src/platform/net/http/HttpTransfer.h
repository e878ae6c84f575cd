#pragma once
// HttpTransfer is the handle of one request sent through HttpClient: whether it is done, what the server answered
// (status, headers, body) or why no answer came (a transport-error text naming the failed step, such as
// "connect: Failed to connect to 127.0.0.1 port 9 after 0 ms: Couldn't connect to server (Connection refused)"),
// and the download progress. Shared between the client, which fills it while polling, and the caller, who may drop
// it early (the request still runs to its end). Handlers are called from HttpClient::Poll only, never from inside
// Send or Cancel. Main thread only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zt {

class HttpClient;

enum class HttpResult {
    Pending,           // still running
    Answered,          // a whole answer arrived, whatever its status
    TransportFailure,  // no whole answer: connection, name, TLS, cut-off transfer, file error, bad request
    Cancelled,         // Cancel() was called, or the client went away
};

class HttpTransfer {
  public:
    using Handler = std::function<void(HttpTransfer&)>;

    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;
    ~HttpTransfer();

    [[nodiscard]] bool IsDone() const { return result_ != HttpResult::Pending; }
    [[nodiscard]] HttpResult Result() const { return result_; }
    // The server answered completely; Status() is its status (an error status is still an answer).
    [[nodiscard]] bool Answered() const { return result_ == HttpResult::Answered; }
    [[nodiscard]] bool IsHttpError() const { return Answered() && status_ >= 400; }

    // The last status received; 0 until one came. A transfer cut off after its status line fails with a status.
    [[nodiscard]] long Status() const { return status_; }
    // The status line as received, e.g. "HTTP/1.1 404 Not Found".
    [[nodiscard]] const std::string& StatusLine() const { return statusLine_; }
    // The first header of that name in the final answer (case-insensitive), or "".
    [[nodiscard]] std::string ResponseHeader(std::string_view name) const;
    // The answer's body. For a download it holds the body only when it did not go to the file (an error status).
    [[nodiscard]] const std::string& Body() const { return body_; }
    // Why the transfer failed ("<step>: <detail>"), or "cancelled"; empty when the server answered.
    [[nodiscard]] const std::string& Error() const { return error_; }

    // Download progress from 0 to 1 (0 while the size is unknown, 1 once answered).
    [[nodiscard]] double Progress() const;
    [[nodiscard]] std::uint64_t BytesReceived() const { return bytesReceived_; }
    // The announced size of the body; 0 when unknown.
    [[nodiscard]] std::uint64_t BytesExpected() const { return bytesExpected_; }

    [[nodiscard]] const std::string& Url() const { return url_; }

    // Stops the transfer now: Result() becomes Cancelled, a partial download is removed, no handler runs.
    void Cancel();

    // Called once when the transfer is done (not after Cancel).
    void OnDone(Handler handler) { onDone_ = std::move(handler); }
    // Called while polling whenever more bytes arrived.
    void OnProgress(Handler handler) { onProgress_ = std::move(handler); }

  private:
    friend class HttpClient;
    friend struct HttpClientCallbacks;
    HttpTransfer(HttpClient* client, std::string url);

    HttpClient* client_;
    std::string url_;
    HttpResult result_ = HttpResult::Pending;
    long status_ = 0;
    std::string statusLine_;
    std::vector<std::pair<std::string, std::string>> headers_;
    std::string body_;
    std::string error_;
    std::uint64_t bytesReceived_ = 0;
    std::uint64_t bytesExpected_ = 0;
    bool progressed_ = false;  // bytes arrived since the last progress handler call
    Handler onDone_;
    Handler onProgress_;
};

}  // namespace zt
