#pragma once
// GameManager is the round controller of the Rummy table: the thin table that owns the table's plain state
// (CardTable: the pack, piles and hands; RoundState: phases, turns, timers and the take/discard rules; MatchState:
// what the server said about a match of several rounds) and the helpers that do the table's jobs, and that starts
// and closes games and rounds: it seats the players, has the stock deal the server's cards, and opens the round-end
// screen's next round or closes the game.
//
// Its helpers: TurnController plays the round, turn by turn (the round's events, the local seat's moves and its
// automatic turn, the opponent's and the server's moves); HandInput turns the local player's taps and drags into
// those moves; TableView lays the 52 card nodes out from the state and animates each move; ServerAdapter is the
// table's side of the game server (what goes to the wire and what comes from it, each payload read and checked).
// None of them decides legality or winning: the server does, and the rules in rummy/rules answer their questions.
//
// A match of several rounds (the deal says so): each round is played as one game is; a round end shows the round's
// end and the standings (RoundEndScreen), the server's next deal waits until they have been shown and then starts
// the next round on the same table, with the same seats and the same connection; only the match's end (the
// server's on_game_ended) closes the game.
//
// A scene-wide instance of the Rummy scene, on the table's node; the director starts it. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/MatchData.h"
#include "core/models/PlayerCardsReponce.h"
#include "core/models/TableData.h"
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
class HandInput;
class ServerAdapter;
class SortingBtn;
class TableView;
class TurnController;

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

    // The table's helpers. Tests play a server through the adapter.
    [[nodiscard]] ServerAdapter& server() { return *server_; }
    [[nodiscard]] TurnController& turns() { return *turns_; }
    [[nodiscard]] const TurnController& turns() const { return *turns_; }
    [[nodiscard]] HandInput& input() { return *input_; }
    [[nodiscard]] const HandInput& input() const { return *input_; }
    [[nodiscard]] TableView& view() { return *view_; }
    [[nodiscard]] const TableView& view() const { return *view_; }

    // --- the server's word about the game, read and checked by the adapter ---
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

    // --- queries of the table ---
    [[nodiscard]] GamePhase gamePhase() const { return round_ ? round_->gamePhase() : GamePhase::GameEnded; }
    [[nodiscard]] CardTable* table() const { return table_.get(); }
    [[nodiscard]] RoundState* round() const { return round_.get(); }
    // No game runs (none started, or the last one closed).
    [[nodiscard]] bool IsClosed() const { return !round_ || round_->gamePhase() == GamePhase::GameEnded; }
    // Counts the games and rounds started: what the last one left running checks it and plays nothing.
    [[nodiscard]] uint64_t gameCounter() const { return gameCounter_; }
    [[nodiscard]] CardView* ViewOf(const Card* card) const;
    [[nodiscard]] const std::vector<CardView*>& cardViews() const;
    [[nodiscard]] const std::vector<Player>& playerList() const { return playerList_; }
    // The local seat (the table has one while a game is set up).
    [[nodiscard]] Player& localPlayer() { return playerList_[RoundState::kLocalSeat]; }
    [[nodiscard]] SortingBtn* sortingBtn() const { return sortingBtn_.get(); }
    // The sorting button shows what a press does next.
    void ShowSortingLabel();
    // True while any card is moving or being dragged, or a local move is under way.
    [[nodiscard]] bool IsBusy() const;
    [[nodiscard]] bool IsDealing() const { return dealing_; }
    [[nodiscard]] const Bid& bid() const { return bid_; }
    [[nodiscard]] std::optional<int> roundWinner() const { return round_ ? round_->roundWinner() : std::nullopt; }
    // The prize the server says it paid the winner, when it says.
    [[nodiscard]] std::optional<double> prize() const { return prize_; }

    // Loads the seat's user record; the default asks the REST server. Tests replace it.
    std::function<void(int seat)> loadUserRecord;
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
    void LoadOpponentRecord();
    // Seats the game's two players: the local user, and the other seat of the match record (or of the deal).
    void SeatPlayers(const DealMessage& deal);
    void StartNewMatch(const zt::PlayerCardsReponce& cardsData);
    zt::Task<void> DealRoutine(DealResult deal);
    void ShowMatchScores();

    Nodes nodes_;
    std::unique_ptr<TableView> view_;
    std::unique_ptr<ServerAdapter> server_;
    std::unique_ptr<TurnController> turns_;
    std::unique_ptr<HandInput> input_;
    std::unique_ptr<CardTable> table_;
    std::unique_ptr<RoundState> round_;
    std::unique_ptr<SortingBtn> sortingBtn_;
    std::vector<Player> playerList_;
    GameType gameType_ = GameType::Quick;
    Bid bid_;
    GameData gameData_;
    bool dealing_ = false;
    bool awaitingFirstDeal_ = false;
    uint64_t gameCounter_ = 0;   // a new game or round: what the last one left running plays nothing
    uint64_t seatsCounter_ = 0;  // a new game's seats: a late user record of the last one is dropped
    zt::RoutineHandle dealRoutine_;
    std::optional<double> prize_;
    std::unique_ptr<MatchState> match_;
    std::optional<zt::PlayerCardsReponce> pendingDeal_;
    std::optional<MatchEnd> matchEnd_;
};

}  // namespace Rummy
