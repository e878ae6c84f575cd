#pragma once
// RummyBotDriver is the built-in player of the Rummy table (zentaro --bot). It plays only as a person would, by
// taps and drags through the App's event system, what the rules' BotChoice judges: on its turn it takes a card (the
// discard pile's top when that card joins a meld, else the stock once the server has fetched its card), then either
// drags the one card whose loss leaves no deadwood onto the finish pile, or discards the card whose loss keeps the
// most melded points (dragging it onto the discard pile, or tapping it twice). When the game has been scored (in a
// match of several rounds: the match is over, every round played on the same table), or the server ends the game early,
// it writes the report (both hands, melds, deadwood and scores as this client saw them) through BotMode::Finish. A
// component of the Rummy scene, active only when BotMode::Active(); AttachRummyBot adds it when the scene is built. It
// reaches the table only through the table's public seams: the round controller's state and the round-end screen's
// signal, and taps and drags at the table's layout points. Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "rummy/RummyScene.h"
#include "rummy/TableReport.h"

namespace zt {
class Node;
}

namespace Rummy {

class CardView;
class GameManager;
class RoundEndScreen;

class RummyBotDriver : public zt::Component {
  public:
    void Start() override;

    GameManager* manager = nullptr;
    RoundEndScreen* roundEndScreen = nullptr;
    // Set to run without BotMode (tests); the report then only goes to onReport.
    bool forceActive = false;
    zt::Signal<const std::string&> onReport;

    struct Choice {
        std::string discard;   // the card to let go
        bool declare = false;  // onto the finish pile: the rest melds completely
    };
    // BotChoice's judgement, as the driver plays it: the choice for `hand` (14 cards), never `locked` (the card
    // just taken from the discard pile).
    [[nodiscard]] Choice ChooseDiscard(const std::vector<std::string>& hand, const std::string& locked);
    // Whether the discard pile's top card should be taken into `hand` (13 cards).
    [[nodiscard]] bool WantsDiscardTop(const std::vector<std::string>& hand, const std::string& top);

  private:
    zt::Task<void> Play();
    zt::Task<void> TakeTurnStep();
    zt::Task<void> DragCardTo(CardView& view, zt::Vec2 to);
    zt::Task<void> WaitForChange(int phaseBefore, double limit);
    void Report(const RoundOutcome& outcome);
    [[nodiscard]] static zt::Vec2 TouchPoint(const CardView& view);

    zt::ConnectionBag connections_;
    bool reported_ = false;
    int moves_ = 0;
};

// The scene table's hook: in bot mode, the built Rummy table gets its driver, and the round-end screen leaves the
// return to the main menu to the bot's runner.
void AttachRummyBot(const RummyScene::Parts& parts);

}  // namespace Rummy
