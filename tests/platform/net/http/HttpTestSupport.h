#pragma once
// Test base: the shared loopback fixture server, a fresh HttpClient per test, and a loop that polls a transfer to
// its end the way the frame loop would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/net/http/HttpClient.h"
#include "support/FixtureServer.h"
#include "support/TempFolder.h"

namespace zt::test {

class HttpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server_ = FixtureServer::Shared();
        if (server_->NodeMissing()) GTEST_SKIP() << "node is not installed: the loopback fixture server cannot run";
        ASSERT_TRUE(server_->Running()) << server_->StartError();
        client_ = std::make_unique<HttpClient>();
    }

    [[nodiscard]] std::string Url(const std::string& path) const { return server_->Url(path); }

    // Polls until every given transfer is done; a generous safety limit keeps a broken build from hanging.
    template <typename... Transfers>
    void RunToEnd(const Transfers&... transfers) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!(transfers->IsDone() && ...)) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "transfer did not finish";
            client_->WaitForActivity(std::chrono::milliseconds(50));
            client_->Poll();
        }
        client_->Poll();  // handlers of what finished before the loop
    }

    std::shared_ptr<HttpTransfer> Get(const std::string& path) {
        HttpRequest request;
        request.url = Url(path);
        auto transfer = client_->Send(request);
        RunToEnd(transfer);
        return transfer;
    }

    static nlohmann::json Json(const HttpTransfer& transfer) {
        return nlohmann::json::parse(transfer.Body(), nullptr, /*allow_exceptions=*/false);
    }

    FixtureServer* server_ = nullptr;
    std::unique_ptr<HttpClient> client_;
};

// HttpTest with a fresh private folder for downloads, removed after the test.
class HttpFolderTest : public HttpTest {
  protected:
    TempFolder temp_{"zt-http"};
    std::filesystem::path folder_ = temp_.Path();
};

}  // namespace zt::test
