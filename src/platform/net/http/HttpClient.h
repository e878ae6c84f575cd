#pragma once
// HttpClient is the client's HTTP transport: every request runs on one libcurl multi handle that the frame loop
// drives by calling Poll() once per frame, so nothing blocks and no thread is started. Send() hands back a shared
// HttpTransfer that Poll() fills in and completes. TLS peers and host names are always verified; only http and
// https are spoken, redirects included. Every request ends: it has a connect limit and a total limit or a limit on
// silence, and what it may keep in memory or write to a file is bounded (see HttpRequest). One instance
// lives as long as the application (the REST client owns it); destroying it cancels what is still running. Main
// thread only.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/net/http/HttpRequest.h"
#include "platform/net/http/HttpTransfer.h"

#include "platform/engine/PumpWait.h"

namespace zt {

class HttpClient {
  public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the request. A request that cannot be sent at all (a form file that cannot be read, a line break in a
    // header, a download file that cannot be created) comes back already done with a transport failure naming the
    // step; its OnDone handler still runs on the next Poll().
    std::shared_ptr<HttpTransfer> Send(HttpRequest request);

    // Moves every transfer on, then runs progress handlers and the done handlers of what finished. Handlers may
    // send new requests and cancel others.
    void Poll();
    // Sleeps until a transfer has something to do or `limit` passed (at once when nothing runs). For loops that
    // wait on the network alone, such as tests and an idle frame.
    void WaitForActivity(std::chrono::milliseconds limit);

    [[nodiscard]] size_t RunningCount() const;
    // What the running transfers wait for: their sockets and curl's next timeout (nothing when none runs).
    void AddWait(PumpWait& wait) const;

    // The address as it goes on the wire: the bytes no request line may carry (blanks, control bytes, DEL and
    // non-ASCII bytes) become %XX; everything else is unchanged, so an encoded address stays as it is.
    [[nodiscard]] static std::string WireUrl(std::string_view url);

  private:
    friend class HttpTransfer;
    friend struct HttpClientCallbacks;
    struct Impl;
    struct Active;

    void Cancel(HttpTransfer& transfer);

    std::unique_ptr<Impl> impl_;
};

}  // namespace zt
