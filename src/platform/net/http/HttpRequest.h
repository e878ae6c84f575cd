#pragma once
// What to send: verb, address, headers and body, or a multipart form, and optionally a file that receives the
// answer's body. Plain value type handed to HttpClient::Send.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/http/HttpFormPart.h"

namespace zt {

enum class HttpMethod { Get, Post, Put };

struct HttpRequest {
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
    // Unset: the transport's own connect timeout. There is no other time limit.
    std::optional<std::chrono::milliseconds> connectTimeout;
    // The most an answer kept in memory may hold (a download to a file has no such bound); a larger one ends the
    // transfer as a failure rather than filling the memory of the device.
    std::size_t maxBodyBytes = 64u << 20;
};

}  // namespace zt
