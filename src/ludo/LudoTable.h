#pragma once
// Where each named object of the Ludo table lives. The rules (rules/) decide; the scene components here show their
// events and forward taps and the game server's messages.
//
// | Name                      | Played by                                                                        |
// |---------------------------|----------------------------------------------------------------------------------|
// | `Gamemanager`             | LudoTable (this file, component type "Gamemanager") around LudoRules' turn flow:  |
// |                           | start, NextTurn, TurnFinished, CheckForGameover, OnTimerRunout, disconnections    |
// | `GameDirector`            | GameDirector (match set-up, game-server connection, start wait)                  |
// | `PlayerControls`          | SeatState (flags, timer, tokens that may move) and LudoRules' StartTurn,         |
// |                           | TimerRunout, OnDiceRolled, OnMoveToken; PlayerSeatView (name, photo, ring, hand) |
// | `LudoPlayer`              | SeatState (id, colour, section, Mistries, currentState, moves, points)           |
// | `DiceController`          | DiceRules (values shown, GetDiceRollValue) and SeatState's dice fields; the roll |
// |                           | on screen in PlayerSeatView::PlayRoll                                            |
// | `OddsController`          | rules/OddsController                                                             |
// | `DiceDrawerController`    | rules/DiceDrawer (values, currentMove) and DiceDrawerView (the drawer on screen)  |
// | `MovesLeftController`     | DiceDrawerView::UpdateMoves                                                      |
// | `TokenMovement`           | BoardModel::MoveToken / MoveTokenForce (landing, capture, extra turn) and         |
// |                           | LudoBoardView::AnimateMove (the jumps, the run back, the layout of a shared tile) |
// | `TokenMovementEffect`     | LudoBoardView::ShowMoveEffect                                                    |
// | `LudoBoard`, `PlayerSection`, `BoardTile`, `BoardTileHome` | BoardGeometry (paths, safe squares), BoardModel and |
// |                           | TileState (occupants), LudoBoardView (board picture, highlight, points panels)   |
// | `PlayerToken`             | TokenState (index, ID, colour) and LudoBoardView's token views (glow, pulse)     |
// | `BoardColorsUtils`        | rules/BoardColorsUtils; LudoArt::ToColor                                         |
// | `GameTimer`               | rules/GameClock and the table's game timer label                                 |
// | `EmojiReactionManager`    | EmojiReactionManager                                                             |
// | `QuitConfirmation`        | QuitConfirmation (in the shared sheet frame)                                     |
// | `GameoverViewController`, `GameoverListCell` | GameoverViewController (the GameOver scene)                   |
// | `AudioManager`            | core/AudioManager, played through LudoAudio                                      |
//
// LudoTable is the Gamemanager of the GameScene scene: it owns the rules of the game being played (LudoRules) and
// the pictures around them (the board, the four seat panels, the Turbo drawer, the game timer, the panels for a
// disconnection and a failure to start, reactions and the quit sheet), advances the rules' timers every frame,
// turns each of the rules' events into the animation, sound or message it asks for, and reports back when a roll
// or a move has ended on screen (always, also for a seat that has left, since the next turn waits on it). Taps on
// the local dice and tokens go to the rules; what the rules send goes out through onSend. When the game ends it
// records the final table (LudoTableReport) and loads the GameOver scene. Positions and sizes are in TableLayout.
//
// The GameDirector sets it up (SetupTable, SetSeatId, RevealBoard, PlaceTokens) and starts it (StartMatch); the
// game server's messages reach the rules through Rules(). A scene singleton on the GameScene root. Main thread.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ludo/LudoTableReport.h"
#include "ludo/rules/LudoEvent.h"
#include "ludo/rules/LudoRules.h"
#include "ludo/rules/LudoTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Task.h"

namespace zt {
class Button;
class ConnectionOverlay;
class CanvasGroup;
class Image;
class IUniformRandom;
class Label;
class Node;
}  // namespace zt

namespace zt::ludo {

class DiceDrawerView;
class EmojiReactionManager;
class LudoBoardView;
class PlayerSeatView;
class QuitConfirmation;

struct LudoTableConfig {
    GameMode mode = GameMode::Classic;
    int playerCount = 2;
    BoardColors localColor = BoardColors::Blue;
    std::string localId;
    bool devMode = false;
    std::string matchId;
};

class LudoTable : public Component {
  public:
    static constexpr const char* kTypeName = "Gamemanager";
    LudoTable();
    ~LudoTable() override;

    // Builds the table's nodes under `root` (the scene root); the board stays transparent until RevealBoard.
    void Build(Node& root);
    void Update(float deltaTime) override;

    // --- set-up (the match director) ---
    // Creates the seats (seat 0 the local player, the others with provisional ids "1", "2", ...), colours the
    // sections and lays out the board for the mode. `random` draws the dice and the drawer (null: libsodium).
    void SetupTable(const LudoTableConfig& config, std::unique_ptr<IUniformRandom> random = nullptr);
    void SetSeatId(int seat, const std::string& id);
    // The match's player list in the server's order (ties at the end of time go to the earlier player).
    void SetMatchOrder(const std::vector<std::string>& players);
    void SetSeatProfile(int seat, const std::string& name, SpritePtr photo, std::optional<Color> backdrop);
    void SetPrize(const std::string& text);
    void RevealBoard();
    // Classic: the tokens pop in in their bases; Turbo and Timer: every token on its start tile.
    void PlaceTokens();
    // Gamemanager.Initialize: the server started the match with this player.
    bool StartMatch(const std::string& firstPlayerId);

    // --- panels ---
    void SetLoadingText(const std::string& text);
    void HideLoadingCover();
    // The failToStart panel with its 3, 2, 1 countdown, then `then`.
    void ShowFailToStart(std::function<void()> then);
    // A clear message and a way back to the main menu (match lookup failed, contest missing, ...).
    void ShowSetupError(const std::string& message);
    // match_called_off: the called-off notice with "Main Menu" over the table; nothing more of this match is played
    // or shown. `players` is the match's seat count as the server says it (0: the table's own).
    void ShowCalledOff(int players);
    [[nodiscard]] bool CalledOff() const { return rules_ && rules_->CalledOff(); }

    // --- input from the game server (also used by tests) ---
    void OnEmojiReaction(const std::string& playerId, int value);
    // Drains and shows the rules' events now (Update does it every frame).
    void Pump();

    // --- the line to the game server ---
    void OnLineDown();
    // recovered: the server kept the session and replayed what was missed (already handed to the rules).
    void OnLineUp(bool recovered);
    void OnLineLost(const std::string& why);
    [[nodiscard]] ConnectionOverlay* ConnectionView() const { return connection_; }

    // Gamemanager.BackButtonPressed: the alert asking whether to quit.
    void BackButtonPressed();
    // Leaves the game server and the table (two players: the game-over screen; four: the main menu).
    void QuitTable();

    // What the rules send: the game server connection puts it on the wire.
    Signal<const LudoOutgoing&> onSend;
    // Raised when the table leaves the game on purpose (disconnect from the game server).
    Signal<> onQuit;
    // Raised with the final table just before a table whose connection was lost goes back to the main menu.
    Signal<const LudoTableReport&> onLeavingLostGame;

    [[nodiscard]] LudoRules* Rules() const { return rules_.get(); }
    [[nodiscard]] LudoBoardView* Board() const { return board_; }
    [[nodiscard]] PlayerSeatView* SeatView(int seat) const;
    [[nodiscard]] PlayerSeatView* SectionView(int section) const { return seatViews_[section]; }
    [[nodiscard]] DiceDrawerView* Drawer() const { return drawer_; }
    [[nodiscard]] EmojiReactionManager* Reactions() const { return reactions_; }
    [[nodiscard]] QuitConfirmation* QuitSheet() const { return quitSheet_; }
    [[nodiscard]] Label* GameModeLabel() const { return gameModeLabel_; }
    [[nodiscard]] Label* WinningLabel() const { return winningLabel_; }
    [[nodiscard]] Label* LoadingLabel() const { return loadingLabel_; }
    [[nodiscard]] Node* DisconnectionPanel() const { return disconnected_; }
    [[nodiscard]] Node* ErrorPanel() const { return errorPanel_; }
    [[nodiscard]] Button* BackButton() const { return backButton_; }
    [[nodiscard]] Node* DoublePointsNotice() const { return doubleXpNoti_; }
    [[nodiscard]] const LudoTableConfig& Config() const { return config_; }
    [[nodiscard]] bool Ending() const { return ending_; }
    // Rolls and moves being shown that the rules wait for.
    [[nodiscard]] int PendingAnimations() const { return pendingAnimations_; }

    // The final table as it stands now, with the server's verdict once it has sent one.
    [[nodiscard]] struct LudoTableReport MakeReport() const;
    // The server's verdict as the table shows it: a line per player in the server's order ("1. Asha  66"), and a
    // line on a tie in points at the end of a Timer game. Empty when the server sent no order.
    [[nodiscard]] static std::string VerdictText(const ServerVerdict& verdict, GameMode mode,
                                                 const std::function<std::string(const std::string&)>& nameOf);
    [[nodiscard]] Label* VerdictLabel() const { return verdictLabel_; }
    // Where reactions of the seat with this id show (in the canvas), or nothing.
    [[nodiscard]] std::optional<Vec2> SeatPosition(const std::string& playerId) const;

  private:
    // Building, in the order the nodes are made (later ones draw over earlier ones).
    void BuildBoardAndSeats(Node& root);
    void BuildHeader(Node& root);
    void BuildBoardNotices(Node& root);
    void BuildReactionsAndQuitSheet(Node& root);
    void BuildPanels();

    // Showing one event of the rules: Apply hands it to the part of the table it concerns.
    void Apply(const LudoEvent& event);
    void ShowTurnEvent(const LudoEvent& event);
    void ShowDiceEvent(const LudoEvent& event);
    void ShowBoardEvent(const LudoEvent& event);
    void ShowTableEvent(const LudoEvent& event);
    void ShowOneMinuteLeft();
    void OnTokenClicked(int section, int id);
    void OnLocalDicePressed();
    void ShowDoublePointsNotice();
    void RefreshAudioToggles();
    Task<void> DisconnectionView();
    Task<void> GameFinishedView();
    Task<void> Countdown(Label* label, std::function<void()> then);
    void EndGameAndLoad(int scene);
    void LeaveLostGame();
    void TrackCatchUp();
    [[nodiscard]] int SectionOf(int seat) const;
    [[nodiscard]] bool IsLocal(int seat) const;

    LudoTableConfig config_;
    std::unique_ptr<IUniformRandom> random_;
    std::unique_ptr<LudoRules> rules_;

    Node* root_ = nullptr;
    Node* boardNode_ = nullptr;
    CanvasGroup* boardGroup_ = nullptr;
    LudoBoardView* board_ = nullptr;
    std::array<PlayerSeatView*, kSectionCount> seatViews_{};
    DiceDrawerView* drawer_ = nullptr;
    EmojiReactionManager* reactions_ = nullptr;
    QuitConfirmation* quitSheet_ = nullptr;
    Node* overlay_ = nullptr;
    Label* gameTimerLabel_ = nullptr;
    Node* timeLeftNoti_ = nullptr;
    Label* gameModeLabel_ = nullptr;
    Label* winningLabel_ = nullptr;
    Button* backButton_ = nullptr;
    Node* cover_ = nullptr;
    CanvasGroup* coverGroup_ = nullptr;
    Label* loadingLabel_ = nullptr;
    Node* failToStart_ = nullptr;
    Label* failToStartLabel_ = nullptr;
    Node* disconnected_ = nullptr;
    Label* disconnectionLabel_ = nullptr;
    Node* errorPanel_ = nullptr;
    Label* errorLabel_ = nullptr;
    Node* gameFinished_ = nullptr;
    Label* verdictLabel_ = nullptr;
    Node* doubleXpNoti_ = nullptr;
    Image* musicToggle_ = nullptr;
    Image* soundToggle_ = nullptr;
    int pendingAnimations_ = 0;
    bool ending_ = false;
    ConnectionOverlay* connection_ = nullptr;
    std::vector<LudoTableReport::Outage> outages_;
    double lineDownAt_ = -1;  // real seconds when the line went down, while it is down
    double lineUpAt_ = -1;    // real seconds when it came back, until the replay is applied
    ConnectionBag connections_;
};

}  // namespace zt::ludo
