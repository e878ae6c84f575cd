/*
 * Builds widgets with the ui::Make functions under an App's persistent root and checks the
 * resulting nodes. One test looks at a button's parts and sends it a real tap with its shadow
 * present, the other at the positions PlaceRow gives to list rows.
 */
#include <gtest/gtest.h>

#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/ScrollRect.h"
#include "ui/Widgets.h"

namespace zt {
namespace {

TEST(WidgetBuilder, ButtonTakesTapsAndShadowSitsBeneathItsPanel) {
    App app;
    Node* root = &app.PersistentRoot();
    root->Stretch();
    Button* button = ui::MakeButton(root, "Go", "Go", {0, 0}, {400, 120}, ui::ButtonKind::Danger);
    ASSERT_NE(button->node()->Find("Label"), nullptr);
    EXPECT_EQ(button->node()->Find("Label")->GetComponent<Label>()->text, "Go");
    EXPECT_EQ(button->node()->GetComponent<Image>()->color, Theme::Colors::Danger);
    Image* shadow = ui::MakeDropShadow(button->node(), 60, 14);
    ASSERT_NE(shadow, nullptr);
    // The shadow is a sibling of the button, not a child, and needs the smaller index to lie
    // beneath it.
    EXPECT_LT(shadow->node()->SiblingIndex(), button->node()->SiblingIndex());
    EXPECT_FALSE(shadow->raycastTarget);  // a shadow never steals the button's taps

    int taps = 0;
    button->onClick.Connect([&] { ++taps; }).Release();
    app.Step(0.016f);
    // The middle of the 1080 by 1920 canvas, where the button lies.
    app.Events().TapAt({540, 960});
    app.Step(0.016f);
    EXPECT_EQ(taps, 1);
}

TEST(WidgetBuilder, ListRowsStackDownFromTheTopAndTheContentHoldsThemAll) {
    App app;
    Node* root = &app.PersistentRoot();
    root->Stretch();
    ScrollRect* list = ui::MakeScrollList(root, "List", {0, 0}, {800, 500});
    for (int i = 0; i < 4; ++i) {
        Node* row = ui::MakeNode(list->content, "Row" + std::to_string(i), {0, 0}, {700, 0});
        ui::PlaceRow(list, row, i, 4, 200, 20);
        // A row of 200 and a gap of 20 make a step of 220: the rows lie at 0, -220, -440 and -660.
        EXPECT_FLOAT_EQ(row->anchoredPosition.y, -220.f * i);
    }
    // Gaps lie only between rows, so 800 + 60 = 860, against a viewport of 500.
    EXPECT_FLOAT_EQ(list->content->sizeDelta.y, 4 * 200 + 3 * 20);
    // Taller than the viewport, so it scrolls: the list starts at its top.
    EXPECT_FLOAT_EQ(list->VerticalNormalizedPosition(), 1.f);
}

}  // namespace
}  // namespace zt
