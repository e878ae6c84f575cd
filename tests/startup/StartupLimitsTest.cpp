// Start-up against servers that misbehave on the transport: one that accepts and never answers, one that sends a
// 60 MiB answer. Both end as "no answer" within the REST client's limits, so the server popup offers the retry
// instead of an endless "Connecting".
#include <sys/resource.h>

#include "StartupHarness.h"
#include "platform/log/Log.h"
#include "support/FixtureServer.h"

namespace zt::test {
namespace {

struct StartupLimits : StartupTest {
    FixtureServer* fixture = nullptr;
    APIServices::Limits saved;

    void SetUp() override {
        StartupTest::SetUp();
        if (IsSkipped()) return;
        fixture = FixtureServer::Shared();
        ASSERT_TRUE(fixture->Running()) << fixture->StartError();
        saved = APIServices::Instance().limits;
    }
    void TearDown() override {
        APIServices::Instance().limits = saved;
        StartupTest::TearDown();
    }
    bool StopsAt(const std::string& what) {
        std::string last;
        Connection c;
        if (auto* manager = Manager()) c = manager->onStopped.Connect([&](const std::string& s) { last = s; });
        return Pump([&] { return last == what; });
    }
    static long PeakKilobytes() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }
};

TEST_F(StartupLimits, AServerThatNeverAnswersEndsAtTheServerPopup) {
    // The real limit is 30 s; the test's is short so it does not idle (the server never answers either way).
    APIServices::Instance().limits.total = std::chrono::milliseconds(500);
    UseServer(fixture->Url("/stall/"));
    ASSERT_TRUE(app.Scenes().LoadSceneImmediately(static_cast<int>(Scenes::Initialization)));
    ASSERT_TRUE(StopsAt("NoServer"));
    EXPECT_TRUE(Visible("NoServerPopup"));
    EXPECT_FALSE(Manager()->isServerLive);
}

TEST_F(StartupLimits, AHugeAnswerEndsAtTheServerPopupWithoutFillingMemory) {
    std::vector<std::string> lines;
    Log::SetSink([&lines](LogLevel, const std::string& line) { lines.push_back(line); });
    long before = PeakKilobytes();
    UseServer(fixture->Url("/huge/"));
    ASSERT_TRUE(app.Scenes().LoadSceneImmediately(static_cast<int>(Scenes::Initialization)));
    bool stopped = StopsAt("NoServer");
    Log::SetSink(nullptr);
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(Visible("NoServerPopup"));
    // The answer is cut at 4 MiB of the 60 MiB sent.
    bool cut = false;
    for (const auto& line : lines) cut = cut || line.find("the answer is larger than 4194304 bytes") != line.npos;
    EXPECT_TRUE(cut);
#if !defined(__SANITIZE_ADDRESS__)
    // And the process grows by a few MiB at most (a sanitizer's own bookkeeping would blur this figure).
    EXPECT_LT(PeakKilobytes() - before, 40 * 1024) << "peak grew from " << before << " KiB";
#endif
}

}  // namespace
}  // namespace zt::test
