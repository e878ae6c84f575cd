#pragma once
// BotRunner takes the built-in player through the screens a person uses, with synthesised taps and typing only:
// the login screen (the phone number from --phone, the one-time password from ZT_BOT_OTP, which the development
// server gives the bots it starts), the name prompt, then on the main menu the home page's game tile, the mode of
// the contest named by --contest, the player count and a colour, the contest's cell, the confirmation, and the
// match-finding sheet, where it waits like a person until the table loads; the table's own bot driver plays.
// With ZT_BOT_RETURN_TO_LOBBY=1 it also leaves the finished table for the main menu before it reports.
// A stage that cannot be completed ends the run with an error report. Lives on the persistent root. Main thread
// only.
#include <optional>
#include <string>

#include "core/models/TableData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"

namespace zt {

class BotWallet;
class Node;

class BotRunner : public Component {
  public:
    // The money steps around the game (nothing: the bot only plays); set before Begin.
    void UseWallet(BotWallet* wallet) { wallet_ = wallet; }
    // Starts the run from the start-up scene.
    void Begin();

  private:
    void OnSceneLoaded(int index);
    Task<void> LogIn();
    // From the main menu to a found match, one screen a step; each false step has ended the run with Fail.
    Task<void> EnterLobby();
    Task<bool> AnswerNamePrompt();
    Task<std::optional<TableData>> ListedContest();
    Task<bool> OpenContestList(const TableData& contest);
    Task<bool> ChooseContest(const TableData& contest);
    Task<void> WaitForMatch();
    Task<void> LeaveTable();
    // Ends the run with an error report naming `why` and the stage; Failed does that and gives false.
    void Fail(const std::string& why);
    bool Failed(const std::string& why);

    BotWallet* wallet_ = nullptr;
    Connection sceneLoaded_;
    std::string otp_;
    std::string stage_ = "starting";
    bool queued_ = false;
};

}  // namespace zt
