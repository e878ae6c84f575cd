/*
 * Answers questions about one request from the fields its HttpClient fills in, and passes a
 * cancellation on to that client while it has one.
 */
#include "platform/net/http/HttpTransfer.h"

#include <algorithm>

#include "platform/log/Ascii.h"
#include "platform/net/http/HttpClient.h"

namespace zt {

HttpTransfer::HttpTransfer(HttpClient* client, std::string url) : client_(client), url_(std::move(url)) {}

HttpTransfer::~HttpTransfer() = default;

std::string HttpTransfer::ResponseHeader(std::string_view name) const {
    auto sameName = [name](const std::pair<std::string, std::string>& header) {
        return ascii::EqualsIgnoringCase(header.first, name);
    };
    auto found = std::find_if(headers_.begin(), headers_.end(), sameName);
    return found == headers_.end() ? std::string() : found->second;
}

double HttpTransfer::Progress() const {
    if (result_ == HttpResult::Answered) return 1.0;
    if (bytesExpected_ == 0) return 0.0;
    // 150 bytes of an expected 200 give 0.75; 250 of 200 are held at 1.0.
    return std::min(1.0, static_cast<double>(bytesReceived_) / static_cast<double>(bytesExpected_));
}

void HttpTransfer::Cancel() {
    if (IsDone()) return;
    if (client_) {
        client_->Cancel(*this);
    } else {
        // With no client to hand the request to, the handle just marks itself done.
        result_ = HttpResult::Cancelled;
        error_ = "cancelled";
    }
}

}  // namespace zt
