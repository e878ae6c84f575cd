#pragma once
// MultiplayerManager is the wait for opponents: one Socket.IO connection to the matchmaking server (its default
// namespace) whose handshake is the request itself (query `playerId` and `contestId`, the stored token as the auth
// object). It sends nothing; leaving the queue is disconnecting. When the server reports `match_found`, the
// match id is stored under KMatchId in the encrypted preferences, where the game scenes look for it, and
// onMatchFound is raised with it. A match id that is missing, or that is not a plain identifier (letters, digits,
// '-' and '_'; it goes into REST paths later), is dropped. When the server refuses the request (`match_refused`
// {message}: an unknown contest, too little balance) onMatchRefused is raised with its message (shortened, and a
// default when there is none); the server closes the connection after it. A line lost while waiting is
// reconnected by the Socket.IO client, and the new handshake puts the player back in the contest's queue.
//
// A component that the match-finding popover adds to its own object while it waits and destroys afterwards;
// destroying it disposes of the connection. Main thread only: events are delivered from the frame loop.
#include <string>
#include <string_view>

#include "net/SocketConnection.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace zt {

class MultiplayerManager : public Component {
  public:
    MultiplayerManager();
    ~MultiplayerManager() override;
    void OnDestroy() override;

    // Joins the contest's queue on the matchmaking server at `url` (replacing any earlier connection); not awaited.
    void ConnectServer(std::string url, std::string contestId);
    // Leaves the queue.
    void Disconnect();
    [[nodiscard]] bool IsConnected() const { return socket.Connected(); }

    // Whether `matchId` is a plain identifier that may be stored and put into a REST path.
    [[nodiscard]] static bool IsPlainIdentifier(std::string_view matchId);

    SocketConnection socket;
    std::string serverUrlLink;
    Signal<const std::string&> onMatchFound;    // the match id
    Signal<const std::string&> onMatchRefused;  // the server's reason, fit to show
};

}  // namespace zt
