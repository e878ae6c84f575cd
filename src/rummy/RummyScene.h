#pragma once
// RummyScene is the landscape Rummy table (scene 5, "Rummy"): the felt with the stock, discard and finish piles,
// both seats' panels and hands, the sort, discard and leave controls, the 52 cards, the round-end screen, the
// scene's screens and popups, and the loading cover; the director, the round controller and the sound manager.
// RegisterRummyScene adds it to the program's scene table.
//
// Where each object of the Rummy table lives (src/rummy, its rules in src/rummy/rules):
//
// | Object                                   | Code                                                              |
// |------------------------------------------|-------------------------------------------------------------------|
// | `Rummy.GameDirector`                     | GameDirector                                                      |
// | `GameManager` (the round controller)     | GameManager: starts and closes games and rounds; the round's play |
// |                                          | TurnController, taps and drags HandInput, the drawing TableView,  |
// |                                          | the server side ServerAdapter                                     |
// | phases, turns, timers, take/discard rules | rules/RoundState (events drained by TurnController::Pump)        |
// | whether a declaration holds              | rules/MeldEvaluator (the table, its hint and the bot ask it)      |
// | `Player`, `Bid`                          | GameManager.h                                                     |
// | `PlayerUI`, `TurnTimer`                  | PlayerUI; rules/TurnTimer                                         |
// | `Card`, `CardsSequence`, `GameData`      | rules/Card, rules/CardsSequence, rules/GameData                   |
// | `Deck`, `DiscardPile`, `FinishPile`      | rules/Deck, rules/DiscardPile, rules/FinishPile (in CardTable)    |
// | `Hand`, `BotHand`, `Deadwood`            | rules/Hand, rules/BotHand, rules/Deadwood                         |
// | `CardsExtensions`, `Randomizer`          | rules/CardsExtensions, rules/Randomizer                           |
// | `SortingBtn`                             | rules/SortingBtn                                                  |
// | `Draggable`, `CardShadow`                | CardView (the card's node: moves, drags, its shadow)              |
// | `DropZone`                               | PileZone (the piles' nodes); the hand's drops in HandInput        |
// | `RoundEndScreen`, `PlayerCardsArea`,     | RoundEndScreen, ScoreBall; the rows' slots in CardsAreaLayout;    |
// | `MeldArea`, `DeadwoodArea`, `ScoreBall`  | the scores in rules/RoundScore                                    |
// | `UIManager`, `IHUD`, `StartScreen`       | UIManager, IHUD, StartScreen                                      |
// | `WindowBehaviour`, `PopupMessage`,       | WindowBehaviour, PopupMessage, DecisionPopup,                     |
// | `DecisionPopup`, `FullscreenTextMessage` | FullscreenTextMessage                                             |
// | `SoundManager`, `ObjectBobbing`          | SoundManager, ObjectBobbing                                       |
// | `RummySocketServer`, `RummySocketEvents` | net/RummySocketServer, net/RummySocketEvents                      |
// | card sizes, positions, animation times   | TableLayout (colours: Theme::CardTable)                           |
// | the built-in player                      | bot/rummy/RummyBotDriver (outside the table, through its seams)   |
#include <functional>
#include <utility>

#include "platform/engine/SceneManager.h"

namespace Rummy {

class GameManager;
class RoundEndScreen;

class RummyScene : public zt::Scene {
  public:
    static constexpr int kIndex = 5;
    static constexpr const char* kName = "Rummy";

    // The parts of a built table that whoever registers the scene may wire to (the built-in player does).
    struct Parts {
        zt::Node* root = nullptr;
        GameManager* manager = nullptr;
        RoundEndScreen* roundEndScreen = nullptr;
    };
    using BuiltHook = std::function<void(const Parts&)>;

    explicit RummyScene(BuiltHook onBuilt = {}) : onBuilt_(std::move(onBuilt)) {}

    void Build(zt::Node& root) override;
    [[nodiscard]] zt::Vec2 CanvasSize() const override { return {1920, 1080}; }

  private:
    BuiltHook onBuilt_;
};

}  // namespace Rummy

namespace zt {

// Adds the table to the scene table; `onBuilt` runs each time the table has been built.
void RegisterRummyScene(SceneManager& scenes, Rummy::RummyScene::BuiltHook onBuilt = {});

}  // namespace zt
