#pragma once
// BotWallet gives the built-in player the money steps a person takes around a paid game, through the same screens
// and taps: before it queues, it verifies its identity on the KYC page (Aadhaar OTP) and adds cash in the store
// (the offer of the asked amount, paid through the development server's sandbox gateway); after the game, back in
// the main menu through the game-over screen, it withdraws all its winnings to a UPI address it registers, when they
// reach the minimum. Around both it reads what a person would see (the wallet page and the transactions page) and what
// the server's own records say, and puts the two readings in the bot's report under "wallet".
//
// Turned on by the environment variable ZT_BOT_WALLET ("deposit=50"); without it the bot plays as before. The
// program hands it to the BotRunner, which runs its steps at their places in the run. Lives on the persistent
// root; main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

namespace zt {

class Node;

class BotWallet : public Component {
  public:
    static constexpr const char* kEnvironment = "ZT_BOT_WALLET";
    // Reads ZT_BOT_WALLET and, when set, makes the wallet steps on a new child of `root`; nothing when it is not
    // set.
    static BotWallet* FromEnvironment(Node& root);

    // On the main menu before the bot goes to its contest: verification, the deposit, the figures. False when a
    // step failed; the run has then ended with an error report.
    Task<bool> BeforeGame();
    // Back on the main menu after the game: the withdrawal and the figures; ends the run with `gameReport` and the
    // wallet's readings as the report.
    void StartAfterGame(std::string gameReport);

    int depositAmount = 0;

  private:
    Task<void> AfterGame(std::string gameReport);
    Task<bool> VerifyKyc();
    Task<bool> Deposit();
    Task<bool> Withdraw();
    // The wallet page's figures, the transactions page's rows and the server's wallet and history, as JSON.
    Task<std::string> ReadFigures();

    std::string before_;
    std::string failure_;
};

}  // namespace zt
