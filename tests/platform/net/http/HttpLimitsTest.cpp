// Every request ends and stays bounded: a server that accepts and never answers, a download that falls silent, a
// download larger than its bound, and plain http to a host that is not this machine.
#include <gtest/gtest.h>

#include <filesystem>

#include "HttpTestSupport.h"
#include "platform/net/http/TransportSecurity.h"

namespace zt {
namespace {

using std::chrono::milliseconds;

class HttpLimitsTest : public test::HttpFolderTest {
  protected:
    void TearDown() override {
        TransportSecurity::SetPlainAllowed(TransportSecurity::Plain::LoopbackOnly);
        HttpFolderTest::TearDown();
    }
    [[nodiscard]] bool FolderEmpty() const { return std::filesystem::is_empty(folder_); }
};

TEST_F(HttpLimitsTest, RequestsHaveConnectAndTotalLimitsByDefault) {
    HttpRequest plain;
    EXPECT_EQ(plain.connectLimit, milliseconds(10'000));
    EXPECT_EQ(plain.totalLimit, milliseconds(30'000));
    EXPECT_EQ(plain.maxBodyBytes, 4u << 20);
    HttpRequest download = HttpRequest::Download("https://a.example/downloads", "/tmp/x.apk");
    EXPECT_EQ(download.totalLimit, milliseconds::zero()) << "a package may take long";
    EXPECT_EQ(download.stallLimit, milliseconds(30'000)) << "but not silence";
}

TEST_F(HttpLimitsTest, AServerThatNeverAnswersRunsOutAsATransportFailure) {
    HttpRequest request;
    request.url = Url("/stall");
    request.totalLimit = milliseconds(300);
    auto transfer = client_->Send(request);
    RunToEnd(transfer);
    EXPECT_EQ(transfer->Result(), HttpResult::TransportFailure);
    EXPECT_EQ(transfer->Error().rfind("timeout: ", 0), 0u) << transfer->Error();
    EXPECT_EQ(transfer->Status(), 0);
}

TEST_F(HttpLimitsTest, ADownloadThatFallsSilentEndsAndLeavesNothing) {
    HttpRequest request = HttpRequest::Download(Url("/stall-after?bytes=10"), folder_ / "Zentaro_2.0.apk");
    request.stallLimit = milliseconds(1000);
    auto transfer = client_->Send(request);
    RunToEnd(transfer);
    EXPECT_EQ(transfer->Result(), HttpResult::TransportFailure);
    EXPECT_EQ(transfer->Error().rfind("timeout: ", 0), 0u) << transfer->Error();
    EXPECT_TRUE(FolderEmpty()) << "the partial package is removed";
}

TEST_F(HttpLimitsTest, ADownloadOverItsBoundFailsAndLeavesNothing) {
    struct Case {
        const char* path;
        bool kept;
    };
    const Case cases[] = {
        {"/download?size=4096&chunk=512&length=no", true},
        {"/download?size=100000&chunk=512&length=no", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest request = HttpRequest::Download(Url(c.path), folder_ / "Zentaro_2.0.apk");
        request.maxDownloadBytes = 4096;
        auto transfer = client_->Send(request);
        RunToEnd(transfer);
        if (c.kept) {
            EXPECT_EQ(transfer->Result(), HttpResult::Answered) << transfer->Error();
            EXPECT_EQ(std::filesystem::file_size(folder_ / "Zentaro_2.0.apk"), 4096u);
            std::filesystem::remove(folder_ / "Zentaro_2.0.apk");
        } else {
            EXPECT_EQ(transfer->Result(), HttpResult::TransportFailure);
            EXPECT_EQ(transfer->Error(), "read: the download is larger than 4096 bytes");
            EXPECT_TRUE(FolderEmpty());
        }
    }
}

TEST_F(HttpLimitsTest, PlainHttpIsRefusedForARemoteHostBeforeAnythingIsSent) {
    for (const char* url : {"http://example.com/user/profile", "http://127.0.0.1.example.com/", "HTTP://10.0.0.7/"}) {
        SCOPED_TRACE(url);
        HttpRequest request;
        request.url = url;
        request.headers = {{"Authorization", "Bearer secret"}};
        auto transfer = client_->Send(request);
        EXPECT_TRUE(transfer->IsDone()) << "refused at once, no connection made";
        EXPECT_EQ(transfer->Result(), HttpResult::TransportFailure);
        EXPECT_EQ(transfer->Error().rfind("url: plain http to ", 0), 0u) << transfer->Error();
    }
    // This machine may be spoken to in plain (the development server), and so may any host when allowed.
    EXPECT_EQ(Get("/image")->Status(), 200);
    TransportSecurity::SetPlainAllowed(TransportSecurity::Plain::Anywhere);
    EXPECT_EQ(TransportSecurity::Refusal("http://example.com/"), "");
}

TEST(TransportSecurity, KnowsWhichHostsAreThisMachine) {
    struct Case {
        const char* url;
        const char* host;
        bool loopback;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/", "127.0.0.1", true},
        {"http://127.8.9.10/", "127.8.9.10", true},
        {"http://LocalHost/x", "localhost", true},
        {"http://api.localhost/", "api.localhost", true},
        {"http://[::1]:3000/", "::1", true},
        {"http://user:pw@127.0.0.1/", "127.0.0.1", true},
        {"http://127.0.0.1@evil.example/", "evil.example", false},
        {"http://127.0.0.1.evil.example/", "127.0.0.1.evil.example", false},
        {"http://128.0.0.1/", "128.0.0.1", false},
        {"http://127.0.0.300/", "127.0.0.300", false},
        {"http://localhost.evil.example/", "localhost.evil.example", false},
        {"ws://game.example:80/socket.io", "game.example", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(TransportSecurity::HostOf(c.url), c.host);
        EXPECT_EQ(TransportSecurity::IsLoopbackHost(TransportSecurity::HostOf(c.url)), c.loopback);
        EXPECT_EQ(TransportSecurity::Refusal(c.url).empty(), c.loopback);
    }
    EXPECT_EQ(TransportSecurity::Refusal("https://game.example/"), "");
    EXPECT_EQ(TransportSecurity::Refusal("wss://game.example/"), "");
}

}  // namespace
}  // namespace zt
