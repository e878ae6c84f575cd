#pragma once
// CheckoutOrder reads what the desktop and sandbox payment platforms need from a gateway payload: the base64 JSON
// the server signed holds the order's checkout page address. The address is only taken when it lies on the
// server the client talks to (same scheme, host and port), so a payload cannot send the browser, or a sandbox
// request, anywhere else.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Task.h"
#include "platform/net/http/HttpRequest.h"

namespace zt {

class HttpClient;
class HttpTransfer;

struct CheckoutOrder {
    std::string transactionId;
    std::string checkoutUrl;  // the page; its state is checkoutUrl + "/state", paying is + "/pay", failing + "/fail"

    // The order in `base64Payload`, if it decodes, holds a checkout address on `serverBase`'s origin and an id.
    [[nodiscard]] static std::optional<CheckoutOrder> Read(std::string_view base64Payload, std::string_view serverBase,
                                                           std::string* error = nullptr);
    // "scheme://host[:port]" of an http(s) address, as written (scheme and host compare without case); empty when
    // it is not one.
    [[nodiscard]] static std::string Origin(std::string_view url);
    // Sends one small JSON request to a checkout route (`suffix` after the page's address: "/state", "/pay") and
    // waits for it to end; the finished transfer.
    [[nodiscard]] Task<std::shared_ptr<HttpTransfer>> Call(HttpClient& http, HttpMethod method,
                                                           std::string suffix) const;
};

}  // namespace zt
