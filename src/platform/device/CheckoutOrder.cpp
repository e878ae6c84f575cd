/*
 * Turns a base64 JSON payload into an order id and a checkout page address, and sends requests to
 * routes below that page. Read decodes, parses and then checks the address against the server's
 * origin; the first check that fails ends it with a reason. Call relies on the form in which Read
 * leaves the address, without a slash at its end.
 */
#include "platform/device/CheckoutOrder.h"

#include <sodium.h>

#include <vector>

#include "platform/json/JsonDocument.h"
#include "platform/json/JsonNode.h"
#include "platform/net/http/HttpClient.h"

namespace zt {

namespace {

// Text over 1 MiB is refused before the buffer is allocated. Decoded data is shorter than its
// base64 text, so a buffer of the text's size is enough. With no end pointer passed, sodium
// rejects text with anything undecodable after the data. Spaces and line breaks are skipped.
std::optional<std::string> DecodeBase64(std::string_view text) {
    if (sodium_init() < 0 || text.size() > (1u << 20)) return std::nullopt;
    std::vector<unsigned char> out(text.size());
    size_t length = 0;
    if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), " \r\n", &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(out.data()), length);
}

std::nullopt_t Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}

}  // namespace

std::string CheckoutOrder::Origin(std::string_view url) {
    size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return "";
    std::string_view name = url.substr(0, scheme);
    if (!json::EqualsIgnoringCase(name, "http") && !json::EqualsIgnoringCase(name, "https")) return "";
    // The search starts behind the "://", so its own slashes do not end the origin. If nothing
    // follows the host, end is npos and the whole address is taken.
    size_t end = url.find_first_of("/?#", scheme + 3);
    std::string_view origin = url.substr(0, end);
    // An address with no host is refused, and so is one with '@', where the text before the sign
    // is user data and not the host.
    if (origin.size() == scheme + 3 || origin.find('@') != std::string_view::npos) return "";
    return std::string(origin);
}

std::optional<CheckoutOrder> CheckoutOrder::Read(std::string_view base64Payload, std::string_view serverBase,
                                                 std::string* error) {
    auto decoded = DecodeBase64(base64Payload);
    if (!decoded) return Fail(error, "the payload is not base64");
    std::string parseError;
    auto document = json::JsonDocument::Parse(*decoded, parseError);
    if (!document) return Fail(error, "the payload is not JSON");
    json::JsonNode root = document->Root();
    auto id = root.Member("merchantTransactionId").AsText();
    auto page = root.Member("sandboxCheckoutUrl").AsText();
    // The second member counts only when the first yields no text.
    if (!page) page = root.Member("redirectUrl").AsText();
    if (!id || id->empty() || !page) return Fail(error, "the payload names no order or page");
    std::string origin = Origin(*page);
    // The empty case is tested by itself because an unusable serverBase also gives an empty
    // origin, and two empty ones would match. Ports are compared as written, so a spelled-out
    // default port differs from an omitted one.
    if (origin.empty() || !json::EqualsIgnoringCase(origin, Origin(serverBase)))
        return Fail(error, "the checkout page is not on the client's server");
    // Reading the bytes as unsigned puts those of non-ASCII characters above 0x7f, where they are
    // refused along with spaces and control characters.
    for (unsigned char c : *page)
        if (c <= ' ' || c >= 0x7f) return Fail(error, "the checkout address has characters no link may hold");
    while (!page->empty() && page->back() == '/') page->pop_back();
    return CheckoutOrder{*id, *page};
}

// The coroutine refers to this order and to http without copying them, so the caller keeps both
// alive until it ends.
Task<std::shared_ptr<HttpTransfer>> CheckoutOrder::Call(HttpClient& http, HttpMethod method, std::string suffix) const {
    HttpRequest request;
    request.method = method;
    request.url = checkoutUrl + suffix;
    request.headers = {{"Accept", "application/json"}};
    request.maxBodyBytes = 64 * 1024;
    auto transfer = http.Send(std::move(request));
    // The lambda can use a bare pointer because transfer, held by this coroutine, owns the object
    // throughout the wait.
    HttpTransfer* raw = transfer.get();
    auto done = [raw] { return raw->IsDone(); };
    co_await WaitUntil(done);
    co_return transfer;
}

}  // namespace zt
