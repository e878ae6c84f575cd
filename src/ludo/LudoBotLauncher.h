#pragma once
// LudoBotLauncher takes a bot (zentaro --bot --contest ID --phone N) from start to the Ludo table: it logs in with
// the phone number and the OTP from ZT_BOT_OTP (or keeps a stored token that is still good), loads the profile and
// the contests, joins the contest's matchmaking queue through MultiplayerManager (until the lobby screens exist),
// and loads GameScene 3 s after the match is found, as the match finder does. A failure on the way ends the bot with
// an error report. A component on the persistent root; main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

namespace zt {
class App;
}

namespace zt::ludo {

class LudoBotLauncher : public Component {
  public:
    // Places the launcher on the persistent root and starts it (BotMode::contestId and BotMode::phone set).
    static LudoBotLauncher* Start(App& app);

    [[nodiscard]] const std::string& Stage() const { return stage_; }

  private:
    Task<void> Run();
    Task<bool> LogIn();
    void Fail(const std::string& why);

    std::string stage_ = "starting";
};

}  // namespace zt::ludo
