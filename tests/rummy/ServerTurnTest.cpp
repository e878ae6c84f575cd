// The turn the server played for the local seat when its time ran out there (a cut line's replay, or a client
// that was late): the table takes the server's hand and discard pile over whatever it played itself, sends
// nothing more for that turn, and plays on from the next turn message.
#include <algorithm>
#include <functional>

#include "TableHarness.h"
#include "rummy/rules/Randomizer.h"

namespace Rummy::Testing {
namespace {

using Sent = std::vector<std::string>;

struct ServerTurnTest : TableTest {
    void SetUp() override {
        TableTest::SetUp();
        serverSettlesTimeouts = true;
    }
    // The local seat's turn, with the stock's 6D fetched for it and the first discard QD on the pile.
    void LocalTurn() {
        Deal();
        Fetched("6D");
        gm->server().StartTurn("them");
        gm->server().NextTurn("me");
    }
    // The decided card_dropped: the server drew the stock's 6D and discarded `dropped`.
    static zt::CardDropped StockDrawThenDrop(const std::string& dropped) {
        std::vector<std::string> hand = Codes(kMine);
        hand.push_back("6D");
        std::erase(hand, dropped);
        zt::CardDropped data = Dropped("me", dropped);
        data.decidedBy = "server";
        data.hand = hand;
        data.discard = std::vector<std::string>{kFirstDiscard, dropped};
        return data;
    }
    static std::vector<std::string> Sorted(std::vector<std::string> codes) {
        std::sort(codes.begin(), codes.end());
        return codes;
    }
    std::vector<std::string> Held(const CardHolder& holder) {
        std::vector<std::string> codes;
        for (const Card* card : holder.GetCardsFromZone()) codes.push_back(card->cardCode());
        return codes;
    }
    // The table holds what the server holds: the hand, the discard pile in order, the rest in the stock.
    void ExpectServersTable(const zt::CardDropped& decided) {
        EXPECT_EQ(Sorted(Held(table().playerHand)), Sorted(*decided.hand));
        EXPECT_EQ(Held(table().discardPile), *decided.discard);
        EXPECT_EQ(table().opponentHand.Count(), 13U);
        EXPECT_EQ(table().deck.Count(), 52U - 13U - 13U - decided.discard->size());
        for (const Card* card : table().playerHand.GetCardsFromZone()) {
            EXPECT_FALSE(card->isReversed()) << card->cardCode();
            EXPECT_FALSE(card->cardIsDisabled()) << card->cardCode();
        }
        EXPECT_EQ(table().discardPile.GetFirstAvailableCard(), table().FindCard(*decided.cardCode));
        EXPECT_FALSE(View(*decided.cardCode)->ShownReversed());
    }
    // Nothing more is played or sent for the settled turn, by taps or by the timer.
    void ExpectTurnOver() {
        const std::vector<std::string> hand = Held(table().playerHand);
        app.Events().TapAt(TableLayout::kStock);
        app.Events().TapAt(TableLayout::kDiscardPile);
        DragCard(hand.front(), TableLayout::kDiscardPile);
        app.RunFor(30);
        Settle();
        EXPECT_TRUE(TakeSent().empty());
        EXPECT_EQ(Sorted(Held(table().playerHand)), Sorted(hand));  // a drag may reorder the row, no more
    }
};

TEST_F(ServerTurnTest, ArrivingAfterTheTimersOwnAutomaticMoveTheServersMoveReplacesItAndTheGameGoesOn) {
    // Over a few seeds the timer's own move takes from either pile and discards some card; the server's move
    // is a stock draw and a discard of a card the timer kept.
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        Randomizer::SetUniformSeed(seed);
        LocalTurn();
        // Nothing moves while the turn clock runs down: coarse frames up to just before it ends, then fine ones
        // for the timer's own move and its landing.
        app.RunFor(TableConstants::TIME_PER_TURN - 0.5, 0.25);
        app.RunFor(4.5);
        Settle();
        const Sent own = TakeSent();
        ASSERT_GE(own.size(), 2U);
        ASSERT_EQ(own.back(), "end_turn");
        const std::string ownDrop = own[own.size() - 2].substr(std::string{"drop_card "}.size());
        const std::string serverDrop = ownDrop == "KD" ? "9H" : "KD";
        const zt::CardDropped decided = StockDrawThenDrop(serverDrop);
        gm->server().CardDropped(decided);
        Settle();
        ExpectServersTable(decided);
        ExpectTurnOver();

        // The next turns follow the server as usual: the opponent's, then the local seat's own.
        gm->server().NextTurn("them");
        gm->server().CardTakenFromDeck(Dropped("them", ""));
        gm->server().CardDropped(Dropped("them", "6C"));
        Settle();
        EXPECT_EQ(table().discardPile.GetFirstAvailableCard()->cardCode(), "6C");
        Fetched("5S");
        gm->server().NextTurn("me");
        app.Events().TapAt(TableLayout::kStock);
        Settle();
        DragCard("5S", TableLayout::kDiscardPile);
        Settle();
        EXPECT_EQ(TakeSent(), (Sent{"drop_card 5S", "end_turn"}));
        gm->CloseThisGame();
    }
}

TEST_F(ServerTurnTest, ArrivingBeforeTheTimerRunsOutItIsTheTurnAndTheTimerPlaysNothing) {
    LocalTurn();
    app.RunFor(5);
    const zt::CardDropped decided = StockDrawThenDrop("KD");
    gm->server().CardDropped(decided);
    Settle();
    ExpectServersTable(decided);
    ExpectTurnOver();
    EXPECT_EQ(gm->turns().serverSettledTurns(), 1);  // the bot's report says so
}

TEST_F(ServerTurnTest, ATimedOutMoveStillWaitingWhenTheServerMovesOnPlaysNothingThenOrInALaterTurn) {
    Deal();
    gm->server().StartTurn("me");  // the first turn takes from the stock only, and no card_fetched comes
    app.RunFor(TableConstants::TIME_PER_TURN - 0.5, 0.25);
    app.RunFor(2);
    EXPECT_EQ(table().playerHand.Count(), 13U);  // the timer's move waits for the fetched card
    // The server moves on without it (its own move for the seat never reached this table): the opponent's turn,
    // then the seat's next one with its card fetched.
    gm->server().NextTurn("them");
    gm->server().CardTakenFromDeck(Dropped("them", ""));
    gm->server().CardDropped(Dropped("them", "6C"));
    Settle();
    const std::size_t stock = table().deck.Count();
    Fetched("6D");
    gm->server().NextTurn("me");
    TakeSent();
    app.RunFor(2);
    Settle();
    // The old turn's move plays nothing in the new one: the seat still holds its thirteen, the stock is whole.
    EXPECT_EQ(table().playerHand.Count(), 13U);
    EXPECT_EQ(table().deck.Count(), stock);
    EXPECT_TRUE(TakeSent().empty());
    // And the hand is the player's again: a take and a discard by hand.
    app.Events().TapAt(TableLayout::kStock);
    Settle();
    ASSERT_EQ(table().playerHand.Count(), 14U);
    DragCard("6D", TableLayout::kDiscardPile);
    Settle();
    EXPECT_EQ(TakeSent(), (Sent{"drop_card 6D", "end_turn"}));
}

TEST_F(ServerTurnTest, ALateTakeOfTheTableIsUndoneAndItsCardGoesBackUnderTheServersDiscard) {
    LocalTurn();
    // The player takes the discard pile's QD, which the server never heard of; it drew the stock for them.
    app.Events().TapAt(TableLayout::kDiscardPile);
    Settle();
    EXPECT_EQ(TakeSent(), (Sent{"card_taken_from_discard QD"}));
    const zt::CardDropped decided = StockDrawThenDrop("9H");
    gm->server().CardDropped(decided);
    Settle();
    ExpectServersTable(decided);
    EXPECT_EQ(Held(table().discardPile), (Sent{"QD", "9H"}));
    ExpectTurnOver();
}

TEST_F(ServerTurnTest, WhileTheLineIsDownTheSeatIsHeldAndTheReplayComesFirst) {
    bool down = false;
    gm->server().lineIsDown = [&down] { return down; };
    LocalTurn();
    down = true;
    // Taps are refused and the timer's automatic move waits: anything played now would reach the server late.
    app.Events().TapAt(TableLayout::kStock);
    app.Events().TapAt(TableLayout::kDiscardPile);
    app.RunFor(26);
    Settle();
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_EQ(table().playerHand.Count(), 13U);
    // The line comes back: the replay, with the server's move for this seat, before the connection is up again.
    const zt::CardDropped decided = StockDrawThenDrop("JC");
    gm->server().CardDropped(decided);
    down = false;
    Settle();
    ExpectServersTable(decided);
    ExpectTurnOver();

    // A shorter cut that the server did not settle: the held automatic move runs once the line is back.
    gm->server().NextTurn("them");
    Fetched("5S");
    gm->server().NextTurn("me");
    down = true;
    app.RunFor(26);
    Settle();
    EXPECT_TRUE(TakeSent().empty());
    down = false;
    app.RunFor(2);
    Settle();
    const Sent out = TakeSent();
    ASSERT_GE(out.size(), 2U);
    EXPECT_EQ(out.back(), "end_turn");
    EXPECT_EQ(table().playerHand.Count(), 13U) << ::testing::PrintToString(out);
}

TEST_F(ServerTurnTest, WithHiddenHandsACardThatStoodInForTheOpponentIsSwappedOut) {
    hiddenHands = true;
    Deal();
    gm->server().StartTurn("me");
    TakeSent();
    // The server's stock draw for this seat is a card that this table has face down in the opponent's hand.
    const std::string drawn = table().opponentHand.GetCardsFromZone().front()->cardCode();
    std::vector<std::string> hand = Codes(kMine);
    hand.push_back(drawn);
    std::erase(hand, std::string{"KD"});
    zt::CardDropped decided = Dropped("me", "KD");
    decided.decidedBy = "server";
    decided.hand = hand;
    decided.discard = std::vector<std::string>{kFirstDiscard, "KD"};
    gm->server().CardDropped(decided);
    Settle();
    ExpectServersTable(decided);
    EXPECT_EQ(table().opponentHand.GetCardFromHand(drawn), nullptr);
    for (const Card* card : table().opponentHand.GetCardsFromZone()) EXPECT_TRUE(gm->ViewOf(card)->ShownReversed());
}

// A card the opponent took from the discard pile and let go, back in the stock after a reshuffle and standing in
// for the opponent's unseen draw, is no card the opponent is known to hold: the server's turn for this seat that
// draws it is taken over like any other.
TEST_F(ServerTurnTest, WithHiddenHandsACardTheOpponentLetGoIsNoLongerKnownToBeInItsHand) {
    hiddenHands = true;
    Deal();
    const SeenCardStandingIn setup = LetASeenCardStandIn();
    ASSERT_EQ(table().FindCard(setup.seen)->GetHolder(), &table().opponentHand);
    Fetched(setup.seen);
    gm->server().NextTurn("me");
    Settle();
    TakeSent();
    std::vector<std::string> hand = Codes(kMine);
    hand.push_back(setup.seen);
    std::erase(hand, std::string{"KD"});
    zt::CardDropped decided = Dropped("me", "KD");
    decided.decidedBy = "server";
    decided.hand = hand;
    decided.discard = std::vector<std::string>{setup.drawn, setup.away, "KD"};
    gm->server().CardDropped(decided);
    Settle();
    ExpectServersTable(decided);
    EXPECT_EQ(table().opponentHand.GetCardFromHand(setup.seen), nullptr);
}

TEST_F(ServerTurnTest, ADecisionAgainstWhatTheServerAnnouncedOrKnowsIsDropped) {
    struct Case {
        const char* what;
        bool announced;
        std::function<void(zt::CardDropped&)> spoil;
    };
    const std::vector<Case> cases = {
        {"from a relaying server", false, [](zt::CardDropped&) {}},
        {"for the opponent's seat", true, [](zt::CardDropped& d) { d.playerId = "them"; }},
        {"a hand of twelve", true, [](zt::CardDropped& d) { d.hand->pop_back(); }},
        {"a card twice", true, [](zt::CardDropped& d) { d.hand->back() = d.hand->front(); }},
        {"an unknown card", true, [](zt::CardDropped& d) { d.hand->back() = "XX"; }},
        {"a discard not on top", true, [](zt::CardDropped& d) { std::swap(d.discard->front(), d.discard->back()); }},
        {"a card of the opponent's open hand", true, [](zt::CardDropped& d) { d.hand->back() = "6C"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serverSettlesTimeouts = c.announced;
        LocalTurn();
        const std::vector<std::string> hand = Held(table().playerHand);
        zt::CardDropped decided = StockDrawThenDrop("KD");
        c.spoil(decided);
        gm->server().CardDropped(decided);
        Settle();
        EXPECT_EQ(Held(table().playerHand), hand);
        EXPECT_EQ(Held(table().discardPile), (Sent{"QD"}));
        // The turn is still the table's own.
        app.Events().TapAt(TableLayout::kStock);
        Settle();
        EXPECT_EQ(table().playerHand.Count(), 14U);
        gm->CloseThisGame();
    }
}

}  // namespace
}  // namespace Rummy::Testing

namespace Rummy::Testing {
namespace {

// A late client gets the settled turn and the opponent's next turn in one burst while its own stock take is still
// flying: the take that lands afterwards belongs to no turn any more. It neither plays the opponent's turn on nor,
// when the burst runs on into the local seat's next turn, counts as that turn's draw (which would leave the hand a
// card short of the server's).
TEST_F(ServerTurnTest, AMoveLandingAfterTheSettledTurnPlaysNoLaterTurnOn) {
    for (const bool burstReachesTheNextLocalTurn : {false, true}) {
        SCOPED_TRACE(burstReachesTheNextLocalTurn);
        LocalTurn();
        app.Events().TapAt(TableLayout::kStock);  // the local draw of 6D starts to fly
        app.Step(1.0 / 60);
        ASSERT_TRUE(gm->IsBusy());
        const zt::CardDropped decided = StockDrawThenDrop("KD");
        gm->server().CardDropped(decided);
        gm->server().NextTurn("them");
        gm->server().CardTakenFromDeck(Dropped("them", ""));
        gm->server().CardDropped(Dropped("them", "6C"));
        if (burstReachesTheNextLocalTurn) {
            Fetched("5S");
            gm->server().NextTurn("me");
        }
        Settle();
        EXPECT_EQ(table().opponentHand.Count(), 13U);
        EXPECT_EQ(Held(table().discardPile), (Sent{"QD", "KD", "6C"}));
        EXPECT_EQ(table().playerHand.Count(), 13U);
        EXPECT_EQ(table().deck.Count(), 52U - 13U - 13U - 3U);
        // Only the next turn message moves the phases on: the opponent's turn waits for it, the local one starts
        // with its take.
        EXPECT_EQ(gm->gamePhase(), GamePhase::TakeCard);
        EXPECT_TRUE(TakeSent().empty());

        if (!burstReachesTheNextLocalTurn) {
            Fetched("5S");
            gm->server().NextTurn("me");
        }
        app.Events().TapAt(TableLayout::kStock);
        Settle();
        DragCard("5S", TableLayout::kDiscardPile);
        Settle();
        EXPECT_EQ(TakeSent(), (Sent{"drop_card 5S", "end_turn"}));
        EXPECT_EQ(table().playerHand.Count(), 13U);
        gm->CloseThisGame();
    }
}

}  // namespace
}  // namespace Rummy::Testing
