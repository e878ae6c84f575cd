// APIServices against a real HTTP server on loopback (the HTTP tests' fixture), through libcurl: no mocked transport.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NetworkFrames.h"
#include "core/APIServices.h"
#include "core/models/BaseModel.h"
#include "core/models/SimpleBaseModel.h"
#include "platform/engine/App.h"
#include "platform/json/JsonReadImpl.h"
#include "platform/json/JsonTypes.h"
#include "platform/log/Log.h"
#include "support/FixtureServer.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace zt {

// What the fixture's /echo and /form report about the request they received.
struct EchoAnswer {
    // The fields are optional because /echo and /form fill different ones. Headers and parts stay
    // raw JSON text, which the tests search for fragments.
    std::optional<std::string> method, url, body;
    std::optional<JsonAny> headers;
    std::optional<std::string> contentType;
    std::optional<JsonAny> parts;
    template <class V>
    void Visit(V& v) {
        v("method", method);
        v("url", url);
        v("body", body);
        v("headers", headers);
        v("contentType", contentType);
        v("parts", parts);
    }
};
// Instantiates the JSON reader for a type that belongs to this test, with the templates from
// JsonReadImpl.h.
template std::optional<EchoAnswer> ReadJson<EchoAnswer>(std::string_view);
using NamesAnswer = BaseModel<std::vector<std::string>>;
template std::optional<NamesAnswer> ReadJson<NamesAnswer>(std::string_view);

namespace {

// APIServices is a single instance shared by all these tests, so SetUp gives it the fixture's
// address and token again before each one. A test may therefore change either without putting it
// back, but one that changes the limits restores them itself.
struct APIServicesTest : ::testing::Test {
    App app;
    test::FixtureServer* server = nullptr;
    test::LogCapture log;

    void SetUp() override {
        server = test::FixtureServer::Shared();
        if (!server->Running()) GTEST_SKIP() << "fixture server: " << server->StartError();
        api().Initialize(server->Url(""), "tok123", server->Url(""));
    }
    static APIServices& api() { return APIServices::Instance(); }
    template <class T>
    std::optional<T> Run(Task<std::optional<T>> task) {
        // Folds two kinds of nothing into one: the task did not finish in time, or it finished
        // without an answer. An empty result alone can't tell which, so the failure tests also
        // look at the log.
        auto result = test::RunNetworkTask(app, std::move(task));
        return result ? *result : std::nullopt;
    }
    [[nodiscard]] std::vector<std::string> Errors() const { return log.Texts(LogLevel::Error); }
};

TEST_F(APIServicesTest, BaseAddressGetsOneSlashTheSocketAddressNoneAndQueriesAndBearerGoOut) {
    api().Initialize("http://example.invalid:1", "", "s");
    EXPECT_EQ(api().GetBaseUrl(), "http://example.invalid:1/");
    // The base address keeps one slash whether it came with none or one, while the socket address
    // loses both of its trailing slashes.
    api().Initialize("http://example.invalid:1/", "", "http://example.invalid:1//");
    EXPECT_EQ(api().GetBaseUrl(), "http://example.invalid:1/");
    EXPECT_EQ(api().GetSocketUrl(), "http://example.invalid:1") << "the game connections add \"/gameserver\"";
    // The calls above left an empty token and an address without a server, so the fixture's are
    // set again before anything is sent.
    api().Initialize(server->Url("/"), "tok123", "sock");
    EXPECT_EQ(api().GetSocketUrl(), "sock");

    // The last argument asks for the bearer header; the second request passes false and must go
    // out without it.
    auto echo = Run(api().GetAsync<EchoAnswer>("echo", TextPairs{{"a", "1"}, {"b", "x y"}}, true));
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->method, "GET");
    EXPECT_EQ(echo->url, "/echo?a=1&b=x%20y");  // appended verbatim; only the blank is made sendable on the wire
    EXPECT_NE(echo->headers->text.find("\"authorization\":\"Bearer tok123\""), std::string::npos);

    auto plain = Run(api().GetAsync<EchoAnswer>("echo", TextPairs{}, false));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->url, "/echo");
    EXPECT_EQ(plain->headers->text.find("authorization"), std::string::npos);
}

TEST_F(APIServicesTest, MissingTokenSendsNothingForGetButPostSendsBareBearer) {
    api().UpdateToken("");
    auto got = Run(api().GetAsync<EchoAnswer>("echo", std::nullopt, true));
    EXPECT_FALSE(got);
    // The whole list is compared: a GET that needs a token and has none logs these three lines and
    // gives no answer.
    ASSERT_EQ(Errors(), (std::vector<std::string>{"Endpoint: echo", "Error: Token Not Found : ", "StackTrace: "}));

    auto posted = Run(api().PostAsync<EchoAnswer>("echo", R"({"k":"v"})", true));
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->body, R"({"k":"v"})");
    EXPECT_NE(posted->headers->text.find("\"content-type\":\"application/json\""), std::string::npos);
    // The text searched for stops at Bearer, with no closing quote, so it matches whether or not a
    // blank follows the word.
    EXPECT_NE(posted->headers->text.find("\"authorization\":\"Bearer"), std::string::npos);
}

TEST_F(APIServicesTest, ErrorStatusesAndTransportFailures) {
    auto rejected = Run(api().PostAsync<SimpleBaseModel>("status/400", "{}", false));
    ASSERT_TRUE(rejected);  // an error status with an envelope is an answer
    EXPECT_FALSE(rejected->success);
    EXPECT_EQ(rejected->message, "Invalid OTP");
    // An error status that still brought a readable envelope counts as a warning, not an error.
    EXPECT_EQ(log.Warnings(), 1);
    EXPECT_TRUE(Errors().empty());
    // The body of an error answer may carry a token or an OTP: the log gives its size and status only.
    ASSERT_FALSE(log.lines.empty());
    // For scale, {"success":false,"message":"Invalid OTP"} is 41 characters long. The line must
    // hold the count and not the text.
    EXPECT_EQ(log.lines.back().text, "Protocol Error : (URL: status/400)  \n(Responce: 41 bytes, status 400");

    EXPECT_FALSE(Run(api().GetAsync<SimpleBaseModel>("status/500", std::nullopt, true)));  // HTML does not parse
    auto parseErrors = Errors();  // the reader's own line, then the three failure lines
    // How many lines the reader writes is left open, so the three failure lines are counted from
    // the end.
    ASSERT_GE(parseErrors.size(), 3u);
    EXPECT_EQ(parseErrors[parseErrors.size() - 3], "Endpoint: status/500");
    EXPECT_EQ(parseErrors.back(), "StackTrace: ");

    // Drops the lines of the earlier requests so that the count of exactly three below belongs to
    // this request alone.
    log.Clear();
    api().Initialize("http://127.0.0.1:9/", "tok", "");  // nothing listens on the discard port
    EXPECT_FALSE(Run(api().PutAsync<SimpleBaseModel>("user/editProfile", "{}", true)));
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 3u);
    // rfind with position 0 is a starts-with test. The transport's own reason stands between this
    // prefix and the ending checked next, and is left unchecked. Status 0 with 0 bytes means that
    // no HTTP answer arrived.
    EXPECT_EQ(errors[1].rfind("Error: HTTP request error: ", 0), 0u) << errors[1];
    EXPECT_NE(errors[1].find(" (URL: user/editProfile) \n(Responce: 0 bytes, status 0)"), std::string::npos)
        << errors[1];
}

TEST_F(APIServicesTest, ARequestThatRunsOutOrGrowsTooLargeIsNoAnswer) {
    // The limits sit on the shared instance, so a copy is kept and put back after each change, or
    // later requests would run under them.
    auto saved = api().limits;
    // 300 ms is far below the 20 s of the task runner, so it is the request's own limit that ends
    // the stalled call and writes the timeout line.
    api().limits.total = std::chrono::milliseconds(300);
    EXPECT_FALSE(Run(api().GetAsync<SimpleBaseModel>("stall", std::nullopt, true)));
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[1].rfind("Error: HTTP request error: timeout: ", 0), 0u) << errors[1];

    log.Clear();
    api().limits = saved;
    // 5000 bytes are asked for against a cap of 1000, and the call must fail with the cap named in
    // the log instead of handing on a shortened body.
    api().limits.maxBodyBytes = 1000;
    EXPECT_FALSE(Run(api().GetAsync<SimpleBaseModel>("download?size=5000&length=no", std::nullopt, true)));
    errors = Errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[1].find("the answer is larger than 1000 bytes"), std::string::npos) << errors[1];
    api().limits = saved;
}

TEST_F(APIServicesTest, MultipartFormsNameTheirPartsTypes) {
    test::TempFolder folder("zt-form");
    // Each stream is a temporary that closes at the end of its statement, so the bytes are written
    // out before the form reads the files.
    std::ofstream(folder / "front.JPG") << "jpegbytes";
    std::ofstream(folder / "doc.pdf") << "pdfbytes";
    // The first list holds text fields as name and value, the second holds files as field name and
    // path.
    auto answer = Run(api().PostForm<EchoAnswer>(
        "form", TextPairs{{"documentType", "aadhaar"}},
        TextPairs{{"front", (folder / "front.JPG").string()}, {"back", (folder / "doc.pdf").string()}}, true));
    ASSERT_TRUE(answer) << (Errors().empty() ? "" : Errors()[0]);
    EXPECT_EQ(answer->contentType->rfind("multipart/form-data; boundary=", 0), 0u);
    const std::string& parts = answer->parts->text;
    EXPECT_NE(parts.find(R"({"name":"documentType","text":"aadhaar"})"), std::string::npos) << parts;
    // The part carries the bare file name without the temporary folder, and the upper-case .JPG
    // still gives image/jpeg. The .pdf below falls back to application/octet-stream.
    EXPECT_NE(parts.find(R"("filename":"front.JPG","type":"image/jpeg")"), std::string::npos) << parts;
    EXPECT_NE(parts.find(R"("filename":"doc.pdf","type":"application/octet-stream")"), std::string::npos) << parts;

    // A file that can't be read fails the whole call, with no answer.
    EXPECT_FALSE(
        Run(api().PostForm<SimpleBaseModel>("form", {}, TextPairs{{"f", (folder / "nope.png").string()}}, true)));
    EXPECT_EQ(APIServices::GetContentTypeByExtension(".JPEG"), "image/jpeg");
    EXPECT_EQ(APIServices::GetContentTypeByExtension(".Txt"), "text/plain");
    EXPECT_EQ(APIServices::GetContentTypeByExtension(".gif"), "image/gif");
}

// The envelope check every screen uses, over answers as they come off the wire: a payload's envelope holds only
// with its data, a payload-less one with its yes; no answer, a no, or a broken text never holds.
TEST(RestEnvelope, AcceptedAndSucceededOverTheAnswersAServerSends) {
    // The two verdicts are for the list model: accepted needs a success of true, succeeded needs
    // data besides. An envelope with success true and data null is therefore accepted but not
    // succeeded.
    struct Case {
        const char* text;
        bool accepted, succeeded;
    };
    const Case cases[] = {
        {R"({"success":true,"message":"ok","data":["a"]})", true, true},
        {R"({"success":true,"data":[]})", true, true},  // an empty list is data
        {R"({"success":true,"message":"ok"})", true, false},
        {R"({"success":true,"data":null})", true, false},
        {R"({"success":false,"message":"Not allowed","data":["a"]})", false, false},
        {R"({"message":"no verdict"})", false, false},
        {R"({"success":"yes","data":["a"]})", false, false},
        {R"(<html>502</html>)", false, false},
    };
    for (const Case& c : cases) {
        const auto names = ReadJson<NamesAnswer>(c.text);
        EXPECT_EQ(Accepted(names), c.accepted) << c.text;
        EXPECT_EQ(Succeeded(names), c.succeeded) << c.text;
        // Without a payload, success alone decides.
        const auto plain = ReadJson<SimpleBaseModel>(c.text);
        // SimpleBaseModel has no payload to miss, so the rows without data that fail Succeeded as
        // a list pass it here.
        EXPECT_EQ(Succeeded(plain), Accepted(plain)) << c.text;
        EXPECT_EQ(Accepted(plain), c.accepted) << c.text;
    }
    EXPECT_FALSE(Succeeded(std::optional<NamesAnswer>{}));
}

}  // namespace
}  // namespace zt
