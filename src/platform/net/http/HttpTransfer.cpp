/*
 * Reads the state the client has written into a transfer, and hands a cancellation back to that
 * client while there is one.
 */
#include "platform/net/http/HttpTransfer.h"

#include <algorithm>
#include <cctype>

#include "platform/net/http/HttpClient.h"

namespace zt {

HttpTransfer::HttpTransfer(HttpClient* client, std::string url, std::filesystem::path downloadPath)
    : client_(client), url_(std::move(url)), downloadPath_(std::move(downloadPath)) {}

HttpTransfer::~HttpTransfer() = default;

std::string HttpTransfer::ResponseHeader(std::string_view name) const {
    auto sameName = [name](const std::pair<std::string, std::string>& header) {
        // The four-iterator form compares lengths too, so "Content" does not match "Content-Type".
        return std::equal(header.first.begin(), header.first.end(), name.begin(), name.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    auto found = std::find_if(headers_.begin(), headers_.end(), sameName);
    return found == headers_.end() ? std::string() : found->second;
}

double HttpTransfer::Progress() const {
    if (result_ == HttpResult::Answered) return 1.0;
    if (bytesExpected_ == 0) return 0.0;
    // Capped because a decoded body can outgrow the announced size: 300 bytes received of 200
    // expected gives 1.0, not 1.5.
    return std::min(1.0, static_cast<double>(bytesReceived_) / static_cast<double>(bytesExpected_));
}

void HttpTransfer::Cancel() {
    if (IsDone()) return;
    if (client_) {
        client_->Cancel(*this);
    } else {
        // Without a client nothing else would end the transfer, so it is marked here.
        result_ = HttpResult::Cancelled;
        error_ = "cancelled";
    }
}

}  // namespace zt
