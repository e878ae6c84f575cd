// Start-up against servers that misbehave on the transport: one that accepts and never answers, one that sends a
// 60 MiB answer. Both end as "no answer" within the REST client's limits, so the server popup offers the retry
// instead of an endless "Connecting".
#include <sys/resource.h>

#include <optional>

#include "StartupHarness.h"
#include "platform/log/Log.h"
#include "support/FixtureServer.h"
#include "support/LogCapture.h"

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
    std::optional<test::LogCapture> log(std::in_place);
    long before = PeakKilobytes();
    UseServer(fixture->Url("/huge/"));
    ASSERT_TRUE(app.Scenes().LoadSceneImmediately(static_cast<int>(Scenes::Initialization)));
    bool stopped = StopsAt("NoServer");
    const bool cut = log->Contains("the answer is larger than 4194304 bytes");
    log.reset();
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(Visible("NoServerPopup"));
    EXPECT_TRUE(cut) << "the answer is cut at 4 MiB of the 60 MiB sent";
#if !defined(__SANITIZE_ADDRESS__)
    // And the process grows by a few MiB at most (a sanitizer's own bookkeeping would blur this figure).
    EXPECT_LT(PeakKilobytes() - before, 40 * 1024) << "peak grew from " << before << " KiB";
#endif
}

}  // namespace
}  // namespace zt::test
