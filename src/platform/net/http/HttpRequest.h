#pragma once
// What to send: verb, address, headers and body, or a multipart form, and optionally a file that receives the
// answer's body; and how long and how large the answer may be. Plain value type handed to HttpClient::Send.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/http/HttpFormPart.h"

namespace zt {

enum class HttpMethod { Get, Post, Put };

struct HttpRequest {
    // A request to a server that accepts the connection and never answers must still end: every request has a
    // connect limit and either a total limit or, for downloads that may take long, a limit on silence.
    static constexpr std::chrono::milliseconds kConnectLimit{10'000};
    static constexpr std::chrono::milliseconds kTotalLimit{30'000};
    static constexpr std::chrono::milliseconds kStallLimit{30'000};
    static constexpr std::size_t kMaxBodyBytes = 4u << 20;
    // A download without an announced size may be at most this large; one with a size its size plus the margin
    // (a compressed answer announces the size on the wire, not the decoded size).
    static constexpr std::uint64_t kMaxUnannouncedDownload = 500ull << 20;
    static constexpr std::uint64_t kDownloadMargin = 1ull << 20;

    // A GET whose body goes into `path`, with no total limit but failing after kStallLimit without a byte.
    [[nodiscard]] static HttpRequest Download(std::string url, std::filesystem::path path) {
        HttpRequest request;
        request.url = std::move(url);
        request.downloadTo = std::move(path);
        request.totalLimit = std::chrono::milliseconds::zero();
        request.stallLimit = kStallLimit;
        return request;
    }

    HttpMethod method = HttpMethod::Get;
    // Sent as given; only bytes that cannot stand in a request line (blanks, control and
    // non-ASCII bytes) are percent-encoded.
    std::string url;
    // Sent in this order. A header with an empty value is sent empty. Names and values must not hold line breaks.
    std::vector<std::pair<std::string, std::string>> headers;
    // The raw body of a POST or PUT (ignored for GET and when `form` is used).
    std::string body;
    // When not empty the body is this multipart/form-data form, with a generated boundary, sections in this order.
    std::vector<HttpFormPart> form;
    // When set, a successful answer's body is written to a temporary file beside this path and renamed to it at the
    // end; on failure or an error status nothing is left there.
    std::filesystem::path downloadTo;
    // Each limit ends the transfer as a transport failure whose step is "timeout"; zero switches one off.
    std::chrono::milliseconds connectLimit = kConnectLimit;
    std::chrono::milliseconds totalLimit = kTotalLimit;
    std::chrono::milliseconds stallLimit = std::chrono::milliseconds::zero();  // no byte for this long
    // The most an answer kept in memory may hold; a larger one ends the transfer as a failure rather than filling
    // the memory of the device. Downloads to a file are bounded by maxDownloadBytes instead.
    std::size_t maxBodyBytes = kMaxBodyBytes;
    // Zero: the announced size plus kDownloadMargin, or kMaxUnannouncedDownload when no size is announced.
    std::uint64_t maxDownloadBytes = 0;
};

}  // namespace zt
