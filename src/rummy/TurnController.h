#pragma once
// TurnController plays one round at the Rummy table, turn by turn. It carries out what the round asks for
// (RoundState's events, drained in one place: Pump/Apply), walks the local seat through its moves (take, discard,
// declare: each handed to the rules, then animated, the seat's move finished once the card has landed), plays an
// expired local turn automatically, follows the opponent's moves and the server's decisions that the server adapter
// hands it, and lays the round's end out when the server ends it. It decides nothing about legality or winning: the
// server does, and the rules in rummy/rules answer its questions.
//
// Who settles a silent seat's turn: the server, when the deal says so (RoundState::ServerSettlesTimeouts); the
// adapter takes its decided card_dropped to TakeServerTurn here, and the rules hold the local seat while the line
// is down (RoundState::LocalSeatHeld).
//
// Owned by the GameManager, which starts and closes the games and rounds it plays. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "rummy/rules/CardMove.h"
#include "rummy/rules/RoundState.h"
#include "rummy/rules/WireCard.h"

namespace Rummy {

class Card;
class GameManager;

class TurnController {
  public:
    explicit TurnController(GameManager& manager) : manager_(manager) {}

    // A new round: nothing the last one's turns left (a lock, a waiting automatic move) carries over.
    void NewRound();
    // A new game: a new round, and the count of turns the server played starts again.
    void NewGame();
    // The game or round is over for this table: the automatic move waiting for its delay never runs.
    void StopAutomaticMove();

    // Carries out everything the round has asked for since the last call, in order.
    void Pump();
    // Tells the round whether the line to the game server is down now.
    void SyncLine();

    // --- the server's word, read and checked by the adapter ---
    void StartTurn(const std::string& playerId);
    void NextTurn(const std::string& playerId);
    // The card the server fetched for the local player's next stock draw.
    void CardFetched(const WireCard& card);
    void TurnPassed();
    // The opponent drew `cardCode` from the stock ("" when the server names none).
    void OpponentTookFromStock(const std::string& cardCode);
    void OpponentTookFromDiscardPile();
    void OpponentDiscarded(const std::string& cardCode);
    // The server played the local seat's turn (its time ran out there): the local hand becomes `hand` and the
    // discard pile `discard`, whatever this table played meanwhile.
    void TakeServerTurn(const std::vector<std::string>& hand, const std::vector<std::string>& discard,
                        const std::string& cardCode);
    void ShufflePile(const std::string& topCode);
    // The table shows the server's end of the round: the finish card, the revealed hands, the winner.
    void ShowRoundEnd(const std::optional<std::string>& winnerId, EndReason reason, const std::string& finishCode,
                      const std::vector<DealPlayer>& hands);

    // --- the local seat's moves (the hand's input asks for them) ---
    void TakeCard(Pile pile);
    // Discards `card` (from the hand, or as it is dragged) when the rules let the local seat discard it.
    void DiscardSelectedCard(Card& card);
    // Discards `card` of the hand when it is the local seat's to discard now.
    void TryDiscardCard(Card& card);
    void DeclareLocal(Card& card);

    // --- queries ---
    [[nodiscard]] bool IsThisGamePlayerAndTimeIsNotOver() const;
    [[nodiscard]] bool IsValidTimeToDiscard() const;
    [[nodiscard]] bool IsValidDiscard(const Card& card) const;
    // The local seat may move now (its time to discard, no move of its own under way) and `card` is its to move.
    [[nodiscard]] bool LocalMayMove(const Card& card) const;
    // The card of the local 14-card hand that would declare now, when there is one (the table hints it).
    [[nodiscard]] const Card* DeclarationHint() const;
    // The hand takes no taps now (a move of the local seat is under way).
    [[nodiscard]] bool HandLocked() const { return handLocked_; }
    // The round-end screen has the cards.
    [[nodiscard]] bool ShowsRoundEnd() const { return roundEndLayout_; }
    // How many of the local seat's turns the server played this game (its time ran out there).
    [[nodiscard]] int serverSettledTurns() const { return serverSettledTurns_; }

  private:
    void Apply(const RoundEvent& event);
    void OnPhaseChanged(GamePhase phase);
    void OnAutomaticAction(AutomaticAction action);
    zt::Task<void> AutomaticRoutine(AutomaticAction action);
    // Animates `move`; once it has landed (and the game is still the same), `seat`'s move is finished.
    void AnimateMoveOf(int seat, const CardMove& move, float time);
    void RunLockCooldown();
    void EndThisGame();

    GameManager& manager_;
    bool handLocked_ = false;
    bool roundEndLayout_ = false;
    bool pumping_ = false;
    int serverSettledTurns_ = 0;
    zt::RoutineHandle automaticRoutine_;
};

}  // namespace Rummy
