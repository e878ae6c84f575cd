// The notice of a match called off before it started: its wording by the number of seats, and an alert whose only
// way on is "Main Menu", on the portrait Ludo canvas and the landscape Rummy one, that leaves the table cleanly.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "table/CalledOffNotice.h"
#include "ui/AlertSlider.h"

namespace zt {
namespace {

TEST(CalledOffNotice, TheTextNamesTheOneOpponentOfATwoSeatMatchAndSomePlayersOtherwise) {
    const std::string one = "Your opponent did not join. Your entry fee has been refunded.";
    // The wording depends on the seat count alone: two seats leave exactly one possible absentee,
    // while with three or more the text does not say how many stayed away.
    const std::string some = "Some players did not join. Your entry fee has been refunded.";
    EXPECT_EQ(CalledOffText(2), one);
    for (int seats : {3, 4, 6}) EXPECT_EQ(CalledOffText(seats), some) << seats << " seats";
}

// A scene whose content and canvas size are passed in, so one class serves both the empty menu and
// the table under test.
class BuiltScene : public Scene {
  public:
    BuiltScene(Vec2 canvas, std::function<void(Node&)> build) : canvas_(canvas), build_(std::move(build)) {}
    void Build(Node& root) override { build_(root); }
    [[nodiscard]] Vec2 CanvasSize() const override { return canvas_; }

  private:
    Vec2 canvas_;
    std::function<void(Node&)> build_;
};

// The parameter is the canvas size of the table scene; the menu stays portrait in both runs.
class CalledOffNoticeOnATable : public ::testing::TestWithParam<Vec2> {};

TEST_P(CalledOffNoticeOnATable, OnlyMainMenuLeavesAndTheTableGoesWithTheAlert) {
    App app;
    int toMainMenu = 0;
    Node* table = nullptr;
    app.Scenes().Register(1, "MainMenu", [] { return std::make_unique<BuiltScene>(Vec2{1080, 1920}, [](Node&) {}); });
    // The canvas size is copied into the factory, while the counter and the table pointer are
    // references to the test's locals, filled in when the scene is built and when the button acts.
    app.Scenes().Register(2, "Table", [&, canvas = GetParam()] {
        return std::make_unique<BuiltScene>(canvas, [&](Node& root) {
            table = root.CreateChild("Board");
            table->Stretch();
            table->CreateChild("Seat")->Stretch();
            ShowCalledOffNotice(*table, 4, [&] {
                ++toMainMenu;
                app.Scenes().LoadScene("MainMenu");
            });
        });
    });
    app.Scenes().LoadSceneImmediately(2);
    app.RunFor(0.3);

    ASSERT_TRUE(table);
    Node* notice = table->FindDeep("CalledOffNotice");
    ASSERT_TRUE(notice);
    // The notice is created after the seat, so as the last child it is drawn on top.
    EXPECT_EQ(table->Children().back().get(), notice) << "the notice lies over the rest of the table";
    auto* alert = notice->GetComponent<AlertSlider>();
    ASSERT_TRUE(alert && alert->Showing());
    EXPECT_EQ(alert->label->text, CalledOffText(4));
    EXPECT_EQ(alert->primaryButtonLabel->text, "Main Menu");
    EXPECT_FALSE(alert->secondaryButton->node()->ActiveInHierarchy()) << "one button only";

    const Vec2 canvas = GetParam();
    // y grows upwards from the bottom edge, so this is 100 units under the top: y = 1820 on the
    // portrait canvas and 980 on the landscape one.
    app.Events().TapAt({canvas.x / 2, canvas.y - 100});  // above the sheet, on the dimmed table
    app.RunFor(0.5);
    EXPECT_TRUE(alert->Showing()) << "a tap beside the sheet does not close it";
    EXPECT_EQ(toMainMenu, 0);

    Node* button = alert->primaryButton->node();
    // Getting the button's own node back shows that nothing lying over it took the tap.
    EXPECT_EQ(app.Events().Tap(button), button);
    app.Events().Tap(button);  // a second tap while it hides does nothing more
    app.RunFor(0.5);
    // Two taps must count once; a 2 here would mean the action ran again, and with it a second
    // scene load.
    EXPECT_EQ(toMainMenu, 1);
    EXPECT_EQ(app.Scenes().ActiveName(), "MainMenu");
}

INSTANTIATE_TEST_SUITE_P(PortraitAndLandscape, CalledOffNoticeOnATable,
                         ::testing::Values(Vec2{1080, 1920}, Vec2{1920, 1080}));

}  // namespace
}  // namespace zt
