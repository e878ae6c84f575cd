// The Ludo table's connection overlay: "Reconnecting…" over the board after two seconds of a down line, gone when
// the session is recovered; a lost connection says so, shows the match's result and leads back to the main menu.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "core/APIServices.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Label.h"
#include "table/ConnectionOverlay.h"

namespace zt::ludo::test {
namespace {

struct ConnectionFixture : TableFixture {
    ConnectionFixture() : TableFixture(GameMode::Classic, 2, {0}) {
        // No server answers here: the result lookup fails quickly and the table says so.
        APIServices::Instance().Initialize("http://127.0.0.1:1", "token", "http://127.0.0.1:1");
        overlay = table->ConnectionView();
        overlay->SetClock([this] { return now; });
        quits = table->onQuit.Connect([this] { ++quitCount; });
        Start();
    }
    [[nodiscard]] std::string Text(Node* panel, const char* name) const {
        Label* label = panel->FindDeep(name) ? panel->FindDeep(name)->GetComponent<Label>() : nullptr;
        return label ? label->text : std::string();
    }

    ConnectionOverlay* overlay = nullptr;
    double now = 100;
    int quitCount = 0;
    Connection quits;
};

TEST(LudoTableConnection, ReconnectingShowsAfterTwoSecondsOfADownLineAndGoesWhenTheSessionIsRecovered) {
    ConnectionFixture t;
    ASSERT_TRUE(t.overlay);
    t.table->OnLineDown();
    EXPECT_TRUE(t.table->Rules()->LineDown());
    t.now += 1.5;
    t.app.RunFor(0.2);
    EXPECT_FALSE(t.overlay->ReconnectingPanel()->ActiveInHierarchy()) << "a short blip shows nothing";
    t.now += 0.6;
    t.app.RunFor(0.2);
    ASSERT_TRUE(t.overlay->ReconnectingPanel()->ActiveInHierarchy());
    EXPECT_EQ(t.Text(t.overlay->ReconnectingPanel(), "Text"), "Reconnecting…");
    // It lies over the board: a tap on the local dice reaches the overlay, not the dice.
    Node* dice = t.table->SeatView(0)->DiceNode();
    EXPECT_NE(t.app.Events().Tap(dice), dice);

    t.table->OnLineUp(true);
    t.app.RunFor(0.2);
    EXPECT_FALSE(t.overlay->ReconnectingPanel()->ActiveInHierarchy());
    EXPECT_FALSE(t.table->Rules()->LineDown());
    EXPECT_EQ(t.overlay->State(), ConnectionOverlay::LineState::Up);
    EXPECT_EQ(t.quitCount, 0);
    EXPECT_EQ(t.table->MakeReport().outages.size(), 1u) << "the outage and its catch-up are recorded";
}

TEST(LudoTableConnection, ALineDownPastTheRecoveryWindowIsLostWithTheResultAndTheWayBackToTheMainMenu) {
    ConnectionFixture t;
    t.table->OnLineDown();
    t.now += ConnectionOverlay::kGiveUpAfterSeconds + 1;
    t.app.RunFor(0.2);
    ASSERT_EQ(t.overlay->State(), ConnectionOverlay::LineState::Lost);
    EXPECT_FALSE(t.overlay->ReconnectingPanel()->ActiveInHierarchy());
    ASSERT_TRUE(t.overlay->LostPanel()->ActiveInHierarchy());
    EXPECT_EQ(t.Text(t.overlay->LostPanel(), "Message"), "The connection to the game was lost.");
    EXPECT_EQ(t.quitCount, 1) << "the table leaves the game server";
    ASSERT_TRUE(t.app.RunUntil([&] { return t.overlay->ResultLoaded(); }, 60.0));
    EXPECT_EQ(t.overlay->ResultLabel()->text, "The result of this match could not be loaded.");

    t.app.Events().Tap(t.overlay->MainMenuButton());
    t.app.RunFor(0.2);
    EXPECT_EQ(t.app.Scenes().ActiveName(), "MainMenu");
}

TEST(LudoTableConnection, ALineBackWithoutItsSessionAfterTheStartIsALostConnection) {
    ConnectionFixture t;
    t.table->OnLineDown();
    t.table->OnLineUp(false);
    EXPECT_EQ(t.overlay->State(), ConnectionOverlay::LineState::Lost);
    EXPECT_TRUE(t.overlay->LostPanel()->ActiveInHierarchy()) << "shown at once: nothing of the game comes back";
}

}  // namespace
}  // namespace zt::ludo::test
