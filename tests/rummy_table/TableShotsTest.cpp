// The Rummy table drawn headless at the moments worth seeing: the declaration prompt, a refused declaration's
// round end and the win of a player whose opponent left. Each frame is checked to show something (many colours,
// none covering nearly all). With ZT_TABLE_SHOTS_DIR set the PNGs are kept there for a person to look over;
// otherwise they go to a temporary folder that is removed.
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include "TableHarness.h"
#include "platform/engine/Button.h"
#include "platform/render/SdlPlatform.h"
#include "ui/AlertSlider.h"

namespace Rummy::Testing {
namespace {

namespace fs = std::filesystem;

struct TableShots : TableTest {
    std::unique_ptr<zt::SdlPlatform> platform;
    fs::path folder;
    bool keep = false;

    void SetUp() override {
        TableTest::SetUp();
        if (const char* dir = std::getenv("ZT_TABLE_SHOTS_DIR"); dir != nullptr && *dir != '\0') {
            folder = dir;
            keep = true;
        } else {
            char pattern[] = "/tmp/zt-rummy-shots-XXXXXX";
            folder = mkdtemp(pattern);
        }
        fs::create_directories(folder);
        zt::SdlPlatformOptions options;
        options.headless = true;
        options.offscreenTarget = true;
        std::string error;
        platform = zt::SdlPlatform::Create(app, options, &error);
        ASSERT_TRUE(platform) << error;
    }
    void TearDown() override {
        platform.reset();
        std::error_code ec;
        if (!keep && !folder.empty()) fs::remove_all(folder, ec);
        TableTest::TearDown();
    }

    void Shot(const std::string& name) {
        const fs::path path = folder / ("rummy-" + name + ".png");
        ASSERT_TRUE(platform->SaveFrame(app, path)) << path;
        std::vector<uint32_t> pixels;
        ASSERT_TRUE(platform->CaptureFrame(app, pixels));
        ASSERT_FALSE(pixels.empty());
        std::unordered_map<uint32_t, size_t> counts;
        size_t most = 0;
        for (uint32_t p : pixels) most = std::max(most, ++counts[p & 0xFFFFFF]);
        EXPECT_GE(counts.size(), 16U) << name << ": nearly a single colour";
        EXPECT_LT(static_cast<double>(most) / static_cast<double>(pixels.size()), 0.995) << name << ": blank";
    }

    // The server ends the game; the frame is drawn once the round end says why and shows the prize.
    void EndAndShoot(const char* winner, const char* reason, const char* finishCard, const std::string& name) {
        zt::GameEndedData ended;
        ended.playerId = winner;
        ended.reason = reason;
        ended.prize = "18";
        if (finishCard != nullptr) ended.cardCode = finishCard;
        auto* screen = RoundEndScreen::Instance();
        screen->returnToMainMenu = false;
        gm->GameEndged(ended);
        ASSERT_TRUE(app.RunUntil([&] { return !screen->detailText().empty(); }, 60));
        app.RunFor(2.0);
        Shot(name);
    }
};

TEST_F(TableShots, DeclarationPromptAndARefusedDeclaration) {
    Deal();
    DrawThenDropOnFinish("6D", "KD");
    auto* alert = app.PersistentRoot().GetComponentInChildren<zt::AlertSlider>();
    ASSERT_NE(alert, nullptr);
    app.RunFor(0.6);
    Shot("declaration-prompt");
    app.Events().Tap(alert->primaryButton->node());
    Settle();
    ASSERT_EQ(TakeSent().back(), "end_turn");
    EndAndShoot("them", "invalid_declaration", "KD", "declaration-refused");
    EXPECT_EQ(RoundEndScreen::Instance()->detailText(), "Declaration refused  ·  Prize ₹18");
}

TEST_F(TableShots, ACompleteHandHintsItsDeclaration) {
    Deal(kComplete, kBesideComplete, "5C");
    Fetched("KC");
    gm->StartTurn("me");
    app.Events().TapAt(TableLayout::kStock);
    Settle();
    auto* hint = app.Scenes().Root()->FindDeep("DeclarationHint")->GetComponent<zt::Label>();
    EXPECT_EQ(hint->text, "Drop K\u2663 here to win");
    Shot("declaration-hint");
}

TEST_F(TableShots, LeavingAsksAndShowsTheStartScreen) {
    Deal();
    gm->StartTurn("me");
    gm->OnLeaveGame();
    app.RunFor(0.6);
    Shot("leave-popup");
    app.Events().Tap(app.Scenes().Root()->FindDeep("DecisionPopup")->Find("Panel/Close"));
    app.RunFor(0.6);
    Shot("start-screen");
}

TEST_F(TableShots, TheOpponentLeftAndThePlayerWins) {
    Deal();
    gm->StartTurn("them");
    Settle();
    EndAndShoot("me", "player_left", nullptr, "opponent-left-win");
    EXPECT_EQ(RoundEndScreen::Instance()->winnerText(), "Me Won");
}

}  // namespace
}  // namespace Rummy::Testing
