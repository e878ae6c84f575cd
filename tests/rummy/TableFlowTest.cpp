// The round at the table in virtual time: the deal, the local turn's takes and discards with their locks, the
// fetched card, the automatic turn, and the opponent's moves mirrored from the server.
#include <algorithm>

#include "TableHarness.h"
#include "platform/engine/Button.h"
#include "rummy/rules/Randomizer.h"
#include "support/LogCapture.h"
#include "ui/AlertSlider.h"

namespace Rummy::Testing {
namespace {

using Sent = std::vector<std::string>;

TEST_F(TableTest, DealLaysOutThirteenEachAndReportsIt) {
    gm->StartNewGame(GameType::Quick, Bid{}, GameData(7), MakeDeal(kMine, kTheirs, kFirstDiscard), nullptr);
    app.RunFor(1.0);
    EXPECT_TRUE(sent.empty());  // not before the deal has been shown
    ASSERT_TRUE(app.RunUntil([&] { return !sent.empty(); }, 10));
    EXPECT_EQ(TakeSent(), (Sent{"cards_received"}));
    Settle();

    EXPECT_EQ(table().playerHand.Count(), 13U);
    EXPECT_EQ(table().opponentHand.Count(), 13U);
    EXPECT_EQ(table().discardPile.Count(), 1U);
    EXPECT_EQ(table().deck.Count(), 25U);
    // Melds on the right in finding order (a tie goes to runs first), after the loose cards sorted by value.
    EXPECT_EQ(HandText(), "AS 2S 8D 9H JC QH KD 3C 4C 5C 7D 7H 7S");
    for (Card* card : table().playerHand.GetCardsFromZone()) {
        CardView* view = gm->ViewOf(card);
        EXPECT_FALSE(view->ShownReversed()) << card->cardCode();
        EXPECT_NEAR(view->node()->anchoredPosition.y, TableLayout::kPlayerHand.y, 1.0F);
    }
    for (Card* card : table().opponentHand.GetCardsFromZone()) EXPECT_TRUE(gm->ViewOf(card)->ShownReversed());
    EXPECT_FALSE(View("QD")->ShownReversed());
    // The row is drawn left to right: each card above its left neighbour.
    const auto& row = table().playerHand.GetCardsFromZone();
    for (std::size_t i = 1; i < row.size(); ++i) {
        EXPECT_GT(gm->ViewOf(row[i])->node()->SiblingIndex(), gm->ViewOf(row[i - 1])->node()->SiblingIndex());
        EXPECT_GT(gm->ViewOf(row[i])->node()->anchoredPosition.x, gm->ViewOf(row[i - 1])->node()->anchoredPosition.x);
    }
    auto* count = app.Scenes().Root()->FindDeep("CardsCount")->GetComponent<zt::Label>();
    EXPECT_EQ(count->text, "25");
    EXPECT_EQ(app.Scenes().Root()->FindDeep("DiscardCount")->GetComponent<zt::Label>()->text, "1");
    auto* deadwood = app.Scenes().Root()->FindDeep("DeadwoodStatus")->GetComponent<zt::Label>();
    EXPECT_EQ(deadwood->text, "SCORE: 50");  // A 2 8 9 J Q K
}

TEST_F(TableTest, FirstTurnTakesOnlyTheFetchedStockCardThenDiscardsByTwoTaps) {
    Deal();
    gm->server().StartTurn("me");
    EXPECT_EQ(TakeSent(), (Sent{"request_card"}));
    EXPECT_EQ(gm->gamePhase(), GamePhase::TakeStockPile);

    // Neither pile can be taken yet: the discard pile is closed on the first turn, and the stock waits for the
    // server to say which card it yields.
    app.Events().TapAt(TableLayout::kDiscardPile);
    app.Events().TapAt(TableLayout::kStock);
    Settle();
    EXPECT_EQ(table().playerHand.Count(), 13U);
    EXPECT_EQ(gm->gamePhase(), GamePhase::TakeStockPile);

    // A hand card cannot be selected before the take.
    TapCard("KD");
    app.RunFor(0.3);
    EXPECT_FALSE(View("KD")->isCardZoomed());

    Fetched("6D");
    EXPECT_EQ(table().deck.GetFirstAvailableCard()->cardCode(), "6D");
    app.Events().TapAt(TableLayout::kStock);
    app.Events().TapAt(TableLayout::kStock);  // a second quick tap takes nothing more
    Settle();
    EXPECT_EQ(table().playerHand.Count(), 14U);
    EXPECT_NE(table().playerHand.GetCardFromHand("6D"), nullptr);
    EXPECT_EQ(gm->gamePhase(), GamePhase::Discard);
    EXPECT_TRUE(TakeSent().empty());  // the stock draw itself is never reported
    EXPECT_FALSE(gm->round()->HasFetchedCard());

    // The card just drawn from the stock may go straight out: select, then tap again.
    TapCard("6D");
    app.RunFor(0.3);
    EXPECT_TRUE(View("6D")->isCardZoomed());
    EXPECT_GT(View("6D")->node()->anchoredPosition.y, TableLayout::kPlayerHand.y + 20);
    TapCard("6D");
    Settle();
    EXPECT_EQ(TakeSent(), (Sent{"drop_card 6D", "end_turn"}));
    EXPECT_EQ(table().discardPile.GetFirstAvailableCard()->cardCode(), "6D");
    EXPECT_EQ(table().playerHand.Count(), 13U);
    // Unselected on its way out: it lies on the pile at the pile's size, not still enlarged.
    EXPECT_NEAR(View("6D")->node()->localScale.x, TableLayout::kPileScale, 1e-3);

    // A later local turn without a fetched card asks for one again.
    gm->server().NextTurn("them");
    gm->server().NextTurn("me");
    EXPECT_EQ(TakeSent(), (Sent{"request_card"}));
}

TEST_F(TableTest, CardFromTheDiscardPileIsGreyedAndCannotGoBackOut) {
    Deal();
    Fetched("6D");
    gm->server().StartTurn("them");
    gm->server().NextTurn("me");
    EXPECT_TRUE(TakeSent().empty());  // the card was fetched before the turn
    app.Events().TapAt(TableLayout::kDiscardPile);
    Settle();
    EXPECT_EQ(TakeSent(), (Sent{"card_taken_from_discard QD"}));
    Card* queen = table().playerHand.GetCardFromHand("QD");
    ASSERT_NE(queen, nullptr);
    EXPECT_TRUE(queen->cardIsDisabled());

    // Neither a tap nor a drop lets it go; dropped on the pile it flies back into the hand.
    TapCard("QD");
    app.RunFor(0.3);
    EXPECT_FALSE(View("QD")->isCardZoomed());
    DragCard("QD", TableLayout::kDiscardPile);
    Settle();
    EXPECT_TRUE(table().playerHand.Contains(queen));
    EXPECT_TRUE(TakeSent().empty());

    // Another card dropped on the pile is the discard.
    DragCard("KD", TableLayout::kDiscardPile);
    Settle();
    EXPECT_EQ(TakeSent(), (Sent{"drop_card KD", "end_turn"}));
    EXPECT_EQ(table().discardPile.GetFirstAvailableCard()->cardCode(), "KD");
    EXPECT_FALSE(queen->cardIsDisabled());  // back to normal once the turn's discard is made

    // The discard button shows only when a discard is due, and lets the selected card go.
    auto* button = app.Scenes().Root()->FindDeep("DiscardBtn");
    EXPECT_FALSE(button->ActiveSelf());
    gm->server().NextTurn("them");
    Fetched("5S");
    gm->server().NextTurn("me");
    app.Events().TapAt(TableLayout::kStock);
    Settle();
    EXPECT_TRUE(button->ActiveSelf());
    TapCard("9H");
    app.RunFor(0.3);
    app.Events().Tap(button);
    Settle();
    EXPECT_EQ(TakeSent(), (Sent{"drop_card 9H", "end_turn"}));
    EXPECT_FALSE(button->ActiveSelf());
}

TEST_F(TableTest, ExpiredTurnIsPlayedAutomaticallyAndReportedLikeATappedOne) {
    // Over a few seeds the random take comes from both piles; every take from the discard pile is reported.
    bool sawDiscardTake = false;
    bool sawStockTake = false;
    for (std::uint64_t seed = 1; seed <= 12 && !(sawDiscardTake && sawStockTake); ++seed) {
        Randomizer::SetUniformSeed(seed);
        Deal();
        Fetched("6D");
        gm->server().StartTurn("them");
        gm->server().NextTurn("me");
        const std::string top = table().discardPile.GetFirstAvailableCard()->cardCode();
        app.RunFor(13.2);  // 6.8 s left: the piles have started shaking, with their cards
        EXPECT_NE(app.Scenes().Root()->FindDeep("Deck")->localScale.x, 1.0F);
        EXPECT_NE(gm->ViewOf(table().deck.GetFirstAvailableCard())->node()->localScale.x, TableLayout::kPileScale);
        app.RunFor(0.3);
        EXPECT_TRUE(TakeSent().empty());
        app.RunFor(6.4);
        EXPECT_EQ(table().playerHand.Count(), 13U);  // nothing before the 0.33 s delay after 0
        app.RunFor(3.0);
        const Sent out = TakeSent();
        ASSERT_GE(out.size(), 2U);
        EXPECT_EQ(out[out.size() - 1], "end_turn");
        EXPECT_EQ(out[out.size() - 2].rfind("drop_card ", 0), 0U);
        const bool tookDiscard = table().playerHand.GetCardFromHand(top) != nullptr || out.size() == 3;
        if (tookDiscard) {
            EXPECT_EQ(out.front(), "card_taken_from_discard " + top);
            EXPECT_NE(out[1], "drop_card " + top);  // never straight back out
            sawDiscardTake = true;
        } else {
            EXPECT_EQ(out.size(), 2U);
            sawStockTake = true;
        }
        EXPECT_EQ(table().playerHand.Count(), 13U);
        gm->CloseThisGame();
    }
    EXPECT_TRUE(sawDiscardTake);
    EXPECT_TRUE(sawStockTake);
}

TEST_F(TableTest, OpponentMovesFollowTheServerOnly) {
    Deal();
    Fetched("QS");  // fetched for the local player's next turn, then drawn by the opponent
    gm->server().StartTurn("them");
    // Its stock draw moves the named card into its hand, face down, so its discard of it finds it there.
    gm->server().CardTakenFromDeck(Dropped("them", "QS"));
    Settle();
    EXPECT_FALSE(gm->round()->HasFetchedCard());
    EXPECT_EQ(table().opponentHand.Count(), 14U);
    EXPECT_TRUE(View("QS")->ShownReversed());
    EXPECT_EQ(table().deck.Count(), 24U);
    gm->server().CardDropped(Dropped("them", "QS"));
    Settle();
    EXPECT_EQ(table().discardPile.GetFirstAvailableCard()->cardCode(), "QS");
    EXPECT_FALSE(View("QS")->ShownReversed());
    EXPECT_EQ(table().opponentHand.Count(), 13U);

    // A draw naming no card takes the stock's top one.
    gm->server().NextTurn("them");
    const Card* top = table().deck.GetFirstAvailableCard();
    gm->server().CardTakenFromDeck(Dropped("them", ""));
    Settle();
    EXPECT_TRUE(table().opponentHand.Contains(top));
    // A discard of a card this table never saw it draw comes from wherever it lies.
    gm->server().CardDropped(Dropped("them", "2C"));
    Settle();
    EXPECT_EQ(table().discardPile.GetFirstAvailableCard()->cardCode(), "2C");
    EXPECT_EQ(table().opponentHand.Count(), 14U);

    // Its timer runs out: this table plays nothing for it and sends nothing.
    gm->server().NextTurn("them");
    app.RunFor(25);
    EXPECT_EQ(table().opponentHand.Count(), 14U);
    EXPECT_EQ(table().discardPile.GetFirstAvailableCard()->cardCode(), "2C");
    EXPECT_TRUE(TakeSent().empty());

    // Its take from the pile, and moves named for the wrong seat or out of turn, which change nothing.
    gm->server().OnCardTakenFromPile(Dropped("them", "2C"));
    Settle();
    EXPECT_NE(table().opponentHand.GetCardFromHand("2C"), nullptr);
    gm->server().CardDropped(Dropped("me", "KD"));
    gm->server().NextTurn("me");
    gm->server().CardDropped(Dropped("them", "6C"));
    Settle();
    EXPECT_NE(table().playerHand.GetCardFromHand("KD"), nullptr);
    EXPECT_NE(table().opponentHand.GetCardFromHand("6C"), nullptr);
}

TEST_F(TableTest, ShufflePileReturnsAllButTheTopToTheStockFaceDown) {
    Deal();
    gm->server().StartTurn("them");
    for (const char* code : {"6C", "8C", "9C"}) {
        gm->server().CardDropped(Dropped("them", code));
        Settle();
    }
    ASSERT_EQ(table().discardPile.Count(), 4U);
    const std::size_t stock = table().deck.Count();
    zt::PileShuffled shuffled;
    shuffled.topCard = Data("9C");
    gm->server().OnShufflePile(shuffled);
    Settle();
    EXPECT_EQ(Joined(table().discardPile.GetCardsFromZone()), "9C");
    EXPECT_EQ(table().deck.Count(), stock + 3);
    for (const char* code : {"QD", "6C", "8C"}) {
        EXPECT_TRUE(table().deck.Contains(table().FindCard(code)));
        EXPECT_TRUE(View(code)->ShownReversed());
    }
}

// Thirteen cards that meld completely, beside kMine and kFirstDiscard.
constexpr const char* kOpponentComplete = "8C 9C 0C 2H 3H 4H 5H 6S 6D 6H JS QS KS";

zt::AlertSlider* OpenAlert(zt::App& app) {
    auto* alert = app.PersistentRoot().GetComponentInChildren<zt::AlertSlider>();
    return alert != nullptr && alert->node()->ActiveInHierarchy() ? alert : nullptr;
}

TEST_F(TableTest, AnIncompleteDeclarationAsksFirstACompleteOneDeclaresAtOnce) {
    // The prompt: Cancel keeps the card; Declare sends it, named, and the turn ends once it has landed.
    Deal();
    DrawThenDropOnFinish("6D", "KD");
    EXPECT_EQ(gm->turns().DeclarationHint(), nullptr);  // nothing to hint in an incomplete hand
    zt::AlertSlider* alert = OpenAlert(app);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->label->text, "Your hand is not complete: declaring now loses the game.");
    EXPECT_EQ(alert->primaryButtonLabel->text, "Declare");
    EXPECT_EQ(alert->secondaryButtonLabel->text, "Cancel");
    app.Events().Tap(alert->secondaryButton->node());
    Settle();
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_TRUE(table().finishPile.IsEmpty());
    EXPECT_EQ(table().playerHand.Count(), 14U);

    DragCard("KD", TableLayout::kFinishPile);
    Settle();
    alert = OpenAlert(app);
    ASSERT_NE(alert, nullptr);
    app.Events().Tap(alert->primaryButton->node());
    app.RunFor(0.05);
    EXPECT_EQ(TakeSent(), (Sent{"game_ended KD"}));
    Settle();
    EXPECT_EQ(TakeSent(), (Sent{"end_turn"}));
    EXPECT_EQ(Joined(table().finishPile.GetCardsFromZone()), "KD");
    EXPECT_EQ(table().playerHand.Count(), 13U);
}

TEST_F(TableTest, ThePromptClosesWhenTheTurnRunsOut) {
    Deal();
    DrawThenDropOnFinish("6D", "KD");
    ASSERT_NE(OpenAlert(app), nullptr);
    app.RunFor(TableConstants::TIME_PER_TURN + 2.0);
    EXPECT_EQ(OpenAlert(app), nullptr);
    // The turn was played automatically: a discard, never a declaration.
    const auto sent = TakeSent();
    EXPECT_EQ(
        std::count_if(sent.begin(), sent.end(), [](const std::string& e) { return e.rfind("game_ended", 0) == 0; }), 0);
    EXPECT_TRUE(table().finishPile.IsEmpty());
}

TEST_F(TableTest, ACompleteHandDeclaresAtOnceAndTheTableHintsTheCard) {
    Deal(kComplete, kBesideComplete, "5C");
    Fetched("KC");
    gm->server().StartTurn("me");
    TakeSent();
    app.Events().TapAt(TableLayout::kStock);
    Settle();
    ASSERT_NE(gm->turns().DeclarationHint(), nullptr);
    EXPECT_EQ(gm->turns().DeclarationHint()->cardCode(), "KC");
    EXPECT_EQ(table().playerHand.deadwood().deadwoodPoints(), 10);
    DragCard("KC", TableLayout::kFinishPile);
    app.RunFor(0.05);
    EXPECT_EQ(OpenAlert(app), nullptr);
    EXPECT_EQ(TakeSent(), (Sent{"game_ended KC"}));
    Settle();
    EXPECT_EQ(TakeSent(), (Sent{"end_turn"}));
}

TEST_F(TableTest, TheOtherTableMovesTheNamedFinishCardAndScoresTheSameHands) {
    // The opponent declares on its own table; this table learns the card from on_game_ended.
    Deal(kMine, kOpponentComplete);
    gm->server().StartTurn("them");
    gm->server().CardTakenFromDeck(Dropped("them", "KC"));
    Settle();
    ASSERT_EQ(table().opponentHand.Count(), 14U);
    zt::GameEndedData ended;
    ended.playerId = "them";
    ended.reason = "declared";
    ended.cardCode = "KC";
    ended.prize = "18";
    gm->server().GameEndged(ended);
    EXPECT_EQ(Joined(table().finishPile.GetCardsFromZone()), "KC");
    EXPECT_EQ(table().opponentHand.Count(), 13U);
    EXPECT_EQ(table().opponentHand.deadwood().deadwoodPoints(), 0);
    EXPECT_EQ(gm->roundWinner(), RoundState::kOpponentSeat);
    EXPECT_EQ(gm->prize(), 18.0);
}

TEST_F(TableTest, AHostileEndIsReadSafely) {
    // Cards that are no cards, a card twice, a seat that is neither, a prize that is no amount: the round still
    // ends, named by the seat in turn, and the table keeps its 52 cards.
    Deal();
    gm->server().StartTurn("them");
    zt::GameEndedData ended;
    ended.playerId = "stranger";
    ended.reason = "no such reason";
    ended.cardCode = "ZZ";
    ended.prize = "1e400";
    zt::PlayersData theirs;
    theirs.playerId = "them";
    theirs.cards = std::vector<zt::CardData>{Data("XX"), Data("6C"), Data("6C")};
    ended.hands = std::vector<zt::PlayersData>{theirs};
    gm->server().GameEndged(ended);
    EXPECT_EQ(gm->gamePhase(), GamePhase::RoundEnded);
    EXPECT_EQ(gm->roundWinner(), RoundState::kOpponentSeat);
    EXPECT_FALSE(gm->prize().has_value());
    EXPECT_EQ(Joined(table().opponentHand.GetCardsFromZone()), "6C");
    EXPECT_EQ(table().deck.Count() + table().opponentHand.Count() + table().playerHand.Count() +
                  table().discardPile.Count() + table().finishPile.Count(),
              52U);
}

TEST_F(TableTest, LeavingStopsTheTableForGood) {
    Deal();
    gm->server().StartTurn("me");
    TakeSent();
    gm->OnLeaveGame();
    app.RunFor(0.5);
    zt::Node* popup = app.Scenes().Root()->FindDeep("DecisionPopup");
    app.Events().Tap(popup->Find("Panel/Close"));
    app.RunFor(0.5);
    ASSERT_EQ(gm->gamePhase(), GamePhase::GameEnded);
    // Whatever the server still says, no turn starts, no automatic move runs and nothing is sent.
    gm->server().NextTurn("me");
    gm->server().NextTurn("them");
    gm->server().CardDropped(Dropped("them", "6C"));
    app.RunFor(30.0);
    EXPECT_EQ(gm->gamePhase(), GamePhase::GameEnded);
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_FALSE(table().discardPile.GetCardFromHolder("6C"));
}

TEST_F(TableTest, AHiddenDealShowsTheOpponentFaceDownFromTheCountAndTheEndRevealsIt) {
    hiddenHands = true;
    Deal();
    EXPECT_EQ(HandText().size(), std::string{kMine}.size());
    ASSERT_EQ(table().opponentHand.Count(), 13U);
    for (Card* card : table().opponentHand.GetCardsFromZone()) {
        EXPECT_TRUE(gm->ViewOf(card)->ShownReversed());
        EXPECT_FALSE(table().playerHand.Contains(card));
    }
    EXPECT_EQ(Joined(table().discardPile.GetCardsFromZone()), kFirstDiscard);

    // The opponent draws unseen, then discards a card this table never saw it take.
    gm->server().StartTurn("them");
    gm->server().CardTakenFromDeck(Dropped("them", ""));
    Settle();
    EXPECT_EQ(table().opponentHand.Count(), 14U);
    const std::string away = "KC";
    gm->server().CardDropped(Dropped("them", away));
    Settle();
    EXPECT_EQ(table().discardPile.GetFirstAvailableCard()->cardCode(), away);
    EXPECT_EQ(table().opponentHand.Count(), 13U);
    EXPECT_EQ(
        table().deck.Count() + table().opponentHand.Count() + table().playerHand.Count() + table().discardPile.Count(),
        52U);

    // The end reveals the opponent's thirteen: the round end lays out exactly those.
    zt::GameEndedData ended;
    ended.playerId = "me";
    ended.reason = "turn_limit";
    ended.prize = "18";
    zt::PlayersData theirs;
    theirs.playerId = "them";
    std::vector<zt::CardData> cards;
    for (const std::string& code : Codes(kTheirs)) cards.push_back(Data(code));
    theirs.cards = cards;
    ended.hands = std::vector<zt::PlayersData>{theirs};
    std::optional<RoundOutcome> scored;
    std::string detail;
    auto* screen = RoundEndScreen::Instance();
    zt::Connection watch = screen->onRoundScored.Connect([&](const RoundOutcome& o) {
        scored = o;
        detail = screen->detailText();
    });
    gm->server().GameEndged(ended);
    std::vector<std::string> held;
    for (Card* card : table().opponentHand.GetCardsFromZone()) held.push_back(card->cardCode());
    std::sort(held.begin(), held.end());
    std::vector<std::string> expected = Codes(kTheirs);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(held, expected);
    ASSERT_TRUE(app.RunUntil([&] { return scored.has_value(); }, 60));
    EXPECT_EQ(scored->endReason, "turn_limit");
    EXPECT_EQ(detail, "Turn limit reached  ·  Prize ₹18");
}

struct EndReasonCase {
    const char* reason;
    const char* winner;
    const char* detail;
    bool gin;
};

void PrintTo(const EndReasonCase& c, std::ostream* os) {
    *os << c.reason;
}

class RoundEndReasons : public TableTest, public ::testing::WithParamInterface<EndReasonCase> {};

// Each reason the server gives is told on the round end, with the prize; only a declaration scores the gin bonus
// and no score is ever shown below zero.
TEST_P(RoundEndReasons, TheRoundEndSaysWhy) {
    const EndReasonCase& c = GetParam();
    Deal();
    gm->server().StartTurn("them");
    std::optional<RoundOutcome> scored;
    std::string detail;
    std::string shown;
    bool gin = false;
    auto* screen = RoundEndScreen::Instance();
    zt::Connection watch = screen->onRoundScored.Connect([&](const RoundOutcome& o) {
        scored = o;
        detail = screen->detailText();
        shown = screen->detailLabel->text;
        gin = gm->round()->winType() == WinType::Gin;
    });
    zt::GameEndedData ended;
    ended.playerId = c.winner;
    ended.reason = c.reason;
    ended.prize = "18";
    gm->server().GameEndged(ended);
    ASSERT_TRUE(app.RunUntil([&] { return scored.has_value(); }, 60));
    EXPECT_EQ(detail, c.detail);
    EXPECT_EQ(shown, c.detail);
    EXPECT_EQ(scored->winnerSeat, std::string{c.winner} == "me" ? 0 : 1);
    EXPECT_GE(scored->totalScore, 0);
    EXPECT_EQ(gin, c.gin);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, RoundEndReasons,
    ::testing::Values(EndReasonCase{"declared", "them", "Prize ₹18", true},
                      EndReasonCase{"invalid_declaration", "me", "Declaration refused  ·  Prize ₹18", false},
                      EndReasonCase{"turn_limit", "them", "Turn limit reached  ·  Prize ₹18", false},
                      // The player left alone at the table is the winner.
                      EndReasonCase{"player_left", "me", "Opponent left  ·  Prize ₹18", false}),
    [](const auto& info) { return std::string{info.param.reason}; });

TEST_F(TableTest, ServerEndingTheGameEarlyShowsTheAlert) {
    Deal();
    gm->server().StartTurn("them");
    bool early = false;
    zt::Connection watch = gm->onGameEndedEarly.Connect([&] { early = true; });
    gm->server().GameFinished({{"playerId", "them"}});
    app.RunFor(0.5);
    EXPECT_TRUE(early);
    auto* alert = app.PersistentRoot().GetComponentInChildren<zt::AlertSlider>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->label->text, "Other Player Disconnected.\nEnding the Game.");
    EXPECT_EQ(alert->primaryButtonLabel->text, "OK");
    app.Events().Tap(alert->primaryButton->node());
    ASSERT_TRUE(app.RunUntil([&] { return app.Scenes().ActiveIndex() == 2; }, 3));
}

TEST_F(TableTest, LeavingAsksThenClosesTheGameAndShowsTheStartScreen) {
    Deal();
    gm->server().StartTurn("me");
    TakeSent();
    app.Events().Tap(app.Scenes().Root()->FindDeep("LeaveBtn"));
    app.RunFor(0.5);
    zt::Node* popup = app.Scenes().Root()->FindDeep("DecisionPopup");
    ASSERT_TRUE(popup->ActiveInHierarchy());
    EXPECT_EQ(popup->Find("Panel/Text")->GetComponent<zt::Label>()->text,
              "Leave the current game? This will count as a loss.");
    EXPECT_EQ(popup->Find("Panel/Close/Label")->GetComponent<zt::Label>()->text, "Okay");
    app.Events().Tap(popup->Find("Panel/Close"));
    app.RunFor(0.5);
    EXPECT_EQ(gm->gamePhase(), GamePhase::GameEnded);
    EXPECT_TRUE(TakeSent().empty());  // leaving sends nothing by itself
    zt::Node* start = app.Scenes().Root()->FindDeep("StartScreen");
    ASSERT_TRUE(start->ActiveInHierarchy());
    app.Events().Tap(start->Find("Back"));
    app.RunFor(0.5);
    auto* alert = app.PersistentRoot().GetComponentInChildren<zt::AlertSlider>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->label->text, "Are you sure you want to Quit ?");
    app.Events().Tap(alert->primaryButton->node());
    ASSERT_TRUE(app.RunUntil([&] { return app.Scenes().ActiveIndex() == 2; }, 3));
}

TEST_F(TableTest, TurnsNamingNoSeatAndEmptyPilesAreIgnored) {
    Deal();
    gm->server().StartTurn("stranger");
    EXPECT_EQ(gm->gamePhase(), GamePhase::CardsDealing);
    gm->server().StartTurn("them");
    EXPECT_EQ(gm->gamePhase(), GamePhase::TakeStockPile);
    zt::FetchedCardData empty;
    gm->server().CardFetched(empty);  // no card: nothing is fetched
    EXPECT_FALSE(gm->round()->HasFetchedCard());
}

// The two tables that parted on one card: the stock's last card was fetched for (shown to) the local seat, which
// took the discard pile's top instead; the opponent then drew that last card. This table must show that draw: the
// server names the card (the local seat knows it already), and the named card goes from the stock to the opponent.
TEST_F(TableTest, TheStocksLastCardShownHereAndDrawnByTheOpponentIsShownDrawn) {
    hiddenHands = true;
    serverSettlesTimeouts = true;
    Deal();
    // A stock worn down to two cards: the rest lies under the discard pile's top.
    while (table().deck.Count() > 2) table().discardPile.Receive(*table().deck.GetCardsFromZone().front(), 0);
    gm->server().StartTurn("them");
    gm->server().CardTakenFromDeck(Dropped("them", ""));
    Settle();
    gm->server().CardDropped(Dropped("them", "KC"));
    Settle();
    ASSERT_EQ(table().deck.Count(), 1U);
    const std::string last = table().deck.GetFirstAvailableCard()->cardCode();

    // The last card is shown to the local seat, which takes the opponent's KC instead and lets KD go.
    Fetched(last);
    gm->server().NextTurn("me");
    Settle();
    app.Events().TapAt(TableLayout::kDiscardPile);
    Settle();
    ASSERT_TRUE(table().playerHand.GetCardFromHand("KC") != nullptr);
    DragCard("KD", TableLayout::kDiscardPile);
    Settle();
    ASSERT_EQ(table().discardPile.GetFirstAvailableCard()->cardCode(), "KD");
    EXPECT_EQ(table().deck.GetFirstAvailableCard()->cardCode(), last);

    // The opponent draws the stock's last card; the server names it to this seat, which has seen it.
    gm->server().NextTurn("them");
    gm->server().CardTakenFromDeck(Dropped("them", last));
    Settle();
    EXPECT_EQ(table().deck.Count(), 0U);
    EXPECT_EQ(table().FindCard(last)->GetHolder(), &table().opponentHand);
    EXPECT_EQ(table().opponentHand.Count(), 14U);
    EXPECT_FALSE(gm->round()->HasFetchedCard()) << "the shown card went with the opponent";
    EXPECT_EQ(
        table().deck.Count() + table().opponentHand.Count() + table().playerHand.Count() + table().discardPile.Count(),
        52U);
}

// The two tables that parted after a reshuffle: a card the opponent took from the discard pile and let go again is
// an unknown card once it is back in the stock. When this table lets it stand in for an unseen draw and the server
// then fetches that very card for the local seat, the stand-in gives way: the local seat draws the fetched card
// and the reveal lays out the opponent's hand as the server has it.
TEST_F(TableTest, ACardTheOpponentLetGoStandsInOnlyUntilTheServerNamesIt) {
    hiddenHands = true;
    Deal();
    zt::test::LogCapture log;
    const SeenCardStandingIn setup = LetASeenCardStandIn();
    const std::string& seen = setup.seen;
    ASSERT_EQ(table().FindCard(seen)->GetHolder(), &table().opponentHand);

    // The server fetches exactly that card for the local seat, which draws it.
    Fetched(seen);
    gm->server().NextTurn("me");
    Settle();
    app.Events().TapAt(TableLayout::kStock);
    Settle();
    std::vector<std::string> mine = Codes(HandText());
    std::sort(mine.begin(), mine.end());
    std::vector<std::string> serverMine = Codes(std::string{kMine} + " " + seen);
    std::sort(serverMine.begin(), serverMine.end());
    EXPECT_EQ(mine, serverMine);
    EXPECT_EQ(table().opponentHand.Count(), 13U);
    EXPECT_TRUE(log.Texts(zt::LogLevel::Warning).empty()) << log.Texts(zt::LogLevel::Warning).front();

    // The reveal: thirteen cards outside the local hand and the discard pile, wherever this table has them.
    std::vector<std::string> theirs;
    for (const Card* card : table().pool.GetCards()) {
        const std::string code = card->cardCode();
        if (theirs.size() < 13 && code != setup.drawn && code != setup.away &&
            std::find(serverMine.begin(), serverMine.end(), code) == serverMine.end()) {
            theirs.push_back(code);
        }
    }
    zt::GameEndedData ended;
    ended.playerId = "me";
    ended.reason = "turn_limit";
    zt::PlayersData revealed;
    revealed.playerId = "them";
    std::vector<zt::CardData> cards;
    for (const std::string& code : theirs) cards.push_back(Data(code));
    revealed.cards = cards;
    ended.hands = std::vector<zt::PlayersData>{revealed};
    gm->server().GameEndged(ended);
    std::vector<std::string> held = Codes(Joined(table().opponentHand.GetCardsFromZone()));
    std::sort(held.begin(), held.end());
    std::sort(theirs.begin(), theirs.end());
    EXPECT_EQ(held, theirs);
    EXPECT_EQ(
        table().deck.Count() + table().opponentHand.Count() + table().playerHand.Count() + table().discardPile.Count(),
        52U);
}

}  // namespace
}  // namespace Rummy::Testing
