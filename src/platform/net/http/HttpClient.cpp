/*
 * Runs HTTP requests side by side on one libcurl multi handle. Send builds an easy handle and adds
 * it to the running list; Poll drives curl, whose callbacks store body, headers and progress in
 * the transfer, then moves completed transfers to the finished list and calls the callers'
 * handlers. Those calls happen outside curl's callbacks, so a handler may send or cancel. Nothing
 * advances unless Poll is called again and again; between calls a caller can sleep in
 * WaitForActivity, or in its own loop with the sockets and deadline from AddWait.
 */
#include "platform/net/http/HttpClient.h"

#include <sys/select.h>

#include <curl/curl.h>

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/log/Log.h"
#include "platform/net/http/PartFile.h"
#include "platform/net/http/TransportSecurity.h"

namespace zt {

// Everything one running request owns. curl holds raw pointers to this object and its error
// buffer, so it must keep its address: it is not copyable and lives behind a unique_ptr, which
// lets the running list grow or shrink without moving it.
struct HttpClient::Active {
    Active() = default;
    Active(const Active&) = delete;
    Active& operator=(const Active&) = delete;
    ~Active() {
        if (easy) {
            // curl wants an easy handle out of its multi handle before cleanup. A request that
            // failed during setup was never added, so multi is still null and this step is
            // skipped.
            if (multi) curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        curl_mime_free(mime);  // after the easy handle, which reads it until cleanup
        curl_slist_free_all(headers);
    }

    CURLM* multi = nullptr;  // set once the handle is added
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    std::unique_ptr<PartFile> file;
    std::shared_ptr<HttpTransfer> transfer;
    // curl may write here for as long as the easy handle exists, which is why the buffer is a
    // member and not a local of Send.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Set by OnBody when it stops a transfer on purpose; Poll then reports this text in place of
    // curl's general write error.
    std::string writeError;
    std::size_t maxBodyBytes = 0;
    std::uint64_t maxDownloadBytes = 0;  // zero: from the announced size, once the headers are in
    // Bytes accepted for the file so far, measured against DownloadBound before each further
    // write.
    std::uint64_t fileBytes = 0;
};

// A transfer is in running while curl works on it, then in finished until the next round of done
// handlers, then in neither. One that fails in Send goes straight to finished.
struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Active>> running;
    std::vector<std::shared_ptr<HttpTransfer>> finished;  // done, handlers not yet run
};

namespace {

void EnsureCurlGlobal() {
    // The static makes the global setup run once however many clients are created; it has to come
    // before the other curl calls, so the constructor starts with it.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!ready) Log::Error("HttpClient: curl_global_init failed");
}

// The step of a request that a curl result code points at, for error texts that say where things went wrong.
const char* StepOf(CURLcode code) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return "url";
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
            return "resolve";
        case CURLE_COULDNT_CONNECT:
            return "connect";
        case CURLE_OPERATION_TIMEDOUT:
            return "timeout";
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_USE_SSL_FAILED:
            return "tls";
        case CURLE_SEND_ERROR:
            return "send";
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
            return "receive";
        case CURLE_WRITE_ERROR:
            return "write";
        case CURLE_READ_ERROR:
            return "read";
        case CURLE_TOO_MANY_REDIRECTS:
            return "redirect";
        case CURLE_BAD_CONTENT_ENCODING:
            return "decode";
        case CURLE_OUT_OF_MEMORY:
            return "memory";
        case CURLE_ABORTED_BY_CALLBACK:
            return "aborted";
        default:
            return "transfer";
    }
}

void ApplyLimits(CURL* easy, const HttpRequest& request) {
    using std::chrono::milliseconds;
    // curl reads a connect limit of 0 as its own default (300 s), so "off" is a day.
    constexpr long kDay = 24L * 3600 * 1000;
    long connect = request.connectLimit > milliseconds::zero() ? static_cast<long>(request.connectLimit.count()) : kDay;
    // For the whole request curl does take 0 as "no limit", so zero and negative values both end
    // up as 0 here, unlike the connect limit above.
    long total = std::max(request.totalLimit, milliseconds::zero()).count();
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connect);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, total);
    if (request.stallLimit > milliseconds::zero()) {
        // "Less than one byte a second for the whole period" is curl's way to say "nothing arrived".
        long seconds = static_cast<long>((request.stallLimit.count() + 999) / 1000);
        // The period was rounded up to whole seconds: 1500 ms gives 2 and 300 ms gives 1. Cutting
        // off instead would turn 300 ms into 0, which switches the check off.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, seconds);
    }
}

bool HasLineBreak(std::string_view text) {
    // The explicit length 3 keeps the NUL in the set; a plain literal would end before it. NUL
    // counts because header lines reach curl as C strings and would be cut short there.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos;
}

// Reads a form file whole, so a missing or unreadable file fails the request before anything is sent.
bool ReadWholeFile(const std::filesystem::path& path, std::string* bytes, std::string* error) {
    // Bytes are appended to the output, and after a failed read it may hold part of the file, so
    // callers use it only when the result is true.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = "form: cannot open " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        // The message is built from errno before the close, since close may overwrite errno. An
        // interrupted read delivered nothing and is simply repeated.
        if (got < 0) {
            if (errno == EINTR) continue;
            *error = "form: cannot read " + path.string() + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        bytes->append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return true;
}

// Drops blanks at both ends, and at the back also the CR LF that ends each header line curl
// delivers. The result is a view into the argument and lives no longer than it does.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

}  // namespace

// The transfer's fields are private to it and filled here; these callbacks run inside curl_multi_perform.
struct HttpClientCallbacks {
    // The most a download may write: the caller's bound, else the announced size plus a margin, else a fixed cap.
    static std::uint64_t DownloadBound(const HttpClient::Active& active) {
        if (active.maxDownloadBytes != 0) return active.maxDownloadBytes;
        // Stays negative when the answer carries no Content-Length, as with a chunked one; the
        // fixed cap applies then.
        curl_off_t announced = -1;
        curl_easy_getinfo(active.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (announced < 0) return HttpRequest::kMaxUnannouncedDownload;
        return static_cast<std::uint64_t>(announced) + HttpRequest::kDownloadMargin;
    }

    // Called by curl for each piece of a body. Returning any count other than the bytes offered
    // makes curl end the transfer, so each refusal sets writeError first and returns 0.
    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* active = static_cast<HttpClient::Active*>(user);
        size_t bytes = size * count;
        long status = 0;
        curl_easy_getinfo(active->easy, CURLINFO_RESPONSE_CODE, &status);
        // An error answer's body is kept for the caller, never left in the download's place.
        if (active->file && status < 400) {
            std::uint64_t bound = DownloadBound(*active);
            // Subtracting the bytes already written, capped at the bound, keeps the unsigned
            // arithmetic from wrapping. With a bound of 100 and 90 written, a piece of 10 passes
            // and one of 11 is refused.
            if (bytes > bound - std::min(active->fileBytes, bound)) {
                active->writeError = "read: the download is larger than " + std::to_string(bound) + " bytes";
                return 0;
            }
            active->fileBytes += bytes;
            if (!active->file->Write(data, bytes)) {
                active->writeError = active->file->Error();
                return 0;  // makes curl stop with CURLE_WRITE_ERROR
            }
        } else {
            std::string& body = active->transfer->body_;
            curl_off_t announced = -1;
            // The announced size matters just for the first piece; later it stays -1, which
            // neither refuses nor reserves anything.
            if (body.empty()) curl_easy_getinfo(active->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
            // An announced size over the bound is refused at once; one within it gets its room once (no doubling).
            bool tooLarge = announced > static_cast<curl_off_t>(active->maxBodyBytes);
            if (!tooLarge && announced > 0) body.reserve(static_cast<std::size_t>(announced));
            // The running total is checked as well, because an answer may announce no size. With a
            // bound of 1000 and 900 held, 100 more bytes fit and 101 do not.
            if (tooLarge || bytes > active->maxBodyBytes - std::min(body.size(), active->maxBodyBytes)) {
                active->writeError =
                    "read: the answer is larger than " + std::to_string(active->maxBodyBytes) + " bytes";
                return 0;
            }
            body.append(data, bytes);
        }
        return bytes;
    }

    // Called once per header line, status lines and the blank end line included; a line with no
    // colon, such as the blank one, is accepted and dropped.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<HttpClient::Active*>(user)->transfer.get();
        size_t bytes = size * count;
        std::string_view line = Trim(std::string_view(data, bytes));
        if (line.rfind("HTTP/", 0) == 0) {  // a new answer begins (after a redirect or a 100 Continue)
            transfer->statusLine_ = std::string(line);
            // Without this, headers of a redirect would mix with those of the final answer; after
            // the last status line just that answer's own remain.
            transfer->headers_.clear();
        } else if (size_t colon = line.find(':'); colon != line.npos && colon > 0) {
            // Splits at the first colon, so a value may contain more of them. Repeated names each
            // keep their own entry, in the order received.
            transfer->headers_.emplace_back(std::string(Trim(line.substr(0, colon))),
                                            std::string(Trim(line.substr(colon + 1))));
        }
        return bytes;
    }

    // Only notes the new numbers and raises a flag. The caller's handler waits for Poll, as curl
    // does not allow handles to be removed from inside its callbacks; several changes within one
    // Poll become one handler call.
    static int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t, curl_off_t) {
        auto* transfer = static_cast<HttpClient::Active*>(user)->transfer.get();
        auto total = static_cast<std::uint64_t>(std::max<curl_off_t>(downloadTotal, 0));
        auto now = static_cast<std::uint64_t>(std::max<curl_off_t>(downloadNow, 0));
        if (total != transfer->bytesExpected_ || now != transfer->bytesReceived_) {
            transfer->bytesExpected_ = total;
            transfer->bytesReceived_ = now;
            transfer->progressed_ = true;
        }
        // Any other value would make curl abort the transfer.
        return 0;
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    EnsureCurlGlobal();
    impl_->multi = curl_multi_init();
    if (!impl_->multi) Log::Error("HttpClient: curl_multi_init failed");
}

// Transfers can outlive the client because callers share them. Each one still running is marked
// cancelled, loses its pointer to this client and has its handlers dropped uncalled.
HttpClient::~HttpClient() {
    for (auto& active : impl_->running) {
        HttpTransfer& transfer = *active->transfer;
        transfer.result_ = HttpResult::Cancelled;
        transfer.error_ = "cancelled";
        transfer.client_ = nullptr;
        transfer.onDone_ = nullptr;
        transfer.onProgress_ = nullptr;
    }
    // Must come before the multi handle is cleaned up, because destroying each entry takes its
    // easy handle out of that multi handle.
    impl_->running.clear();
    for (auto& transfer : impl_->finished) transfer->client_ = nullptr;
    impl_->finished.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

// Percent-encodes the bytes that may not appear raw in a request line: controls, the space, DEL
// and all bytes above it. A space becomes %20, and the UTF-8 pair C3 A9 becomes %C3%A9. The
// percent sign itself passes unchanged, so an address that is already escaped is not escaped
// twice.
std::string HttpClient::WireUrl(std::string_view url) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string wire;
    wire.reserve(url.size());
    for (char c : url) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f) {
            wire += '%';
            wire += kHex[byte >> 4];
            wire += kHex[byte & 0xf];
        } else {
            wire += c;
        }
    }
    return wire;
}

// Returns a transfer in every case, never null. Failures are not reported during the call but
// through the transfer's result, so a caller can attach its handlers to the returned transfer
// first.
std::shared_ptr<HttpTransfer> HttpClient::Send(HttpRequest request) {
    std::shared_ptr<HttpTransfer> transfer(new HttpTransfer(this, request.url));
    // Ends a request that never started: the transfer goes to finished and the next Poll runs its
    // done handler as for any other. Whatever was already built is released when the local Active
    // goes out of scope.
    auto fail = [&](std::string error) {
        transfer->result_ = HttpResult::TransportFailure;
        transfer->error_ = std::move(error);
        transfer->client_ = nullptr;
        impl_->finished.push_back(transfer);
        return transfer;
    };
    if (!impl_->multi) return fail("setup: no curl multi handle");
    // Checked before a curl handle exists, so a refused address causes no network traffic and
    // leaves no file.
    if (std::string refusal = TransportSecurity::Refusal(request.url); !refusal.empty()) return fail("url: " + refusal);

    auto active = std::make_unique<Active>();
    active->transfer = transfer;
    active->maxBodyBytes = request.maxBodyBytes;
    active->maxDownloadBytes = request.maxDownloadBytes;
    active->easy = curl_easy_init();
    CURL* easy = active->easy;
    if (!easy) return fail("setup: curl_easy_init failed");

    std::string wireUrl = WireUrl(request.url);
    // curl copies string options, so the local text may go when Send returns. The header list
    // below is not copied and therefore belongs to Active.
    curl_easy_setopt(easy, CURLOPT_URL, wireUrl.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, active.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, active->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClientCallbacks::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, active.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpClientCallbacks::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, active.get());
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpClientCallbacks::OnProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, active.get());
    // curl leaves the progress callback uncalled until this is set to 0.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 30L);
    // Addresses come partly from server data (banner pictures); nothing but the web's two schemes is fetched. A
    // redirect may not step down to plain http, unless plain is allowed for this request's own address.
    bool plainRedirects = TransportSecurity::IsPlain(request.url) ||
                          TransportSecurity::PlainAllowed() == TransportSecurity::Plain::Anywhere;
#if LIBCURL_VERSION_NUM >= 0x075500
    // The options that take protocol names arrived in libcurl 7.85.0, which is what the version
    // number above encodes; older headers offer just the bit masks of the other branch.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, plainRedirects ? "http,https" : "https");
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS,
                     static_cast<long>(plainRedirects ? CURLPROTO_HTTP | CURLPROTO_HTTPS : CURLPROTO_HTTPS));
#endif
    ApplyLimits(easy, request);

    bool callerSetExpect = false;
    for (const auto& [name, value] : request.headers) {
        // A line break inside a name or value would start another header on the wire, so the whole
        // request fails. The message quotes the name up to its first line break and leaves out the
        // value, which may be confidential.
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != name.npos) {
            return fail("headers: the header \"" + std::string(Trim(name.substr(0, name.find_first_of("\r\n")))) +
                        "\" has an empty name, a colon in its name or a line break");
        }
        // curl drops "Name:" headers; "Name;" is its way to send one with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        active->headers = curl_slist_append(active->headers, line.c_str());
        // The comparison ignores case, so a caller's "expect" also counts and is not overridden
        // below.
        callerSetExpect = callerSetExpect || curl_strequal(name.c_str(), "Expect");
    }
    // No "Expect: 100-continue" wait before large bodies: servers that never answer it would stall each upload.
    if (!callerSetExpect) active->headers = curl_slist_append(active->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, active->headers);

    // A form takes precedence over the body, which is then not sent. It goes out as a POST unless
    // the method is Put.
    if (!request.form.empty()) {
        active->mime = curl_mime_init(easy);
        for (const HttpFormPart& part : request.form) {
            curl_mimepart* section = curl_mime_addpart(active->mime);
            curl_mime_name(section, part.name.c_str());
            if (part.kind == HttpFormPart::Kind::Text) {
                curl_mime_data(section, part.value.data(), part.value.size());
                continue;
            }
            std::string bytes;
            std::string error;
            if (!ReadWholeFile(part.path, &bytes, &error)) return fail(error);
            // curl copies the data, so the local buffer can go at the end of each round; a file
            // part is thus held in memory until the request is over.
            curl_mime_data(section, bytes.data(), bytes.size());
            curl_mime_filename(section, part.path.filename().c_str());
            curl_mime_type(section, part.contentType.empty() ? "application/octet-stream" : part.contentType.c_str());
        }
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, active->mime);
        if (request.method == HttpMethod::Put) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
    } else if (request.method == HttpMethod::Get) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        // The size has to be set before the copy: curl would otherwise measure the body as a C
        // string and cut it at the first NUL byte.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.data());
        // Keeps the POST handling of the body and changes only the verb that is sent.
        if (request.method == HttpMethod::Put) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
    }

    // Left until the headers and form have been accepted, so a request refused for those does not
    // create a download file.
    if (!request.downloadTo.empty()) {
        std::string error;
        active->file = PartFile::Create(request.downloadTo, &error);
        if (!active->file) return fail(error);
    }

    if (CURLMcode added = curl_multi_add_handle(impl_->multi, easy); added != CURLM_OK) {
        return fail(std::string("setup: ") + curl_multi_strerror(added));
    }
    // Set only after a successful add, since the destructor uses it to decide whether there is
    // anything to remove.
    active->multi = impl_->multi;
    impl_->running.push_back(std::move(active));
    return transfer;
}

// One turn of the client, in fixed order: let curl work, collect what completed, report progress,
// then report completion. A transfer that ends in this turn can therefore still report its last
// progress before its done handler runs.
void HttpClient::Poll() {
    if (!impl_->running.empty()) {
        int stillRunning = 0;
        curl_multi_perform(impl_->multi, &stillRunning);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(impl_->multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            auto found = std::find_if(impl_->running.begin(), impl_->running.end(),
                                      [&](const auto& active) { return active->easy == message->easy_handle; });
            if (found == impl_->running.end()) continue;
            // Taking ownership here lets the entry leave the running list while its handle stays
            // usable; the handle is released at the end of this round of the loop.
            std::unique_ptr<Active> active = std::move(*found);
            impl_->running.erase(found);
            CURLcode code = message->data.result;  // read before the handle goes
            HttpTransfer& transfer = *active->transfer;
            // Stays 0 when no answer arrived, for example after a failed connect.
            curl_easy_getinfo(active->easy, CURLINFO_RESPONSE_CODE, &transfer.status_);
            if (code == CURLE_OK) {
                transfer.result_ = HttpResult::Answered;
                // An error status such as 404 still counts as Answered, but its file is not
                // committed; the body is in the transfer instead. A commit that fails turns a
                // complete answer into a transport failure.
                if (active->file && transfer.status_ < 400 && !active->file->Commit()) {
                    transfer.result_ = HttpResult::TransportFailure;
                    transfer.error_ = active->file->Error();
                }
            } else {
                transfer.result_ = HttpResult::TransportFailure;
                if (!active->writeError.empty()) {
                    transfer.error_ = active->writeError;  // the download file's own step and reason
                } else {
                    // curl does not fill the buffer for every failure, so the general text for the
                    // code stands in when it is empty. With a system error added, the result reads
                    // like "connect: <detail> (Connection refused)".
                    std::string detail =
                        active->errorBuffer[0] ? std::string(active->errorBuffer) : curl_easy_strerror(code);
                    long osError = 0;
                    curl_easy_getinfo(active->easy, CURLINFO_OS_ERRNO, &osError);
                    if (osError != 0) detail += std::string(" (") + std::strerror(static_cast<int>(osError)) + ")";
                    transfer.error_ = std::string(StepOf(code)) + ": " + detail;
                }
            }
            if (active->file) active->file->Discard();  // no-op after a commit
            transfer.client_ = nullptr;
            impl_->finished.push_back(active->transfer);
        }
    }

    // Gathers shared pointers before any handler runs: a handler may send or cancel, which changes
    // both lists and would invalidate a loop over them.
    std::vector<std::shared_ptr<HttpTransfer>> moved;
    for (auto& active : impl_->running) {
        if (active->transfer->progressed_) moved.push_back(active->transfer);
    }
    for (auto& transfer : impl_->finished) {
        if (transfer->progressed_) moved.push_back(transfer);
    }
    for (auto& transfer : moved) {
        transfer->progressed_ = false;
        // A handler earlier in this loop may have cancelled this transfer, and a cancelled one
        // must stay silent.
        if (transfer->result_ == HttpResult::Cancelled || !transfer->onProgress_) continue;
        HttpTransfer::Handler handler = transfer->onProgress_;  // the handler may replace itself
        handler(*transfer);
    }

    std::vector<std::shared_ptr<HttpTransfer>> done;
    // Swapping first gives the loop a list no handler can touch. If a done handler calls Send and
    // that fails at once, the new transfer lands in finished and is reported by the next Poll.
    done.swap(impl_->finished);
    for (auto& transfer : done) {
        HttpTransfer::Handler handler = std::move(transfer->onDone_);
        // Released now: a handler that holds its own transfer must not keep it alive forever.
        transfer->onDone_ = nullptr;
        transfer->onProgress_ = nullptr;
        if (handler) handler(*transfer);
    }
}

// Sleeps until a socket is ready or the limit passes, and returns at once when nothing runs or
// when done handlers are already waiting for Poll. Running entries imply a multi handle, as Send
// refuses to work without one.
void HttpClient::WaitForActivity(std::chrono::milliseconds limit) {
    if (impl_->running.empty() || !impl_->finished.empty()) return;
    curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(limit.count()), nullptr);
}

// Offers the same wait to an outside loop: it adds curl's sockets and the longest time to sleep,
// given in seconds, and leaves the waiting to the caller.
void HttpClient::AddWait(PumpWait& wait) const {
    if (!impl_->finished.empty()) return wait.Within(0);  // done handlers to run
    if (impl_->running.empty() || !impl_->multi) return;
    fd_set readable, writable, failed;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    int highest = -1;
    // With the sockets unknown, a wait of 10 ms keeps transfers moving by plain repetition.
    if (curl_multi_fdset(impl_->multi, &readable, &writable, &failed, &highest) != CURLM_OK) return wait.Within(0.01);
    for (int fd = 0; fd <= highest; ++fd) {
        // A socket curl wants both to read and to write is added twice, once for each direction;
        // error interest is treated as reading.
        if (FD_ISSET(fd, &readable) || FD_ISSET(fd, &failed)) wait.fds.push_back({fd, false});
        if (FD_ISSET(fd, &writable)) wait.fds.push_back({fd, true});
    }
    long timeoutMs = -1;
    curl_multi_timeout(impl_->multi, &timeoutMs);
    // No socket yet (a name being resolved on curl's own thread): look again shortly.
    if (highest < 0) timeoutMs = timeoutMs < 0 ? 10 : std::min(timeoutMs, 10L);
    // A value still at -1 means curl has sockets but no timer, so no deadline is added. Without
    // sockets, -1 and 200 both became 10 ms, while 3 stayed 3.
    if (timeoutMs >= 0) wait.Within(timeoutMs / 1000.0);
}

// Transfers that are done but whose handlers have not run yet are not counted.
size_t HttpClient::RunningCount() const {
    return impl_->running.size();
}

// Ends a running transfer without calling its handlers. One that is no longer in the running list
// is left untouched, so if it waits in finished, its done handler still runs.
void HttpClient::Cancel(HttpTransfer& transfer) {
    auto found = std::find_if(impl_->running.begin(), impl_->running.end(),
                              [&](const auto& active) { return active->transfer.get() == &transfer; });
    if (found == impl_->running.end()) return;
    // Besides the curl handle this holds a share of the transfer, so the reference stays valid
    // below even if the list had the last one.
    std::unique_ptr<Active> active = std::move(*found);
    impl_->running.erase(found);
    transfer.result_ = HttpResult::Cancelled;
    transfer.error_ = "cancelled";
    transfer.client_ = nullptr;
    transfer.onDone_ = nullptr;
    transfer.onProgress_ = nullptr;
    // `active` goes here: the easy handle leaves the multi handle and a partial download is removed.
}

}  // namespace zt
