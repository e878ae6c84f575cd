#pragma once
// GameManager is the round controller of the Rummy table. It owns the table's plain state (CardTable: the pack,
// piles and hands; RoundState: phases, turns, timers and the take/discard rules), starts and closes the game,
// carries out what the round asks for (RoundState's events, drained in one place: Pump/Apply), turns the local
// player's taps and drags into moves, plays an expired turn automatically, applies the opponent's moves and the
// server's decisions that the server adapter hands it, and opens the round-end screen. It decides nothing about
// legality or winning: the server does, and the rules in rummy/rules answer the table's questions.
//
// Its two helpers do the other jobs: TableView lays the 52 card nodes out from the state and animates each move;
// ServerAdapter is the table's side of the game server (one handler per message, reading and checking each
// payload before it reaches this class). Who settles a silent seat's turn: the server, when the deal says so
// (RoundState::ServerSettlesTimeouts); the adapter takes its decided card_dropped to TakeServerTurn here, and the
// rules hold the local seat while the line is down (RoundState::LocalSeatHeld).
//
// A match of several rounds (the deal says so): each round is played as one game is; a round end shows the round's
// end and the standings (RoundEndScreen), the server's next deal waits until they have been shown and then starts
// the next round on the same table, with the same seats and the same connection; only the match's end (the
// server's on_game_ended) closes the game. MatchState keeps what the server said about the match.
//
// A scene-wide instance of the Rummy scene, on the table's node; the director starts it. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/MatchData.h"
#include "core/models/PlayerCardsReponce.h"
#include "core/models/TableData.h"
#include "net/RummySocketEvents.h"
#include "net/SocketPayload.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "rummy/CardView.h"
#include "rummy/rules/CardTable.h"
#include "rummy/rules/GameData.h"
#include "rummy/rules/MatchState.h"
#include "rummy/rules/RoundState.h"

namespace zt {
class AlertSlider;
class Button;
class Label;
class Node;
class RummySocketServer;
}  // namespace zt

namespace Rummy {

class PlayerUI;
class RoundEndScreen;
class DecisionPopup;
class FullscreenTextMessage;
class ServerAdapter;
class SortingBtn;
class TableView;

// Stake parameters of a game; the table plays with an all-zero default.
struct Bid {
    int id = 0;
    int currencyType = 0;
    int gameType = 0;
    int entry = 0;
    int win = 0;
    int bonusPoints = 0;
    int pointsToWin = 0;
};

// One seat of the table (index 0 the local player, 1 the opponent).
struct Player {
    std::string playerId;
    std::optional<std::string> username;  // from the seat's user record, when it loaded
    int avatarID = 0;
    std::string name;
    Hand* myHand = nullptr;
    PlayerUI* playerUI = nullptr;
    CardView* zoomedCard = nullptr;  // the local player's selected card
};

// How the server ended the round, as the adapter read it.
struct RoundEnd {
    std::optional<std::string> winnerId;  // none from a relaying server: the seat in turn wins
    EndReason reason = EndReason::Declared;
    std::string finishCode;         // the card the server put on the finish pile, when it names one
    std::vector<DealPlayer> hands;  // the hands the server reveals, when it does
    std::optional<double> prize;    // what the server says it paid the winner
    // A match settled by points: what became of the entries it held.
    std::optional<PointsSettlement> settlement;
};

// The end of a match of several rounds, as the server told it.
struct MatchEnd {
    std::optional<int> winnerSeat;
    EndReason reason = EndReason::Declared;
    std::optional<double> prize;
    std::optional<PointsSettlement> settlement;
};

class GameManager : public zt::Component {
  public:
    static GameManager* Instance();

    GameManager();
    ~GameManager() override;
    void Awake() override;
    void Update(float deltaTime) override;
    void OnDestroy() override;

    // --- set up by the scene ---
    struct Nodes {
        zt::Node* cardsLayer = nullptr;
        zt::Node* stock = nullptr;
        zt::Node* discardPile = nullptr;
        zt::Node* finishPile = nullptr;
        zt::Label* cardsOnDeckText = nullptr;
        zt::Label* discardCountText = nullptr;
        zt::Label* deadwoodStatusTxt = nullptr;
        zt::Label* declarationHint = nullptr;  // over the finish pile: the card that would declare now
        zt::Button* sortingButton = nullptr;
        zt::Label* sortingButtonText = nullptr;
        zt::Button* discardButton = nullptr;
        zt::Node* passBtn = nullptr;
        PlayerUI* playerUI = nullptr;
        PlayerUI* enemyUI = nullptr;
        RoundEndScreen* roundEndScreen = nullptr;
        DecisionPopup* decisionPopup = nullptr;
        FullscreenTextMessage* fullscreenMessage = nullptr;
    };
    void SetNodes(const Nodes& nodes);
    [[nodiscard]] const Nodes& nodes() const { return nodes_; }

    // --- set by the director ---
    std::string MatchID;
    std::optional<zt::MatchData> MatchData;
    std::string ContestID;
    std::optional<zt::TableData> tableData;

    // Starts a game: closes a running one, seats the players, subscribes to the connection (when one is given)
    // and deals the server's deal.
    void StartNewGame(GameType gameType, Bid bid, GameData gameData, const zt::PlayerCardsReponce& cardsData,
                      zt::RummySocketServer* connection);
    void CloseThisGame();
    // The leave control: asks, then closes the game and shows the start screen.
    void OnLeaveGame();
    // Leaves the game server for good: no message of this game reaches the table any more.
    void LeaveServer();

    // The table's side of the game server; tests play a server through it.
    [[nodiscard]] ServerAdapter& server() { return *server_; }
    [[nodiscard]] TableView& view() { return *view_; }
    [[nodiscard]] const TableView& view() const { return *view_; }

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
    // `end_game`: the other player is gone and the game ends at once.
    void EndedEarly();
    // `on_game_ended`: the round (and the game; in a match of several rounds, the match) is over.
    void EndRound(const RoundEnd& end);
    // `on_round_ended`: a round of a match of several rounds is over; the match goes on when `nextRound` says so.
    void RoundEnded(const RoundResult& result);
    // A later `deal_cards`: the next round's deal, held until the standings have been shown.
    void DealNextRound(const zt::PlayerCardsReponce& deal);
    // The standings have been shown: the held deal starts the next round.
    void StartPendingRound();

    // --- a match of several rounds ---
    // None for a game of one round.
    [[nodiscard]] const MatchState* match() const { return match_.get(); }
    [[nodiscard]] bool HasPendingDeal() const { return pendingDeal_.has_value(); }
    // The first deal is in and the game starts in a moment (the director shows "All Player Connected" first): from
    // now on the server's messages reach this table, and wait until the deal is down.
    void AwaitFirstDeal(zt::RummySocketServer& connection);
    // A deal is in and not yet down on the table (the first, the next round's held one, or one being laid out).
    [[nodiscard]] bool WaitsForDeal() const { return awaitingFirstDeal_ || pendingDeal_.has_value() || dealing_; }
    [[nodiscard]] const std::optional<MatchEnd>& matchEnd() const { return matchEnd_; }

    // --- input from the table's nodes ---
    void OnPileTapped(HolderKind pile);
    void OnDropOnPile(HolderKind pile, CardView& view);
    void OnCardTapped(CardView& view);
    bool OnCardBeginDrag(CardView& view);
    void OnCardDrag(CardView& view);
    void OnCardEndDrag(CardView& view);
    void OnSortingButton();
    // The discard button: discards the selected card.
    void DiscardCard();

    // --- queries of the table ---
    [[nodiscard]] bool IsThisGamePlayerAndTimeIsNotOver() const;
    [[nodiscard]] bool IsValidTimeToDiscard() const;
    [[nodiscard]] bool IsValidDiscard(const Card& card) const;
    void TryDiscardCard(Card& card);
    // Records `view` as the local seat's selected card (and raises it).
    void TryAddThisCardAsThisPlayerZoomedCard(CardView* view);
    // The card of the local 14-card hand that would declare now, when there is one (the table hints it).
    [[nodiscard]] const Card* DeclarationHint() const;

    [[nodiscard]] GamePhase gamePhase() const { return round_ ? round_->gamePhase() : GamePhase::GameEnded; }
    [[nodiscard]] CardTable* table() const { return table_.get(); }
    [[nodiscard]] RoundState* round() const { return round_.get(); }
    [[nodiscard]] CardView* ViewOf(const Card* card) const;
    [[nodiscard]] const std::vector<CardView*>& cardViews() const;
    [[nodiscard]] const std::vector<Player>& playerList() const { return playerList_; }
    [[nodiscard]] CardView* selectedCard() const;
    [[nodiscard]] CardView* draggedCard() const { return dragged_; }
    // The row slot a dragged card would drop into.
    [[nodiscard]] std::size_t placeholderSlot() const { return placeHolderSiblingIndex_; }
    // True while any card is moving or being dragged, or a local move is under way.
    [[nodiscard]] bool IsBusy() const;
    [[nodiscard]] bool IsDealing() const { return dealing_; }
    // The hand takes no taps now (a move of the local seat is under way).
    [[nodiscard]] bool HandLocked() const { return handLocked_; }
    // The round-end screen has the cards.
    [[nodiscard]] bool ShowsRoundEnd() const { return roundEndLayout_; }
    [[nodiscard]] const Bid& bid() const { return bid_; }
    // How many of the local seat's turns the server played this game (its time ran out there).
    [[nodiscard]] int serverSettledTurns() const { return serverSettledTurns_; }
    [[nodiscard]] std::optional<int> roundWinner() const { return round_ ? round_->roundWinner() : std::nullopt; }
    // The prize the server says it paid the winner, when it says.
    [[nodiscard]] std::optional<double> prize() const { return prize_; }

    // Outgoing events. The default sends through the connection given to StartNewGame; tests replace it.
    std::function<void(zt::RummySocketEvents, std::optional<zt::TextMap>)> sendEvent;
    // Loads the seat's user record; the default asks the REST server. Tests replace it.
    std::function<void(int seat)> loadUserRecord;
    // Whether the line to the game server is down now; the default asks the connection. Tests replace it.
    std::function<bool()> lineIsDown;
    void SetPlayerRecord(int seat, const std::string& username, int avatarIndex);

    // The table's own buttons, connected by the scene.
    zt::ConnectionBag uiConnections;

    zt::Signal<GamePhase> gameStateUpdated;
    // Run when a game is closed or a round ends.
    zt::Signal<> OnGameFinishedCB;
    // The server's end_game alert was shown (the bot ends its game there).
    zt::Signal<> onGameEndedEarly;

  private:
    void InitPlayers();
    void StartNewMatch(const zt::PlayerCardsReponce& cardsData);
    zt::Task<void> DealRoutine(DealResult deal);
    void Send(zt::RummySocketEvents event, std::optional<zt::TextMap> data = std::nullopt);
    // Carries out everything the round has asked for since the last call, in order.
    void Pump();
    void Apply(const RoundEvent& event);
    void SendRoundMessage(const OutgoingMessage& message);
    void OnPhaseChanged(GamePhase phase);
    void OnAutomaticAction(AutomaticAction action);
    zt::Task<void> AutomaticRoutine(AutomaticAction action);
    void SyncLine();
    void TakeCard(Pile pile);
    void DiscardSelectedCard(Card& card);
    void DeclareLocal(Card& card);
    // A card dropped on the finish pile while the rest would hold deadwood: ask first.
    void AskBeforeDeclaring(CardView& view);
    void ClosePromptWhenTooLate();
    // Animates `move`; once it has landed (and the game is still the same), `seat`'s move is finished.
    void AnimateMoveOf(int seat, const CardMove& move, float time);
    void UnzoomAll();
    void RunLockCooldown();
    void EndThisGame();
    void ReturnDraggedCard(CardView& view);
    // The table shows the server's end of the round: the finish card, the revealed hands, the winner.
    void ShowRoundEnd(const std::optional<std::string>& winnerId, EndReason reason, const std::string& finishCode,
                      const std::vector<DealPlayer>& hands);
    void ShowMatchScores();
    [[nodiscard]] bool IsClosed() const { return !round_ || round_->gamePhase() == GamePhase::GameEnded; }

    Nodes nodes_;
    std::unique_ptr<TableView> view_;
    std::unique_ptr<ServerAdapter> server_;
    std::unique_ptr<CardTable> table_;
    std::unique_ptr<RoundState> round_;
    std::unique_ptr<SortingBtn> sortingBtn_;
    std::unique_ptr<CardHolder> dragHolder_;  // "CardHolder": where a dragged card lies while it is out of the hand
    std::vector<Player> playerList_;
    GameType gameType_ = GameType::Quick;
    Bid bid_;
    GameData gameData_;
    zt::RummySocketServer* connection_ = nullptr;
    CardView* dragged_ = nullptr;
    std::size_t placeHolderSiblingIndex_ = 0;
    bool handLocked_ = false;
    bool dealing_ = false;
    bool awaitingFirstDeal_ = false;
    bool roundEndLayout_ = false;
    bool pumping_ = false;
    uint64_t gameCounter_ = 0;   // a new game or round: what the last one left running plays nothing
    uint64_t seatsCounter_ = 0;  // a new game's seats: a late user record of the last one is dropped
    zt::RoutineHandle dealRoutine_;
    zt::RoutineHandle automaticRoutine_;
    std::optional<double> prize_;
    std::unique_ptr<MatchState> match_;
    std::optional<zt::PlayerCardsReponce> pendingDeal_;
    std::optional<MatchEnd> matchEnd_;
    int serverSettledTurns_ = 0;
    // The open "declaring now loses" prompt, until one of its buttons or the table closes it.
    zt::AlertSlider* declarePrompt_ = nullptr;
};

}  // namespace Rummy
