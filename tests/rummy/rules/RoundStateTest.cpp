#include <gtest/gtest.h>

#include "TestCards.h"
#include "rummy/rules/CardPool.h"
#include "rummy/rules/Hand.h"
#include "rummy/rules/Randomizer.h"
#include "rummy/rules/RoundState.h"

namespace Rummy {
namespace {

constexpr int kMe = RoundState::kLocalSeat;
constexpr int kThem = RoundState::kOpponentSeat;

std::string Name(RoundMessage event) {
    switch (event) {
        case RoundMessage::cards_received:
            return "cards_received";
        case RoundMessage::request_card:
            return "request_card";
        case RoundMessage::card_taken_from_discard:
            return "card_taken_from_discard";
        case RoundMessage::drop_card:
            return "drop_card";
        case RoundMessage::end_turn:
            return "end_turn";
        case RoundMessage::game_ended:
            return "game_ended";
    }
    return "?";
}

// A round with its events drained into lists: outgoing messages, automatic moves, phase changes, shakes.
struct Recorder {
    RoundState round{"me", "them"};

    std::vector<std::string> TakeSent() {
        Drain();
        return std::exchange(sent_, {});
    }
    std::vector<AutomaticAction>& automatic() { return Drain().automatic_; }
    std::vector<GamePhase>& phases() { return Drain().phases_; }
    std::vector<std::pair<bool, bool>>& shakes() { return Drain().shakes_; }
    int roundEnds() { return Drain().roundEnds_; }

  private:
    Recorder& Drain() {
        for (const RoundEvent& e : round.TakeEvents()) {
            switch (e.kind) {
                case RoundEventKind::Send:
                    sent_.push_back(Name(e.message.event) +
                                    (e.message.cardCode.empty() ? "" : " " + e.message.cardCode));
                    break;
                case RoundEventKind::PhaseChanged:
                    phases_.push_back(e.phase);
                    break;
                case RoundEventKind::AutomaticAction:
                    automatic_.push_back(e.action);
                    break;
                case RoundEventKind::ShakePiles:
                    shakes_.emplace_back(e.shakeStock, e.shakeDiscardPile);
                    break;
                case RoundEventKind::RoundEnded:
                    ++roundEnds_;
                    break;
            }
        }
        return *this;
    }
    std::vector<std::string> sent_;
    std::vector<AutomaticAction> automatic_;
    std::vector<GamePhase> phases_;
    std::vector<std::pair<bool, bool>> shakes_;
    int roundEnds_ = 0;
};

using Sent = std::vector<std::string>;

TEST(RoundState, TurnsTakesAndDiscardLocks) {
    Recorder r;
    RoundState& round = r.round;
    round.StartNewGame();
    EXPECT_EQ(round.gamePhase(), GamePhase::CardsDealing);
    round.OnDealFinished();
    EXPECT_EQ(r.TakeSent(), (Sent{"cards_received"}));

    // First turn: the stock only.
    ASSERT_TRUE(round.StartTurn("me"));
    EXPECT_EQ(r.TakeSent(), (Sent{"request_card"}));
    EXPECT_EQ(round.gamePhase(), GamePhase::TakeStockPile);
    EXPECT_FALSE(round.CanTakeFromStock());  // not before this turn's card_fetched
    round.CardFetched();
    EXPECT_TRUE(round.CanTakeFromStock());
    EXPECT_FALSE(round.CanTakeFromDiscardPile());
    EXPECT_FALSE(round.IsValidTimeToDiscard());
    EXPECT_FALSE(round.IsStockGreyed());
    EXPECT_TRUE(round.IsDiscardPileGreyed());
    round.TakeCard(kMe, Pile::Stock, "6H");
    round.FinishMove(kMe);
    EXPECT_EQ(round.gamePhase(), GamePhase::Discard);
    EXPECT_TRUE(round.IsStockGreyed());
    EXPECT_FALSE(round.IsDiscardPileGreyed());
    EXPECT_TRUE(round.IsValidDiscard(kMe, "6H"));  // a card from the stock may go straight back out
    round.DiscardCard(kMe, "6H");
    round.FinishMove(kMe);
    EXPECT_EQ(r.TakeSent(), (Sent{"drop_card 6H", "end_turn"}));

    // The opponent's turn: nothing for the local player, both piles greyed, its moves send nothing.
    ASSERT_TRUE(round.NextTurn("them"));
    EXPECT_EQ(round.gamePhase(), GamePhase::TakeCard);
    EXPECT_TRUE(round.AppliesOpponentMoves());
    EXPECT_FALSE(round.CanTakeFromStock() || round.CanTakeFromDiscardPile());
    EXPECT_TRUE(round.IsStockGreyed() && round.IsDiscardPileGreyed());
    round.TakeCard(kThem, Pile::DiscardPile, "6H");
    round.DiscardCard(kThem, "9C");
    round.FinishMove(kThem);
    EXPECT_EQ(round.gamePhase(), GamePhase::TakeCard);  // only next_turn moves the opponent's turn on here
    EXPECT_TRUE(r.TakeSent().empty());

    // A later turn: the server fetched its card before it, so no request_card; a card from the discard pile may
    // not be discarded this turn.
    round.CardFetched();
    ASSERT_TRUE(round.NextTurn("me"));
    EXPECT_FALSE(round.AppliesOpponentMoves());
    EXPECT_TRUE(round.CanTakeFromStock() && round.CanTakeFromDiscardPile());
    round.TakeCard(kMe, Pile::DiscardPile, "9C");
    round.FinishMove(kMe);
    EXPECT_EQ(r.TakeSent(), (Sent{"card_taken_from_discard 9C"}));
    EXPECT_FALSE(round.IsValidDiscard(kMe, "9C"));
    EXPECT_TRUE(round.IsValidDiscard(kMe, "2D"));
    round.DeclareCard("2D");
    round.FinishMove(kMe);
    EXPECT_EQ(r.TakeSent(), (Sent{"game_ended 2D", "end_turn"}));  // the declaration names its card

    // The next turn clears the lock on the card taken from the pile.
    ASSERT_TRUE(round.NextTurn("me"));
    EXPECT_TRUE(round.IsValidDiscard(kMe, "9C"));

    // A turn for a stranger changes nothing.
    EXPECT_FALSE(round.NextTurn("stranger"));
    EXPECT_EQ(round.indexOfCurrentPlayer(), kMe);
}

TEST(RoundState, ExpiredTurnIsPlayedAutomatically) {
    Recorder r;
    RoundState& round = r.round;
    round.StartNewGame();
    round.CardFetched();
    ASSERT_TRUE(round.StartTurn("me"));

    round.Update(12.5F);  // 7.5 s left: not ending yet
    EXPECT_TRUE(r.shakes().empty());
    round.Update(3.0F);  // 4.5 s left
    ASSERT_EQ(r.shakes().size(), 1U);
    EXPECT_EQ(r.shakes()[0], std::make_pair(true, false));  // first turn: the stock shakes
    round.Update(0.5F);
    EXPECT_EQ(r.shakes().size(), 1U);                 // the next shake waits 2 to 4 s
    for (int i = 0; i < 45; ++i) round.Update(0.1F);  // past zero
    EXPECT_GE(r.shakes().size(), 2U);
    EXPECT_LE(r.shakes().size(), 3U);
    ASSERT_EQ(r.automatic().size(), 1U);
    EXPECT_EQ(r.automatic()[0], AutomaticAction::TakeFromStock);
    EXPECT_FALSE(round.IsThisGamePlayerAndTimeIsNotOver());
    EXPECT_FALSE(round.CanTakeFromStock());

    // The automatic take lands; the discard phase starts its own automatic move at once.
    round.TakeCard(kMe, Pile::Stock, "4S");
    EXPECT_EQ(round.PerformAction(kMe), AutomaticAction::None);  // in action
    round.FinishMove(kMe);
    ASSERT_EQ(r.automatic().size(), 2U);
    EXPECT_EQ(r.automatic()[1], AutomaticAction::DiscardRandomCard);
    round.DiscardCard(kMe, "4S");
    round.FinishMove(kMe);
    EXPECT_EQ(r.TakeSent(), (Sent{"drop_card 4S", "end_turn"}));

    // A take from an empty pile leaves the seat in action: its automatic moves do nothing.
    ASSERT_TRUE(round.NextTurn("me"));
    round.TakeCard(kMe, Pile::Stock, std::nullopt);
    round.Update(25.0F);
    EXPECT_EQ(r.automatic().size(), 2U);
    EXPECT_EQ(round.gamePhase(), GamePhase::TakeCard);
}

TEST(RoundState, RoundEndNewGameAndClose) {
    Recorder r;
    RoundState& round = r.round;
    round.StartNewGame();
    ASSERT_TRUE(round.StartTurn("them"));
    round.GameEndged();
    EXPECT_EQ(round.gamePhase(), GamePhase::RoundEnded);
    EXPECT_EQ(round.roundWinner(), kThem);
    EXPECT_EQ(round.winType(), WinType::Gin);
    EXPECT_EQ(r.roundEnds(), 1);
    round.FinishMove(kMe);  // a move landing afterwards does not open the round end again
    EXPECT_EQ(r.roundEnds(), 1);

    r.phases().clear();
    round.StartNewGame();  // closes the running game first
    EXPECT_EQ(r.phases(), (std::vector<GamePhase>{GamePhase::GameEnded, GamePhase::CardsDealing}));
    EXPECT_FALSE(round.roundWinner());
    ASSERT_TRUE(round.StartTurn("me"));
    EXPECT_EQ(r.TakeSent(), (Sent{"request_card"}));  // a new game has no fetched card yet

    round.CloseThisGame();
    EXPECT_EQ(round.PerformAction(kMe), AutomaticAction::None);
    // A closed game (the player left) starts no turn, first or later, and sends nothing.
    EXPECT_FALSE(round.StartTurn("me"));
    EXPECT_FALSE(round.NextTurn("me"));
    round.Update(30.0F);
    EXPECT_EQ(round.gamePhase(), GamePhase::GameEnded);
    EXPECT_TRUE(r.TakeSent().empty());
    EXPECT_TRUE(r.automatic().empty());
}

TEST(RoundState, TheServerNamesTheWinnerAndWhyTheRoundEnded) {
    struct Case {
        std::optional<int> winner;
        EndReason reason;
        int expectedWinner;
        WinType winType;
    };
    const Case cases[] = {
        {kMe, EndReason::Declared, kMe, WinType::Gin},
        {kThem, EndReason::InvalidDeclaration, kThem, WinType::Knock},
        {kMe, EndReason::TurnLimit, kMe, WinType::Knock},
        {kMe, EndReason::PlayerLeft, kMe, WinType::Knock},
        {std::nullopt, EndReason::Declared, kThem, WinType::Gin},  // a bare end: the seat in turn
    };
    for (const Case& c : cases) {
        Recorder r;
        RoundState& round = r.round;
        round.StartNewGame();
        ASSERT_TRUE(round.StartTurn("them"));
        r.TakeSent();
        round.GameEndged(c.winner, c.reason);
        EXPECT_EQ(round.roundWinner(), c.expectedWinner);
        EXPECT_EQ(round.winType(), c.winType);
        EXPECT_EQ(round.endReason(), c.reason);
        EXPECT_EQ(r.roundEnds(), 1);
        // After the end no turn starts and nothing is sent, not even by an expired timer.
        EXPECT_FALSE(round.NextTurn("me"));
        round.Update(30.0F);
        round.GameEndged(kThem, EndReason::TurnLimit);  // a second end changes nothing
        EXPECT_EQ(round.roundWinner(), c.expectedWinner);
        EXPECT_TRUE(r.TakeSent().empty());
        EXPECT_TRUE(r.automatic().empty());
    }
}

TEST(RoundState, RandomDiscardNeverPicksTheLockedCard) {
    Recorder r;
    RoundState& round = r.round;
    round.StartNewGame();
    round.CardFetched();
    ASSERT_TRUE(round.NextTurn("me"));
    round.TakeCard(kMe, Pile::DiscardPile, "KD");
    round.FinishMove(kMe);

    CardPool pool;
    Hand hand("me");
    Testing::FillAndStart(hand, pool, "3C 4C 5C KD 9H");
    Randomizer::SetUniformSeed(1);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(round.ChooseRandomDiscard(kMe, hand)->cardCode(), "9H");

    Hand melded("me");
    Testing::FillAndStart(melded, pool, "6H 7H 8H KS");
    round.TakeCard(kMe, Pile::DiscardPile, "KS");
    for (int i = 0; i < 50; ++i) {
        const std::string code = round.ChooseRandomDiscard(kMe, melded)->cardCode();
        EXPECT_NE(code, "KS");  // only melded cards are left to choose from
    }

    Hand single("me");
    Testing::FillAndStart(single, pool, "QS");
    round.TakeCard(kMe, Pile::DiscardPile, "QS");
    EXPECT_EQ(round.ChooseRandomDiscard(kMe, single), nullptr);
}

}  // namespace
}  // namespace Rummy
