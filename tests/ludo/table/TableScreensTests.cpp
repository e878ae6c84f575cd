// The Ludo table's sheets and notices as a player meets them, driven by taps and drawn to PNG frames (kept in
// $ZT_LUDO_FRAMES_DIR when set): the quit sheet.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "ludo/QuitConfirmation.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "support/FrameShots.h"

namespace zt::ludo::test {
namespace {

struct ScreenTable : TableFixture {
    ScreenTable(GameMode mode, int players) : TableFixture(mode, players, {1}) {
        shots.Open(app, "ZT_LUDO_FRAMES_DIR", "/tmp/zt-ludo-frames-XXXXXX", 540, 960);
    }
    // The destructor body runs before the member and the base fixture are destroyed, so the app is
    // still there while the shots close.
    ~ScreenTable() { shots.Close(); }
    zt::test::FrameShots shots;
};

TEST(LudoTableScreens, QuitSheetSlidesUpNoClosesItYesLeavesForTheMainMenu) {
    ScreenTable t(GameMode::Classic, 2);
    t.Start("me");
    int quits = 0;
    Connection quit = t.table->onQuit.Connect([&quits] { ++quits; });

    t.app.onBackKey.Emit();
    // Gives the slide time to play before the button is tested for reachability.
    t.app.RunFor(0.3);
    QuitConfirmation* sheet = t.table->QuitSheet();
    // Fatal, because the lines below tap this sheet's buttons.
    ASSERT_TRUE(sheet->Showing());
    EXPECT_TRUE(t.app.Events().IsReachable(sheet->NoButton()->node()));
    t.shots.Save(t.app, "quit_sheet.png");

    t.app.Events().Tap(sheet->NoButton()->node());
    t.app.RunFor(0.3);
    EXPECT_FALSE(sheet->Showing());
    // Closing must also deactivate the node; a sheet merely moved out of view would fail here.
    EXPECT_FALSE(sheet->node()->ActiveSelf());
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(t.app.Events().IsReachable(t.table->SeatView(0)->DiceNode())) << "the table takes taps again";

    // The sheet pointer from the first opening is used again, so the second back press has to
    // bring up the same object.
    t.app.onBackKey.Emit();
    t.app.RunFor(0.3);
    ASSERT_TRUE(sheet->Showing());
    t.app.Events().Tap(sheet->YesButton()->node());
    t.app.RunFor(0.1);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(t.app.Scenes().ActiveName(), "MainMenu");
}

}  // namespace
}  // namespace zt::ludo::test
