#pragma once
// BotRunner takes the built-in player from the start to a table: it logs in through the REST calls of the login
// screen (the phone number from --phone, the one-time password from the environment variable ZT_BOT_OTP, which
// the development server gives the bots it starts), stores the token as a login would, then lets the real start-up
// sequence run; on the main menu it joins the contest's queue through MultiplayerManager and, when a match is
// found, opens the game's table, whose bot driver plays. Lives on the persistent root. Main thread only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"

namespace zt {

class MultiplayerManager;

class BotRunner : public Component {
  public:
    // Starts the run: logs in, then loads the start-up scene.
    void Begin();

  private:
    Task<void> Run();
    void OnSceneLoaded(int index);
    void JoinQueue();

    Connection sceneLoaded_;
    Connection matchFound_;
    MultiplayerManager* matchmaking_ = nullptr;
    bool queued_ = false;
    bool matched_ = false;
};

}  // namespace zt
