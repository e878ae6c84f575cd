#pragma once
// RoundState is the pure state of one game at the table: the phase, whose turn it is, the phases left in the
// turn, each seat's move in progress and its turn timer, and the rules on taking and discarding (the first turn
// takes only from the stock; a card taken from the discard pile cannot be discarded the same turn). It decides
// nothing about winning: the server deals, gives turns and ends the game. Seat 0 is the local player, seat 1 the
// opponent.
//
// Flow: the round controller calls one operation per server message, tap and landed move, advances the timers with
// Update, and then drains TakeEvents: the messages to send, the phase changes, the local seat's automatic moves,
// the piles to shake and the end of the round, in the order they happened. It carries them out in one place.
//
// The held local seat: when the server settles a silent seat's turn (the deal says so) and the line is down,
// whatever this table played now would reach the server late and be refused, so the local seat plays nothing
// (taps refused, its timer's automatic move waits) until the line is back and the replay of what was missed is in.
//
// Owner: the round controller (or a test). Main thread only; nothing here reads a clock.
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rummy/rules/RummyTypes.h"
#include "rummy/rules/TurnTimer.h"

namespace Rummy {

class Card;
class Hand;

// What the round asks the server connection to send; each member is named after its event.
enum class RoundMessage { cards_received, request_card, card_taken_from_discard, drop_card, end_turn, game_ended };

struct OutgoingMessage {
    RoundMessage event;
    std::string cardCode;  // "cardCode" of card_taken_from_discard and drop_card; empty otherwise
};

// The move a seat plays by itself when its time has run out.
enum class AutomaticAction { None, TakeFromStock, TakeFromDiscardPile, DiscardRandomCard };

// The pile a card is taken from.
enum class Pile { Stock, DiscardPile };

// What the round asks of its controller, in the order it happened.
enum class RoundEventKind {
    Send,             // `message` goes to the server
    PhaseChanged,     // the phase is now `phase`
    AutomaticAction,  // the local seat's `action`, to be played after AUTOTURN_DELAY unless the game closes first
    ShakePiles,       // a timer is ending: shake the piles named
    RoundEnded,       // the round has ended (after on_game_ended, once the current move settles): show its end
};

struct RoundEvent {
    RoundEventKind kind = RoundEventKind::Send;
    OutgoingMessage message{};
    GamePhase phase = GamePhase::GameEnded;
    AutomaticAction action = AutomaticAction::None;
    bool shakeStock = false;
    bool shakeDiscardPile = false;
};

class RoundState {
  public:
    static constexpr int kLocalSeat = 0;
    static constexpr int kOpponentSeat = 1;

    struct Seat {
        std::string playerId;
        bool inAction = false;
        bool lastCardIsTakenFromDeck = false;
        std::string cardOnAction;          // code of the card being taken or discarded
        std::string cardTakenFromDiscard;  // this turn's take from the discard pile, which may not be discarded
        TurnTimer turnTimer;
    };

    RoundState(std::string localPlayerId, std::string opponentId);
    RoundState(const RoundState&) = delete;  // one table's round, never copied
    RoundState& operator=(const RoundState&) = delete;

    // What happened since the last call, in order.
    [[nodiscard]] std::vector<RoundEvent> TakeEvents() { return std::exchange(events_, {}); }

    // The deal announced that the server plays a silent seat's expired turn itself.
    void SetServerSettlesTimeouts(bool settles) { serverSettlesTimeouts_ = settles; }
    [[nodiscard]] bool ServerSettlesTimeouts() const { return serverSettlesTimeouts_; }
    // The line to the game server went down (true) or came back with the replay applied (false).
    void SetLineDown(bool down) { lineDown_ = down; }
    // The local seat plays nothing now: the server settles timeouts and the line is down.
    [[nodiscard]] bool LocalSeatHeld() const { return serverSettlesTimeouts_ && lineDown_; }

    // Game and round.
    void StartNewGame();
    void StartNewMatch();
    // The deal has been shown: sends cards_received.
    void OnDealFinished();
    void CloseThisGame();
    // `on_game_ended`: `winnerSeat` (the current seat when the server names none) wins; a declaration wins with
    // Gin, every other end without the bonus.
    void GameEndged(std::optional<int> winnerSeat = std::nullopt, EndReason reason = EndReason::Declared);

    // Turns (`start_turn`, `next_turn`). False when the id names neither seat, or the game is over on this table
    // (logged; nothing changes).
    bool StartTurn(std::string_view playerId);
    bool NextTurn(std::string_view playerId);
    void StartNextPhase();
    // `card_fetched`: the stock holds the local player's card from now on, until the local player draws it.
    void CardFetched() { hasFetchedCard_ = true; }
    [[nodiscard]] bool HasFetchedCard() const { return hasFetchedCard_; }
    // The fetched card left the stock another way (the opponent drew it): the next stock take needs a new one.
    void ForgetFetchedCard() { hasFetchedCard_ = false; }
    // `turn_passed`: the current seat's timer stops.
    void TurnPassed();
    // The server played the local seat's turn (its time ran out there): whatever this table was doing in that
    // turn stops, nothing more is played or sent for it, and the table waits for the next turn message.
    void SettleLocalTurnByServer();

    // Advances both seats' timers.
    void Update(float deltaTime);

    // What the local player may do now (nothing once the turn has finished, until the next turn message).
    [[nodiscard]] bool IsThisGamePlayerAndTimeIsNotOver() const;
    [[nodiscard]] bool CanTakeFromStock() const;
    [[nodiscard]] bool CanTakeFromDiscardPile() const;
    [[nodiscard]] bool IsValidTimeToDiscard() const;
    [[nodiscard]] bool IsValidDiscard(int seat, std::string_view cardCode) const;
    // Whether an opponent move from the server is shown now (only outside the local player's turn).
    [[nodiscard]] bool AppliesOpponentMoves() const { return indexOfCurrentPlayer_ != kLocalSeat; }
    // Pile greying for the current phase and seat.
    [[nodiscard]] bool IsStockGreyed() const;
    [[nodiscard]] bool IsDiscardPileGreyed() const;

    // Moves of a seat. A take with no card (empty pile) leaves the seat in action. A local take from the discard
    // pile (tapped or automatic) sends card_taken_from_discard; a local stock take uses up the fetched card. A
    // discard in the local turn sends drop_card.
    void TakeCard(int seat, Pile pile, std::optional<std::string> cardCode);
    void DiscardCard(int seat, std::string_view cardCode);
    void DeclareCard(std::string_view cardCode);
    // A move of the seat has landed; for the local seat the next phase starts. `turn` is the turnNumber() the move
    // was made in: a move that lands after its turn is over (the server settled it, the next turn began) changes
    // nothing, or it would play the next turn's phases on.
    void FinishMove(int seat, std::optional<int> turn = std::nullopt);
    // Counts the turns begun this game; a move remembers the turn it belongs to.
    [[nodiscard]] int turnNumber() const { return turnNumber_; }
    // The seat's automatic move for the current phase (also raised as an AutomaticAction event); always None for
    // the opponent, whose cards only the server's messages move.
    AutomaticAction PerformAction(int seat);
    // The card a random discard picks from `hand`: an unmelded one when there is one besides the card taken from
    // the discard pile, else any valid card; none when the hand holds no valid discard.
    [[nodiscard]] Card* ChooseRandomDiscard(int seat, const Hand& hand) const;

    [[nodiscard]] GamePhase gamePhase() const { return gamePhase_; }
    [[nodiscard]] int indexOfCurrentPlayer() const { return indexOfCurrentPlayer_; }
    [[nodiscard]] const Seat& seat(int index) const { return seats_[static_cast<std::size_t>(index & 1)]; }
    [[nodiscard]] const std::deque<GamePhase>& turnPhases() const { return turnPhases_; }
    [[nodiscard]] std::optional<int> roundWinner() const { return roundWinner_; }
    [[nodiscard]] WinType winType() const { return winType_; }
    [[nodiscard]] EndReason endReason() const { return endReason_; }
    // Whether the game is over on this table (closed, or the round has ended): no turn starts, nothing is sent.
    [[nodiscard]] bool IsOver() const {
        return gamePhase_ == GamePhase::GameEnded || gamePhase_ == GamePhase::RoundEnded;
    }
    [[nodiscard]] std::optional<int> SeatOf(std::string_view playerId) const;

  private:
    Seat& MutableSeat(int index) { return seats_[static_cast<std::size_t>(index & 1)]; }
    // The first turn of a round takes from the stock only; every later one may take either pile.
    enum class TurnOrder { First, Later };
    bool BeginTurn(std::string_view playerId, TurnOrder order);
    void SetPhase(GamePhase phase);
    void FinishTurn();
    void Send(RoundMessage event, std::string cardCode = {});
    void Emit(RoundEvent event) { events_.push_back(std::move(event)); }
    void ShakeValidDeck();
    void EndThisGame();

    std::vector<RoundEvent> events_;
    bool serverSettlesTimeouts_ = false;
    bool lineDown_ = false;

    std::array<Seat, 2> seats_;
    GamePhase gamePhase_ = GamePhase::GameEnded;
    int indexOfCurrentPlayer_ = kLocalSeat;
    std::deque<GamePhase> turnPhases_;
    bool hasFetchedCard_ = false;
    bool turnFinished_ = false;  // the current turn has been played to its end (end_turn sent when local)
    int turnNumber_ = 0;
    bool roundEndShown_ = false;
    std::optional<int> roundWinner_;
    WinType winType_ = WinType::Gin;
    EndReason endReason_ = EndReason::Declared;
};

}  // namespace Rummy
