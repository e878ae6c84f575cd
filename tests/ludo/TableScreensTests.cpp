// The Ludo table's sheets and notices as a player meets them, driven by taps and drawn to PNG frames (kept in
// $ZT_LUDO_FRAMES_DIR when set): the quit sheet, the called-off notice, the server's verdict.
#include <gtest/gtest.h>

#include <algorithm>

#include "TableFixture.h"
#include "ludo/LudoTableReport.h"
#include "ludo/QuitConfirmation.h"
#include "ludo/TableLayout.h"
#include "ludo/rules/BoardGeometry.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Label.h"
#include "support/FrameShots.h"
#include "table/CalledOffNotice.h"
#include "ui/AlertSlider.h"

namespace zt::ludo::test {
namespace {

// Names each player by the plain id, so the text does not depend on seat profiles; without
// standings it is empty.
std::string VerdictLines(const TableFixture& t) {
    return LudoTable::VerdictText(t.table->Rules()->Verdict(), GameMode::Classic,
                                  [](const std::string& id) { return id; });
}

// Adds frame pictures to the fixture. The destructor closes them, so this also happens when an
// ASSERT leaves the test early, and the app, a base member, still exists at that moment.
struct ScreenTable : TableFixture {
    ScreenTable(GameMode mode, int players, std::vector<std::uint32_t> script = {5})
        : TableFixture(mode, players, script) {
        shots.Open(app, "ZT_LUDO_FRAMES_DIR", "/tmp/zt-ludo-frames-XXXXXX", 540, 960);
    }
    ~ScreenTable() { shots.Close(); }
    zt::test::FrameShots shots;
};

TEST(LudoTableScreens, QuitSheetSlidesUpNoClosesItYesLeavesForTheMainMenu) {
    ScreenTable t(GameMode::Classic, 2);
    t.Start("me");
    int quits = 0;
    // Counted to tell the two answers apart: No must leave it at 0, Yes must raise it exactly
    // once.
    Connection quit = t.table->onQuit.Connect([&quits] { ++quits; });

    t.app.onBackKey.Emit();
    t.app.RunFor(0.3);
    QuitConfirmation* sheet = t.table->QuitSheet();
    ASSERT_TRUE(sheet->Showing());
    EXPECT_TRUE(t.app.Events().IsReachable(sheet->NoButton()->node()));
    t.shots.Save(t.app, "quit_sheet.png");

    t.app.Events().Tap(sheet->NoButton()->node());
    t.app.RunFor(0.3);
    EXPECT_FALSE(sheet->Showing());
    // The node must be off as well, not only the state: an active sheet could still catch the taps
    // meant for the dice.
    EXPECT_FALSE(sheet->node()->ActiveSelf());
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(t.app.Events().IsReachable(t.table->SeatView(0)->DiceNode())) << "the table takes taps again";

    t.app.onBackKey.Emit();
    t.app.RunFor(0.3);
    ASSERT_TRUE(sheet->Showing());
    t.app.Events().Tap(sheet->YesButton()->node());
    t.app.RunFor(0.1);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(t.app.Scenes().ActiveName(), "MainMenu");
}

TEST(LudoTableScreens, ACalledOffMatchShowsTheNoticeIgnoresTheGameAndGoesBackToTheMainMenu) {
    struct Case {
        int players;
        const char* text;
    };
    for (const Case c : {Case{2, "Your opponent did not join. Your entry fee has been refunded."},
                         Case{4, "Some players did not join. Your entry fee has been refunded."}}) {
        SCOPED_TRACE(c.players);
        ScreenTable t(GameMode::Classic, c.players);
        // Start is not called: the table still waits under its loading cover, so the notice has to
        // remove the cover itself.
        t.table->RevealBoard();
        t.table->PlaceTokens();
        t.table->SetLoadingText("Connecting Players\nPlease Wait : 41");
        ASSERT_TRUE(t.table->LoadingLabel()->node()->ActiveInHierarchy());
        int quits = 0;
        Connection quit = t.table->onQuit.Connect([&quits] { ++quits; });
        t.app.RunFor(0.5);

        t.table->ShowCalledOff(c.players);
        t.app.RunFor(0.5);
        EXPECT_EQ(CalledOffText(c.players), c.text);
        Node* notice = t.app.Scenes().Root()->FindDeep("CalledOffNotice");
        ASSERT_TRUE(notice);
        AlertSlider* alert = notice->GetComponent<AlertSlider>();
        ASSERT_TRUE(alert && alert->primaryButton);
        EXPECT_TRUE(t.app.Events().IsReachable(alert->primaryButton->node()));
        EXPECT_EQ(alert->primaryButtonLabel->text, "Main Menu");
        EXPECT_EQ(quits, 1) << "the table leaves the game server";
        EXPECT_FALSE(t.table->LoadingLabel()->node()->ActiveInHierarchy()) << "the notice stands alone";
        t.shots.Save(t.app, "called_off_" + std::to_string(c.players) + ".png");

        // Nothing of the match is played or shown afterwards.
        EXPECT_FALSE(t.table->StartMatch("me"));
        // Messages that arrive late: a roll, a turn and a verdict go straight to the rules, and
        // Pump would pass on whatever they had accepted.
        t.table->Rules()->OnRelayedDiceClicked("p1", "6");
        t.table->Rules()->OnNextTurn("me");
        t.table->Rules()->OnGameFinished(ServerVerdict::Read("p1", "won", "p1,me", "", ""));
        t.table->Pump();
        // Long enough for a real ending: in the verdict test below, the report is there 1 + 5
        // seconds after the verdict.
        t.app.RunFor(6.0);
        EXPECT_FALSE(t.table->Rules()->TurnSeat());
        EXPECT_EQ(t.app.Scenes().ActiveName(), "GameScene") << "no game-over screen for a match never played";
        // The message is built only when the check fails, so front() is never called on an empty
        // vector.
        EXPECT_TRUE(t.sent.empty()) << t.sent.front().event;

        t.app.Events().Tap(alert->primaryButton->node());
        t.app.RunFor(0.5);
        EXPECT_EQ(t.app.Scenes().ActiveName(), "MainMenu");
        // The report is held outside the scene, so it can still be read after the table has gone.
        ASSERT_TRUE(LudoTableReport::Last());
        EXPECT_TRUE(LudoTableReport::Last()->calledOff);
    }
}

TEST(LudoTableScreens, TheServersVerdictIsShownWithItsPointsAndATie) {
    ScreenTable t(GameMode::Timer, 2);
    t.table->SetSeatProfile(0, "Asha", nullptr, std::nullopt);
    t.table->SetSeatProfile(1, "Ravi", nullptr, std::nullopt);
    t.Start("me");
    // The points follow the order of the id list; the boards carry their own ids. Steps counted
    // from tile 1 give me 19+19+19+6 = 63 and p1 9+19+19+16 = 63, a tie. p1 is shown first because
    // the list names it first, although it sits on seat 1.
    t.table->Rules()->OnGameFinished(
        ServerVerdict::Read("p1", "time_runout", "p1,me", "63,63", "me:20,20,20,7;p1:10,20,20,17"));
    t.table->Pump();
    t.app.RunFor(1.0);
    ASSERT_TRUE(t.table->VerdictLabel()->node()->ActiveInHierarchy());
    EXPECT_EQ(t.table->VerdictLabel()->text,
              "1. Ravi  63\n2. Asha  63\nA tie on points: the earlier player in the match order wins.");
    for (int seat = 0; seat < 2; ++seat) EXPECT_EQ(t.table->Rules()->Seat(seat).points, 63) << "the server's board";
    t.shots.Save(t.app, "verdict_tie.png");
    t.app.RunFor(5.0);
    ASSERT_TRUE(LudoTableReport::Last());
    const LudoTableReport& report = *LudoTableReport::Last();
    EXPECT_TRUE(report.tie);
    ASSERT_EQ(report.standings.size(), 2u);
    EXPECT_EQ(report.standings[0].id, "p1");
    EXPECT_EQ(report.standings[0].points, 63);
}

TEST(LudoTableScreens, AnOlderServersBareVerdictShowsNoStandings) {
    ScreenTable t(GameMode::Classic, 2);
    t.Start("me");
    // Only the winner and the reason are filled in. The order, points and boards are empty, so
    // there are no rows to show and the label stays hidden.
    t.table->Rules()->OnGameFinished(ServerVerdict::Read("p1", "won", "", "", ""));
    t.table->Pump();
    t.app.RunFor(1.0);
    EXPECT_FALSE(t.table->VerdictLabel()->node()->ActiveInHierarchy());
    EXPECT_EQ(VerdictLines(t), "");
}

struct Box {
    float left, bottom, right, top;
};

// The token's picture as drawn now, in the board's space: the node's layout scale times the picture's pulse.
Box DrawnBox(Node* token) {
    // The pulse scales only this child, so the node's position stays the centre. A token without
    // the child counts at its layout scale: two on one tile have 0.75, which gives a half side of
    // 0.375 token sizes.
    const Node* picture = token->Find("Picture");
    const float scale = token->localScale.x * (picture ? picture->localScale.x : 1.0f);
    const float half = TableLayout::kTokenSize * scale / 2.0f;
    const Vec2 c = token->anchoredPosition;
    return {c.x - half, c.y - half, c.x + half, c.y + half};
}

// The share of `token`'s picture that no token drawn after it covers (boxes, so a fair upper bound of the cover).
float VisibleShare(Node* token) {
    const Box own = DrawnBox(token);
    // Sample the box on a grid: simple and exact enough for two or three overlapping boxes.
    int shown = 0;
    int total = 0;
    // The samples sit in the middle of 20 by 20 cells, from 2.5% to 97.5% of each side. total is
    // therefore 400 and the division below is always defined.
    for (int ix = 0; ix < 20; ++ix) {
        for (int iy = 0; iy < 20; ++iy) {
            const float x = own.left + (own.right - own.left) * (ix + 0.5f) / 20.0f;
            const float y = own.bottom + (own.top - own.bottom) * (iy + 0.5f) / 20.0f;
            bool covered = false;
            for (const auto& sibling : token->Parent()->Children()) {
                Node* other = sibling.get();
                // Siblings are drawn in index order, so one with a lower index lies underneath and
                // cannot cover this token.
                if (other == token || other->SiblingIndex() < token->SiblingIndex()) continue;
                const Box b = DrawnBox(other);
                covered = covered || (x >= b.left && x <= b.right && y >= b.bottom && y <= b.top);
            }
            shown += covered ? 0 : 1;
            ++total;
        }
    }
    return static_cast<float>(shown) / static_cast<float>(total);
}

TEST(LudoTableScreens, AMovableTokenOnASharedSafeSquareNeverHidesTheOpponentsToken) {
    ScreenTable t(GameMode::Classic, 2);
    // The opponent's start square, a safe square on the local player's path too.
    const int opponentStart = BoardGeometry::TileId(t.table->Rules()->Seat(1).section, 1);
    // The two paths number the same square differently, as the capture test has tile 4 on one and
    // 30 on the other, so the square is found by its tile id. Index 0 is the base and the search
    // starts at 1, so 0 means not found.
    int shared = 0;
    for (int i = 1; i <= kLastRingTile; ++i) {
        if (BoardGeometry::TileId(t.table->Rules()->Seat(0).section, i) == opponentStart) shared = i;
    }
    ASSERT_GT(shared, 0);
    ASSERT_EQ(BoardGeometry::TypeOf(opponentStart), TileType::Safe);
    t.Place(1, {1, 0, 0, 0});
    t.Place(0, {shared, 0, 0, 0});
    t.Start("me");
    t.app.Events().Tap(t.table->SeatView(0)->DiceNode());  // a 6: the token on the square and the base ones
    t.app.RunFor(1.0);
    ASSERT_TRUE(t.table->Board()->TokenSelectable(0, 0));
    // Keeps the worst of 14 frames 0.05 s apart, 0.7 s in all, because the cover changes with the
    // pulse and a single frame could miss its peak.
    float least = 1.0f;
    for (int frame = 0; frame < 14; ++frame) {  // over a whole pulse
        t.app.RunFor(0.05);
        least = std::min(least, VisibleShare(t.Token(1, 0)));
    }
    EXPECT_GE(least, 0.5f) << "the opponent's token must stay visible beside the pulsing one";
    EXPECT_GE(VisibleShare(t.Token(0, 0)), 0.5f);
    t.shots.Save(t.app, "shared_safe_square.png");
}

}  // namespace
}  // namespace zt::ludo::test
