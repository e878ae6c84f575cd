#pragma once
// LudoBotDriver is the built-in player at the Ludo table (zentaro --bot): when it is the local player's turn it
// waits a short think time and taps the dice, and when a choice of tokens is offered it taps one, exactly as a
// person would, through the engine's event system. It prefers a move that captures or reaches home, otherwise takes
// one at random. It reads the table only through its public seams (the rules' state, the seat and board nodes, the
// connection view) and acts only by tapping. When the table leaves a lost game it hands the bot's report over
// (BotMode), to be written back on the main menu. A component of the GameScene, present only in bot mode.
// Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"

namespace zt::ludo {

class LudoTable;

class LudoBotDriver : public Component {
  public:
    void Start() override;

    // The token the bot would press for the local seat now, or -1.
    [[nodiscard]] int ChooseToken() const;

    [[nodiscard]] int DiceTaps() const { return diceTaps_; }
    [[nodiscard]] int TokenTaps() const { return tokenTaps_; }

  private:
    Task<void> Play();
    [[nodiscard]] bool MayRoll() const;
    [[nodiscard]] bool MayChoose() const;

    LudoTable* table_ = nullptr;
    ConnectionBag connections_;
    int diceTaps_ = 0;
    int tokenTaps_ = 0;
};

}  // namespace zt::ludo
