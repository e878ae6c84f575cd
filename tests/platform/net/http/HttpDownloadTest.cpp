#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "HttpTestSupport.h"

namespace zt {
namespace {

class HttpDownloadTest : public test::HttpFolderTest {
  protected:
    void SetUp() override {
        HttpFolderTest::SetUp();
        target_ = folder_ / "Zentaro_1.0.7.apk";
    }

    std::shared_ptr<HttpTransfer> Download(const std::string& path) {
        HttpRequest request;
        request.url = Url(path);
        request.downloadTo = target_;
        return client_->Send(request);
    }

    [[nodiscard]] std::vector<std::string> FolderNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename());
        return names;
    }
    [[nodiscard]] std::string TargetText() const {
        std::ifstream in(target_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::string Pattern(size_t size) {
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
        return bytes;
    }

    std::filesystem::path target_;
};

TEST_F(HttpDownloadTest, WritesTheBodyIntoTheFileAndReportsProgress) {
    constexpr size_t kSize = 200000;
    auto transfer = Download("/download?size=200000&chunk=20000&delay=15");
    std::vector<double> seen;
    bool partFileSeen = false;
    transfer->OnProgress([&](HttpTransfer& t) {
        seen.push_back(t.Progress());
        EXPECT_LE(t.BytesReceived(), kSize);
        EXPECT_EQ(t.BytesExpected(), kSize);
        for (const auto& name : FolderNames()) partFileSeen |= name.find(".part-") != std::string::npos;
        if (!t.IsDone()) {
            EXPECT_FALSE(std::filesystem::exists(target_)) << "nothing at the target before the end";
        }
    });
    bool done = false;
    transfer->OnDone([&](HttpTransfer&) { done = true; });
    RunToEnd(transfer);

    ASSERT_EQ(transfer->Result(), HttpResult::Answered) << transfer->Error();
    EXPECT_TRUE(done);
    EXPECT_EQ(transfer->Status(), 200);
    EXPECT_EQ(transfer->Progress(), 1.0);
    EXPECT_EQ(transfer->BytesReceived(), kSize);
    EXPECT_EQ(transfer->Body(), "") << "a download's body goes to the file, not to memory";
    EXPECT_EQ(TargetText(), Pattern(kSize));
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"Zentaro_1.0.7.apk"});
    EXPECT_TRUE(partFileSeen);
    ASSERT_GE(seen.size(), 3u) << "progress is reported as the chunks arrive";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.front(), 0.0);
    EXPECT_LT(seen.front(), 1.0);
}

TEST_F(HttpDownloadTest, AnUnknownLengthGivesBytesButNoFraction) {
    auto transfer = Download("/download?size=50000&chunk=10000&delay=10&length=no");
    double lastProgress = -1;
    transfer->OnProgress([&](HttpTransfer& t) { lastProgress = t.Progress(); });
    RunToEnd(transfer);
    ASSERT_TRUE(transfer->Answered()) << transfer->Error();
    EXPECT_EQ(lastProgress, 0.0);
    EXPECT_EQ(transfer->BytesExpected(), 0u);
    EXPECT_EQ(transfer->Progress(), 1.0);
    EXPECT_EQ(TargetText(), Pattern(50000));
}

TEST_F(HttpDownloadTest, FailuresLeaveNothingNewAtTheTarget) {
    struct Case {
        const char* path;
        HttpResult result;
        long status;
        const char* errorStart;
        const char* body;
    };
    const Case cases[] = {
        {"/status/404", HttpResult::Answered, 404, "", "no such file"},
        {"/cut", HttpResult::TransportFailure, 200, "receive: ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::ofstream(target_, std::ios::binary | std::ios::trunc) << "previous package";
        auto transfer = Download(c.path);
        RunToEnd(transfer);
        EXPECT_EQ(transfer->Result(), c.result) << transfer->Error();
        EXPECT_EQ(transfer->Status(), c.status);
        EXPECT_EQ(transfer->Error().rfind(c.errorStart, 0), 0u) << transfer->Error();
        EXPECT_EQ(transfer->Body(), c.body);
        EXPECT_EQ(TargetText(), "previous package");
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"Zentaro_1.0.7.apk"}) << "no temporary file is left";
    }
}

TEST_F(HttpDownloadTest, CancelStopsAndRemovesThePartialFile) {
    auto transfer = Download("/download?size=400000&chunk=10000&delay=20");
    bool doneCalled = false;
    transfer->OnDone([&](HttpTransfer&) { doneCalled = true; });
    transfer->OnProgress([&](HttpTransfer& t) {
        if (t.BytesReceived() > 0) t.Cancel();  // from inside a handler, as a screen closing would
    });
    RunToEnd(transfer);
    EXPECT_EQ(transfer->Result(), HttpResult::Cancelled);
    EXPECT_FALSE(doneCalled);
    EXPECT_EQ(client_->RunningCount(), 0u);
    EXPECT_TRUE(FolderNames().empty());
}

TEST_F(HttpDownloadTest, AnUnwritableTargetFailsBeforeSending) {
    HttpRequest request;
    request.url = Url("/download?size=10");
    request.downloadTo = folder_ / "missing-folder" / "file.apk";
    auto transfer = client_->Send(request);
    EXPECT_TRUE(transfer->IsDone());
    EXPECT_EQ(transfer->Result(), HttpResult::TransportFailure);
    EXPECT_EQ(transfer->Error().rfind("download: cannot create ", 0), 0u) << transfer->Error();
    EXPECT_NE(transfer->Error().find("No such file or directory"), std::string::npos);
}

}  // namespace
}  // namespace zt
