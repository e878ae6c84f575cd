// Card handling in the hand: the placeholder slot while dragging, drops back into the row, the sort button, and
// the sound lock.
#include "TableHarness.h"
#include "platform/engine/Button.h"
#include "rummy/PopupMessage.h"
#include "rummy/SoundManager.h"
#include "rummy/TableView.h"

namespace Rummy::Testing {
namespace {

struct SlotCase {
    float cardX;
    std::size_t slot;
};

TEST(PlaceholderSlot, FirstCardToTheRightSkippingMeldsAfterTheFirst) {
    // Four loose cards, then two melds (melded cards marked).
    const std::vector<float> xs{-600, -450, -300, -150, 190, 340, 490, 830, 980, 1130};
    const std::vector<bool> melded{false, false, false, false, true, true, true, true, true, true};
    for (const SlotCase& c : std::vector<SlotCase>{{-700, 0},
                                                   {-500, 1},
                                                   {-200, 3},
                                                   {0, 4},     // before the first meld
                                                   {200, 10},  // right of the first melded card: after all
                                                   {900, 10},  // between two melds: still after all
                                                   {2000, 10}}) {
        EXPECT_EQ(TableView::PlaceholderSlot(xs, melded, c.cardX), c.slot) << "x " << c.cardX;
    }
    EXPECT_EQ(TableView::PlaceholderSlot({}, {}, 0), 0U);
}

TEST_F(TableTest, DraggingReordersTheRowAndMeldsStayOnTheRight) {
    Deal();
    ASSERT_EQ(HandText(), "AS 2S 8D 9H JC QH KD 3C 4C 5C 7D 7H 7S");
    // Between two loose cards.
    const float between = (View("2S")->node()->WorldPosition().x + View("8D")->node()->WorldPosition().x) / 2 + 30;
    DragCard("KD", {between, TableLayout::kPlayerHand.y + 120});
    Settle();
    EXPECT_EQ(HandText(), "AS 2S KD 8D 9H JC QH 3C 4C 5C 7D 7H 7S");
    // Anywhere right of the first melded card: after the loose cards, before the melds.
    DragCard("AS", {View("7H")->node()->WorldPosition().x, TableLayout::kPlayerHand.y});
    Settle();
    EXPECT_EQ(HandText(), "2S KD 8D 9H JC QH AS 3C 4C 5C 7D 7H 7S");
    EXPECT_TRUE(TakeSent().empty());  // rearranging sends nothing

    // The application going to the background ends a drag as a release over nothing would.
    const zt::Vec2 from = TouchPoint("QH");
    app.Events().PointerDown(from);
    for (int i = 1; i <= 6; ++i) {
        app.Step(1.0 / 60);
        app.Events().PointerMove(from + zt::Vec2{0, 60.0F * i});
    }
    EXPECT_TRUE(View("QH")->isOnDrag());
    EXPECT_EQ(table().playerHand.Count(), 12U);  // out of the row while dragged
    app.onPause.Emit(true);
    app.Events().PointerUp(from);
    Settle();
    EXPECT_FALSE(View("QH")->isOnDrag());
    EXPECT_EQ(HandText(), "2S KD 8D 9H JC QH AS 3C 4C 5C 7D 7H 7S");

    // The sort button switches to colours and back.
    auto* sort = app.Scenes().Root()->FindDeep("SortingBtn");
    auto* label = sort->Find("Label")->GetComponent<zt::Label>();
    EXPECT_EQ(label->text, "7777");
    app.Events().Tap(sort);
    app.RunFor(0.5);
    EXPECT_EQ(label->text, "A234");
    EXPECT_EQ(HandText(), "JC 8D KD 9H QH AS 2S 3C 4C 5C 7D 7H 7S");  // by suit, then rank
    app.Events().Tap(sort);
    app.RunFor(0.5);
    EXPECT_EQ(label->text, "7777");
}

TEST_F(TableTest, NonPrioritySoundsInsideTheLockAreSkipped) {
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    sound->played.clear();
    sound->PlayPickCardSound();
    app.RunFor(0.05);
    sound->PlayDropCardSound();  // 50 ms later: skipped
    sound->PlayClickSound();     // the click always plays
    app.RunFor(0.1);
    sound->PlayDropCardSound();
    EXPECT_EQ(sound->played, (std::vector<std::string>{SoundManager::pickCardSound, SoundManager::clickSound,
                                                       SoundManager::dropCardSound}));
    sound->isMuted = true;
    app.RunFor(0.1);
    sound->PlayClickSound();
    EXPECT_EQ(sound->played.size(), 3U);
}

}  // namespace
}  // namespace Rummy::Testing

namespace Rummy::Testing {
namespace {}  // namespace
}  // namespace Rummy::Testing

namespace Rummy::Testing {
namespace {

TEST_F(TableTest, PopupMessagesWaitTheirTurn) {
    auto* popup = app.Scenes().Root()->FindDeep("PopupMessage")->GetComponent<PopupMessage>();
    ASSERT_NE(popup, nullptr);
    std::vector<std::string> closed;
    popup->Show("first", "OK", [&] { closed.push_back("first"); });
    popup->Show("second", "Fine", [&] { closed.push_back("second"); });
    app.RunFor(0.5);
    EXPECT_EQ(popup->text->text, "first");
    app.Events().Tap(popup->closeButton->node());
    app.RunFor(0.5);
    EXPECT_EQ(closed, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->text->text, "second");
    EXPECT_EQ(popup->buttonText->text, "Fine");
    app.Events().Tap(popup->closeButton->node());
    app.RunFor(0.5);
    EXPECT_EQ(closed, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(popup->node()->ActiveSelf());
}

}  // namespace
}  // namespace Rummy::Testing
