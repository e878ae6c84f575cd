// The Rummy table drawn headless at the moments worth seeing: the declaration prompt, a refused declaration's
// round end and the win of a player whose opponent left. Each frame is checked to show something (many colours,
// none covering nearly all). With ZT_TABLE_SHOTS_DIR set the PNGs are kept there for a person to look over;
// otherwise they go to a temporary folder that is removed.
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include "FrameShots.h"
#include "TableHarness.h"
#include "platform/engine/Button.h"
#include "platform/render/SdlPlatform.h"
#include "ui/AlertSlider.h"

namespace Rummy::Testing {
namespace {

namespace fs = std::filesystem;

struct TableShots : TableTest {
    zt::test::FrameShots frames;

    void SetUp() override {
        TableTest::SetUp();
        frames.Open(app, "ZT_TABLE_SHOTS_DIR", "/tmp/zt-rummy-shots-XXXXXX");
    }
    void TearDown() override {
        frames.Close();
        TableTest::TearDown();
    }

    void Shot(const std::string& name) { frames.Save(app, "rummy-" + name + ".png"); }

    // The server ends the game; the frame is drawn once the round end says why and shows the prize.
    void EndAndShoot(const char* winner, const char* reason, const char* finishCard, const std::string& name) {
        zt::GameEndedData ended;
        ended.playerId = winner;
        ended.reason = reason;
        ended.prize = "18";
        if (finishCard != nullptr) ended.cardCode = finishCard;
        auto* screen = RoundEndScreen::Instance();
        screen->returnToMainMenu = false;
        gm->server().GameEndged(ended);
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
    gm->server().StartTurn("me");
    app.Events().TapAt(TableLayout::kStock);
    Settle();
    auto* hint = app.Scenes().Root()->FindDeep("DeclarationHint")->GetComponent<zt::Label>();
    EXPECT_EQ(hint->text, "Drop K\u2663 here to win");
    Shot("declaration-hint");
}

TEST_F(TableShots, LeavingAsksAndShowsTheStartScreen) {
    Deal();
    gm->server().StartTurn("me");
    gm->OnLeaveGame();
    app.RunFor(0.6);
    Shot("leave-popup");
    app.Events().Tap(app.Scenes().Root()->FindDeep("DecisionPopup")->Find("Panel/Close"));
    app.RunFor(0.6);
    Shot("start-screen");
}

TEST_F(TableShots, TheOpponentLeftAndThePlayerWins) {
    Deal();
    gm->server().StartTurn("them");
    Settle();
    EndAndShoot("me", "player_left", nullptr, "opponent-left-win");
    EXPECT_EQ(RoundEndScreen::Instance()->winnerText(), "Me Won");
}

TEST_F(TableShots, TheServerCallsTheMatchOff) {
    auto* director = GameDirector::Instance();
    director->loadingScreen->SetActive(true);
    director->loadingLabel->text = "Connecting Players\nPlease Wait : 21";
    director->OnMatchCalledOff(zt::TextMap{{"players", "2"}, {"reason", "player_absent"}});
    app.RunFor(0.6);
    EXPECT_TRUE(director->CalledOff());
    Shot("called-off");
}

}  // namespace
}  // namespace Rummy::Testing
