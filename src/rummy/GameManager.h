#pragma once
// GameManager is the round controller of the Rummy table. It holds the table's plain state (CardTable: the pack,
// piles and hands; RoundState: phases, turns, timers and the take/discard rules), follows the game server's
// messages, turns the local player's taps and drags into moves, reports them to the server, mirrors the
// opponent's moves from the server, plays an expired turn automatically, and opens the round-end screen when the
// server ends the game. It decides nothing about legality or winning: the server does. Every frame it lays the
// 52 card nodes out from the state (piles, the local row with its melds, the opponent's fan) and animates each
// move the state reports.
//
// A scene-wide instance of the Rummy scene, on the table's node; the director starts it. Its subscriptions to the
// connection end with it. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/CardDropped.h"
#include "core/models/FetchedCardData.h"
#include "core/models/GameEndedData.h"
#include "core/models/MatchData.h"
#include "core/models/PileShuffled.h"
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
#include "rummy/rules/RoundState.h"

namespace zt {
class AlertSlider;
class Button;
class Image;
class Label;
class Node;
class RummySocketServer;
}  // namespace zt

namespace Rummy {

class PlayerUI;
class RoundEndScreen;
class DecisionPopup;
class FullscreenTextMessage;
class SortingBtn;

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

    // --- server messages (public so that tests can play a server) ---
    void StartTurn(const std::string& playerId);
    void NextTurn(const std::string& playerId);
    void CardFetched(const zt::FetchedCardData& data);
    void CardTakenFromDeck(const zt::CardDropped& data);
    // `card_dropped`: the opponent's discard; or, marked as decided by the server (a server that said in the deal
    // that it settles timeouts), the turn it played for the local seat, which this table then takes over its own.
    void CardDropped(const zt::CardDropped& data);
    void OnCardTakenFromPile(const zt::CardDropped& data);
    void turn_passed();
    void OnShufflePile(const zt::PileShuffled& data);
    void GameFinished(const zt::TextMap& data);
    // `on_game_ended`; a relaying server sends it bare (an empty record): the seat in turn then wins.
    void GameEndged(const zt::GameEndedData& data = {});

    // --- input from the table's nodes ---
    void OnPileTapped(HolderKind pile);
    void OnDropOnPile(HolderKind pile, CardView& view);
    void OnCardTapped(CardView& view);
    bool OnCardBeginDrag(CardView& view);
    void OnCardDrag(CardView& view);
    void OnCardEndDrag(CardView& view);
    void OnCardLanded(CardView& view);
    void OnSortingButton();
    // The discard button: discards the selected card.
    void DiscardCard();

    // --- queries of the table (Part of the interaction rules) ---
    [[nodiscard]] bool IsThisGamePlayerAndTimeIsNotOver() const;
    [[nodiscard]] bool IsValidTimeToDiscard() const;
    [[nodiscard]] bool IsValidDiscard(const Card& card) const;
    void TryDiscardCard(Card& card);
    // Records `view` as the local seat's selected card (and raises it).
    void TryAddThisCardAsThisPlayerZoomedCard(CardView* view);

    [[nodiscard]] GamePhase gamePhase() const { return round_ ? round_->gamePhase() : GamePhase::GameEnded; }
    [[nodiscard]] CardTable* table() const { return table_.get(); }
    [[nodiscard]] RoundState* round() const { return round_.get(); }
    [[nodiscard]] CardView* ViewOf(const Card* card) const;
    [[nodiscard]] const std::vector<CardView*>& cardViews() const { return views_; }
    [[nodiscard]] const std::vector<Player>& playerList() const { return playerList_; }
    [[nodiscard]] CardView* selectedCard() const;
    [[nodiscard]] CardView* draggedCard() const { return dragged_; }
    // True while any card is moving or being dragged, or a local move is under way.
    [[nodiscard]] bool IsBusy() const;
    [[nodiscard]] const Bid& bid() const { return bid_; }
    // The rest pose of a card in its holder (the layout).
    [[nodiscard]] CardPose PoseOf(const Card& card) const;
    // The placeholder slot of a dragged card in the local row: the index of the first card to the right of
    // `cardX` (hand-local), skipping melded cards after the first; the end of the row when none qualifies.
    [[nodiscard]] static std::size_t PlaceholderSlot(const std::vector<float>& xs, const std::vector<bool>& melded,
                                                     float cardX);

    // Outgoing events. The default sends through the connection given to StartNewGame; tests replace it.
    std::function<void(zt::RummySocketEvents, std::optional<zt::TextMap>)> sendEvent;
    // Loads the seat's user record; the default asks the REST server. Tests replace it.
    std::function<void(int seat)> loadUserRecord;
    // Whether the line to the game server is down now; the default asks the connection. Tests replace it.
    std::function<bool()> lineIsDown;
    // The local seat is held: the server settles a silent seat's turn and the line is down, so whatever this table
    // played now would reach the server late and be refused. Taps are refused and the timer's automatic move waits.
    [[nodiscard]] bool LocalSeatHeld() const;
    // How many of the local seat's turns the server played this game (its time ran out there).
    [[nodiscard]] int serverSettledTurns() const { return serverSettledTurns_; }

    // The table's own buttons, connected by the scene.
    zt::ConnectionBag uiConnections;

    zt::Signal<GamePhase> gameStateUpdated;
    // Run when a game is closed or a round ends.
    zt::Signal<> OnGameFinishedCB;
    // The server's end_game alert was shown (the bot ends its game there).
    zt::Signal<> onGameEndedEarly;

    std::optional<int> roundWinner() const { return round_ ? round_->roundWinner() : std::nullopt; }
    // The prize the server says it paid the winner, when it says.
    [[nodiscard]] std::optional<double> prize() const { return prize_; }
    // Whether `card` (of the local hand, or being dragged out of it) would leave only melds on the finish pile.
    [[nodiscard]] bool DeclarationHolds(const Card& card) const;
    // The card of the local 14-card hand that would declare now, when there is one (the table hints it).
    [[nodiscard]] const Card* DeclarationHint() const;
    void SetPlayerRecord(int seat, const std::string& username, int avatarIndex);

  private:
    void InitPlayers();
    void Subscribe(zt::RummySocketServer& connection);
    void StartNewMatch(const zt::PlayerCardsReponce& cardsData);
    zt::Task<void> DealRoutine(DealResult deal);
    void Send(zt::RummySocketEvents event, std::optional<zt::TextMap> data = std::nullopt);
    void OnRoundMessage(const OutgoingMessage& message);
    void ServerPlayedLocalTurn(const zt::CardDropped& data);
    void OnPhaseChanged(GamePhase phase);
    void OnAutomaticAction(int seat, AutomaticAction action);
    zt::Task<void> AutomaticRoutine(AutomaticAction action);
    void TakeCard(bool fromStock, bool automatic);
    void DiscardSelectedCard(Card& card);
    void DeclareLocal(Card& card);
    // A card dropped on the finish pile while the rest would hold deadwood: ask first.
    void AskBeforeDeclaring(CardView& view);
    void LeaveServer();
    // Puts the cards of these moves straight into place (hidden-hand swaps, the end's reveal).
    void SnapIntoPlace(const std::vector<CardMove>& moves);
    void Animate(const CardMove& move, float time, std::function<void()> onLanded = {});
    void UnzoomAll();
    void RunLockCooldown();
    void Shake(zt::Node* pile);
    void EndThisGame();
    void Relayout();
    void UpdateDiscardButton();
    void ClosePromptWhenTooLate();
    void RefreshPanels();
    void ReturnDraggedCard(CardView& view);
    [[nodiscard]] bool IsClosed() const { return !round_ || round_->gamePhase() == GamePhase::GameEnded; }

    Nodes nodes_;
    std::unique_ptr<CardTable> table_;
    std::unique_ptr<RoundState> round_;
    std::unique_ptr<SortingBtn> sortingBtn_;
    std::unique_ptr<CardHolder> dragHolder_;  // "CardHolder": where a dragged card lies while it is out of the hand
    std::vector<CardView*> views_;
    std::map<const Card*, CardView*> viewOf_;
    std::vector<Player> playerList_;
    GameType gameType_ = GameType::Quick;
    Bid bid_;
    GameData gameData_;
    zt::RummySocketServer* connection_ = nullptr;
    zt::ConnectionBag subscriptions_;
    CardView* dragged_ = nullptr;
    std::size_t placeHolderSiblingIndex_ = 0;
    bool handLocked_ = false;
    bool dealing_ = false;
    bool roundEndLayout_ = false;
    double pileLockUntil_ = -1.0;
    uint64_t gameCounter_ = 0;
    zt::RoutineHandle dealRoutine_;
    zt::RoutineHandle automaticRoutine_;
    std::vector<const Card*> lastOrder_;
    std::optional<double> prize_;
    int serverSettledTurns_ = 0;
    // The open "declaring now loses" prompt, until one of its buttons or the table closes it.
    zt::AlertSlider* declarePrompt_ = nullptr;
};

}  // namespace Rummy
