#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "HttpTestSupport.h"
#include "platform/engine/App.h"
#include "platform/engine/PumpWait.h"
#include "platform/engine/Task.h"
#include "platform/net/http/TransferWait.h"
#include "support/TempFolder.h"

namespace zt {
namespace {

using test::HttpTest;

TEST_F(HttpTest, ErrorStatusesAreAnswersThatKeepTheirBody) {
    struct Case {
        const char* path;
        long status;
        const char* body;
        const char* contentType;
    };
    const Case cases[] = {
        {"/status/400", 400, R"({"success":false,"message":"Invalid OTP"})", "application/json"},
        {"/status/500", 500, "<html><body><h1>500 Internal Server Error</h1></body></html>", "text/html"},
        {"/status/404", 404, "no such file", "text/plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto transfer = Get(c.path);
        EXPECT_EQ(transfer->Result(), HttpResult::Answered);
        EXPECT_TRUE(transfer->IsHttpError());
        EXPECT_EQ(transfer->Status(), c.status);
        EXPECT_EQ(transfer->Body(), c.body);
        EXPECT_EQ(transfer->Error(), "");
        EXPECT_EQ(transfer->ResponseHeader("content-TYPE"), c.contentType);
        EXPECT_EQ(transfer->StatusLine().rfind("HTTP/1.1 " + std::to_string(c.status), 0), 0u)
            << transfer->StatusLine();
    }
}

TEST_F(HttpTest, ARefusedConnectionIsATransportFailureThatNamesTheStep) {
    // A bound socket that never listens: connecting to it is refused, and no other process can take the port.
    int socketFd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socketFd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length), 0);

    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/user/profile";
    request.body = "{}";
    auto transfer = client_->Send(request);
    int doneCalls = 0;
    transfer->OnDone([&](HttpTransfer&) { ++doneCalls; });
    RunToEnd(transfer);
    ::close(socketFd);

    EXPECT_EQ(transfer->Result(), HttpResult::TransportFailure);
    EXPECT_FALSE(transfer->Answered());
    EXPECT_EQ(transfer->Status(), 0);
    EXPECT_EQ(transfer->Error().rfind("connect: ", 0), 0u) << transfer->Error();
    EXPECT_NE(transfer->Error().find("Connection refused"), std::string::npos) << transfer->Error();
    EXPECT_EQ(doneCalls, 1);
}

TEST_F(HttpTest, OnlyHttpAndHttpsAreFetched) {
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        HttpRequest request;
        request.url = url;
        auto transfer = client_->Send(request);
        RunToEnd(transfer);
        EXPECT_EQ(transfer->Result(), HttpResult::TransportFailure) << url;
        EXPECT_EQ(transfer->Error().rfind("url: ", 0), 0u) << transfer->Error();
        EXPECT_EQ(transfer->Body(), "");
    }
    // A redirect to another scheme is refused too.
    auto transfer = Get("/redirect?to=file:///etc/passwd");
    EXPECT_EQ(transfer->Result(), HttpResult::TransportFailure);
    EXPECT_EQ(transfer->Body().find("root:"), std::string::npos);
}

TEST_F(HttpTest, SendsMethodHeadersAndRawBodyAsGiven) {
    struct Case {
        HttpMethod method;
        const char* methodName;
        std::string body;
    };
    const Case cases[] = {
        {HttpMethod::Get, "GET", ""},
        {HttpMethod::Post, "POST", R"({"phone":"9876543210","name":"Ä \"quoted\""})"},
        {HttpMethod::Put, "PUT", R"({"upi":"a@b"})"},
        {HttpMethod::Post, "POST", ""},
        {HttpMethod::Post, "POST", std::string("bin\0ary\xff", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.methodName + (" " + c.body));
        HttpRequest request;
        request.method = c.method;
        request.url = Url("/echo");
        request.body = c.body;
        request.headers = {{"Content-Type", "application/json"},
                           {"Authorization", "Bearer abc.def"},
                           {"X-Empty", ""},
                           {"X-Order", "1"}};
        auto transfer = client_->Send(request);
        RunToEnd(transfer);
        ASSERT_EQ(transfer->Status(), 200) << transfer->Error();
        nlohmann::json echo = Json(*transfer);
        EXPECT_EQ(echo["method"], c.methodName);
        EXPECT_EQ(echo["headers"]["content-type"], "application/json");
        EXPECT_EQ(echo["headers"]["authorization"], "Bearer abc.def");
        EXPECT_EQ(echo["headers"]["x-empty"], "");
        EXPECT_FALSE(echo["headers"].contains("expect"));
        std::string decodedBody;
        {
            // base64 decode, enough for the echo
            static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
            int bits = 0, value = 0;
            for (char ch : echo["bodyBase64"].get<std::string>()) {
                if (ch == '=') break;
                value = (value << 6) | static_cast<int>(alphabet.find(ch));
                bits += 6;
                if (bits >= 8) {
                    bits -= 8;
                    decodedBody += static_cast<char>((value >> bits) & 0xff);
                }
            }
        }
        EXPECT_EQ(decodedBody, c.body);
        if (c.method != HttpMethod::Get) {
            EXPECT_EQ(echo["headers"]["content-length"], std::to_string(c.body.size()));
        }
    }
}

TEST_F(HttpTest, AnEmptyBearerTokenStillSendsTheHeader) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = Url("/echo");
    request.headers = {{"Authorization", "Bearer "}};
    auto transfer = client_->Send(request);
    RunToEnd(transfer);
    nlohmann::json echo = Json(*transfer);
    ASSERT_TRUE(echo["headers"].contains("authorization")) << transfer->Body();
    // HTTP drops the blank that ends a header value; the scheme word arrives alone.
    EXPECT_EQ(echo["headers"]["authorization"], "Bearer");
}

TEST_F(HttpTest, HeadersWithLineBreaksAreRefusedBeforeSending) {
    for (auto header : {std::pair<std::string, std::string>{"Authorization", "Bearer x\r\nX-Admin: 1"},
                        {"X-Evil\nHost", "a"},
                        {"Bad:Name", "a"},
                        {"", "no name"}}) {
        HttpRequest request;
        request.url = Url("/echo");
        request.headers = {header};
        auto transfer = client_->Send(request);
        EXPECT_TRUE(transfer->IsDone()) << "refused at once, nothing went out";
        EXPECT_EQ(transfer->Result(), HttpResult::TransportFailure);
        EXPECT_EQ(transfer->Error().rfind("headers: ", 0), 0u) << transfer->Error();
        EXPECT_EQ(transfer->Error().find("X-Admin"), std::string::npos) << "the value is not echoed into logs";
    }
    EXPECT_EQ(client_->RunningCount(), 0u);
}

TEST_F(HttpTest, QueryTextGoesOutVerbatimExceptBlanks) {
    // curl refuses a raw blank in an address, and servers refuse raw non-ASCII bytes in a request line, so those
    // bytes alone are encoded.
    struct Case {
        const char* sent;
        const char* received;
    };
    const Case cases[] = {
        {"/echo?a=1&b=x y", "/echo?a=1&b=x%20y"},
        {"/echo?a=%41&b=x+y&c=a/b?d", "/echo?a=%41&b=x+y&c=a/b?d"},
        {"/echo?name=r\xC3\xA4ja&sym=\xE2\x82\xB9", "/echo?name=r%C3%A4ja&sym=%E2%82%B9"},
        {"/echo?tab=a\tb", "/echo?tab=a%09b"},
    };
    for (const Case& c : cases) {
        auto transfer = Get(c.sent);
        ASSERT_EQ(transfer->Status(), 200) << c.sent << ": " << transfer->Error();
        EXPECT_EQ(Json(*transfer)["url"], c.received);
        EXPECT_EQ(transfer->Url(), Url(c.sent)) << "the handle keeps the address as given";
    }
    EXPECT_EQ(HttpClient::WireUrl("a b\r\n\x7f%20\xff~"), "a%20b%0D%0A%7F%20%FF~");
}

TEST_F(HttpTest, MultipartFormSendsTextThenFilePartsWithNamesAndTypes) {
    test::TempFolder temp("zt-http-form");
    const std::filesystem::path& folder = temp.Path();
    ASSERT_FALSE(folder.empty());
    std::filesystem::create_directories(folder / "nested");
    auto write = [](const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    };
    write(folder / "nested" / "front.JPG", "jpeg bytes");
    write(folder / "pan card.pdf", "pdf bytes");

    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = Url("/form");
    request.headers = {{"Authorization", "Bearer t"}};
    request.form = {
        HttpFormPart::Text("documentType", "aadhaar"),
        HttpFormPart::Text("note", "two words = \"quoted\""),
        HttpFormPart::File("front", folder / "nested" / "front.JPG", "image/jpeg"),
        HttpFormPart::File("pan", folder / "pan card.pdf", "application/octet-stream"),
    };
    auto transfer = client_->Send(request);
    RunToEnd(transfer);

    ASSERT_EQ(transfer->Status(), 200) << transfer->Error() << transfer->Body();
    nlohmann::json echo = Json(*transfer);
    EXPECT_EQ(echo["contentType"].get<std::string>().rfind("multipart/form-data; boundary=", 0), 0u);
    const nlohmann::json& parts = echo["parts"];
    ASSERT_EQ(parts.size(), 4u) << echo.dump();
    EXPECT_EQ(parts[0], (nlohmann::json{{"name", "documentType"}, {"text", "aadhaar"}}));
    EXPECT_EQ(parts[1], (nlohmann::json{{"name", "note"}, {"text", "two words = \"quoted\""}}));
    EXPECT_EQ(parts[2]["name"], "front");
    EXPECT_EQ(parts[2]["filename"], "front.JPG");
    EXPECT_EQ(parts[2]["type"], "image/jpeg");
    EXPECT_EQ(parts[2]["text"], "jpeg bytes");
    EXPECT_EQ(parts[3]["filename"], "pan card.pdf");
    EXPECT_EQ(parts[3]["type"], "application/octet-stream");
    EXPECT_EQ(parts[3]["text"], "pdf bytes");
}

TEST_F(HttpTest, AMissingFormFileFailsTheRequestBeforeSending) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = Url("/form");
    request.form = {HttpFormPart::Text("a", "1"),
                    HttpFormPart::File("photo", "/nonexistent/kyc/photo.png", "image/png")};
    auto transfer = client_->Send(request);
    int doneCalls = 0;
    transfer->OnDone([&](HttpTransfer& done) {
        ++doneCalls;
        EXPECT_EQ(&done, transfer.get());
    });
    EXPECT_TRUE(transfer->IsDone());
    EXPECT_EQ(doneCalls, 0) << "handlers run from Poll, never inside Send";
    EXPECT_EQ(client_->RunningCount(), 0u);
    client_->Poll();
    EXPECT_EQ(doneCalls, 1);
    EXPECT_EQ(transfer->Result(), HttpResult::TransportFailure);
    EXPECT_EQ(transfer->Error(), "form: cannot open /nonexistent/kyc/photo.png: No such file or directory");
}

TEST_F(HttpTest, ImagesArriveAsBytesAndRedirectsAreFollowed) {
    auto image = Get("/image");
    ASSERT_EQ(image->Status(), 200);
    EXPECT_EQ(image->ResponseHeader("Content-Type"), "image/png");
    EXPECT_EQ(image->Body().size(), 71u);
    EXPECT_EQ(image->Body().substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    auto redirected = Get("/redirect?to=/image");
    EXPECT_EQ(redirected->Status(), 200);
    EXPECT_EQ(redirected->Body(), image->Body());
}

TEST_F(HttpTest, AnAnswerOverTheMemoryBoundFailsInsteadOfGrowingWithoutEnd) {
    // An answer is kept in memory whole; a server that sends more than the bound ends its own transfer.
    struct Case {
        const char* path;
        bool kept;
    };
    const Case cases[] = {
        {"/download?size=4096&chunk=512", true},               // exactly the bound
        {"/download?size=4097&chunk=512", false},              // one byte over
        {"/download?size=100000&chunk=512&length=no", false},  // no length announced
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest request;
        request.url = Url(c.path);
        request.maxBodyBytes = 4096;
        auto transfer = client_->Send(request);
        RunToEnd(transfer);
        if (c.kept) {
            EXPECT_EQ(transfer->Result(), HttpResult::Answered);
            EXPECT_EQ(transfer->Body().size(), 4096u);
        } else {
            EXPECT_EQ(transfer->Result(), HttpResult::TransportFailure);
            EXPECT_EQ(transfer->Error(), "read: the answer is larger than 4096 bytes");
            EXPECT_LE(transfer->Body().size(), 4096u);
        }
    }
}

// A loop that sleeps exactly as AddWait says (as the idle frame loop does) gets a request out at once and its answer
// as soon as it arrives: no stall until a timer of curl's, and no spinning while the answer is on its way.
TEST_F(HttpTest, ALoopThatWaitsAsToldSendsAtOnceAndWakesForTheAnswer) {
    HttpRequest request;
    request.url = Url("/status/404");
    auto transfer = client_->Send(request);
    PumpWait first;
    client_->AddWait(first);
    ASSERT_TRUE(first.within);
    EXPECT_EQ(*first.within, 0) << "a request just added is sent by the next run, not at curl's next tick";
    const auto start = std::chrono::steady_clock::now();
    int rounds = 0;
    while (!transfer->IsDone() && rounds < 1000) {
        PumpWait wait;
        client_->AddWait(wait);
        ASSERT_TRUE(wait.known);
        std::vector<pollfd> fds;
        for (const WakeFd& w : wait.fds) fds.push_back({w.fd, static_cast<short>(w.write ? POLLOUT : POLLIN), 0});
        const int ms = wait.within ? static_cast<int>(std::ceil(*wait.within * 1000)) : 5000;
        if (ms > 0) ::poll(fds.data(), fds.size(), ms);
        client_->Poll();
        ++rounds;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(transfer->IsDone());
    EXPECT_EQ(transfer->Status(), 404);
    EXPECT_LT(rounds, 50) << "the loop spun instead of sleeping on the socket";
    EXPECT_LT(seconds, 2.0) << "the loop slept past the answer";
}

// A routine waiting on a transfer goes on inside the Poll that finishes it, with no frame in between (a flow of
// requests is not held to one step a frame); one whose transfer is cancelled, so no done handler runs, still goes
// on at the next frame instead of waiting for ever.
TEST_F(HttpTest, ARoutineWaitingOnATransferGoesOnInThePollThatFinishesIt) {
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "answered");
        App app;
        HttpRequest request;
        request.url = Url("/status/500");
        auto transfer = client_->Send(request);
        long seen = -1;
        auto body = [](HttpTransfer& t, long& status) -> Task<void> {
            co_await WaitForTransfer(t);
            status = t.IsDone() ? t.Status() : -2;
        };
        app.Routines().StartRoutine(body(*transfer, seen));
        EXPECT_EQ(seen, -1);
        if (cancel) {
            transfer->Cancel();
            client_->Poll();
            EXPECT_EQ(seen, -1) << "a cancelled transfer runs no handler";
            app.Step(1.0 / 60);
            EXPECT_EQ(seen, 0);
            continue;
        }
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!transfer->IsDone() && std::chrono::steady_clock::now() < deadline) {
            client_->WaitForActivity(std::chrono::milliseconds(50));
            client_->Poll();
        }
        EXPECT_EQ(seen, 500) << "the routine waited for a frame";
    }
}

TEST_F(HttpTest, ConcurrentRequestsRunSideBySide) {
    std::vector<std::shared_ptr<HttpTransfer>> slow;
    std::vector<int> finishOrder;
    for (int i = 0; i < 5; ++i) {
        HttpRequest request;
        request.url = Url("/slow?ms=400");
        slow.push_back(client_->Send(request));
        slow.back()->OnDone([&finishOrder, i](HttpTransfer&) { finishOrder.push_back(i); });
    }
    HttpRequest fastRequest;
    fastRequest.url = Url("/echo?fast");
    auto fast = client_->Send(fastRequest);
    fast->OnDone([&](HttpTransfer&) { finishOrder.push_back(-1); });
    EXPECT_EQ(client_->RunningCount(), 6u);
    RunToEnd(slow[0], slow[1], slow[2], slow[3], slow[4], fast);

    ASSERT_EQ(finishOrder.size(), 6u);
    EXPECT_EQ(finishOrder.front(), -1) << "a quick request does not wait behind slow ones";
    int mostAtOnce = 0;
    for (const auto& transfer : slow) {
        ASSERT_EQ(transfer->Status(), 200);
        mostAtOnce = std::max(mostAtOnce, Json(*transfer)["seen"].get<int>());
    }
    EXPECT_EQ(mostAtOnce, 5) << "all five slow requests were at the server at the same time";
    EXPECT_EQ(client_->RunningCount(), 0u);
}

TEST_F(HttpTest, DestroyingTheClientCancelsWhatIsRunning) {
    HttpRequest request;
    request.url = Url("/slow?ms=2000");
    auto transfer = client_->Send(request);
    bool called = false;
    transfer->OnDone([&](HttpTransfer&) { called = true; });
    client_->Poll();
    client_.reset();
    EXPECT_EQ(transfer->Result(), HttpResult::Cancelled);
    EXPECT_EQ(transfer->Error(), "cancelled");
    transfer->Cancel();  // harmless once the client is gone
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace zt

namespace zt {
namespace {

// The fixture speaks https with a freshly made self-signed certificate that nothing trusts: the transfer must fail
// at the TLS step instead of reaching the server.
TEST_F(HttpTest, AnUntrustedCertificateIsRefused) {
    test::TempFolder temp("zt-http-tls");
    const std::filesystem::path& folder = temp.Path();
    ASSERT_FALSE(folder.empty());
    std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        (folder / "key.pem").string() + "' -out '" + (folder / "cert.pem").string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        GTEST_SKIP() << "openssl is not installed: no certificate for the https fixture";
    }
    auto tlsServer =
        test::FixtureServer::Start({"--tls", (folder / "key.pem").string(), (folder / "cert.pem").string()});
    ASSERT_TRUE(tlsServer->Running()) << tlsServer->StartError();

    HttpRequest request;
    request.url = tlsServer->Url("/echo", "https");
    request.headers = {{"Authorization", "Bearer must-not-leave"}};
    auto transfer = client_->Send(request);
    RunToEnd(transfer);
    EXPECT_EQ(transfer->Result(), HttpResult::TransportFailure);
    EXPECT_EQ(transfer->Status(), 0);
    EXPECT_EQ(transfer->Error().rfind("tls: ", 0), 0u) << transfer->Error();
    EXPECT_NE(transfer->Error().find("certificate"), std::string::npos) << transfer->Error();
    EXPECT_EQ(transfer->Body(), "");
}

}  // namespace
}  // namespace zt
