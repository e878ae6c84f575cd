#pragma once
// GameDirector sets up the GameScene table for the match that matchmaking found: it reads the stored match id, the
// match from the server and its contest from the cached list, seats the players (the local player in section 0,
// the others with their real ids rotated from the match's player list so every client plays the same turn order),
// lays out the board for the mode, connects to the Ludo game server, sends player_ready 2 s into the 60-second wait
// and hands over to the table when the server's start_match arrives, or cancels the match when it does not. A
// failure that leaves nothing to play (no match id, the match or its contest cannot be loaded, the local user is
// not in the match) shows a clear message and a way back to the main menu. A scene singleton beside the LudoTable.
// Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "core/models/LudoMessages.h"
#include "core/models/UserData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"

namespace zt::ludo {

class LudoTable;

class GameDirector : public Component {
  public:
    static constexpr const char* kTypeName = "GameDirector";
    void Start() override;

    // start_match: stop waiting and start the game with this player.
    void onMatchStart(const std::string& playerId);

    // "₹" followed by the amount in its default number format (18, 17.5).
    [[nodiscard]] static std::string PrizeText(double wonCoin);

    [[nodiscard]] bool Waiting() const { return waitingConnectionRoutine.Running(); }
    [[nodiscard]] bool Cancelled() const { return cancelled_; }
    [[nodiscard]] bool Started() const { return started_; }

  private:
    struct MatchSetup;

    // The set-up in its steps: the match, its contest and the local user (a message and nothing when one cannot be
    // had), the players' names and photos on their seats, then the game server and the wait for the others.
    Task<void> Run();
    Task<std::optional<MatchSetup>> LoadMatch();
    Task<void> ShowPlayers(UserData localUser, std::vector<std::string> seatIds);
    Task<void> JoinGameServer();
    Task<void> WaitForPlayersToJoin();
    void CancelMatchView();
    // match_called_off: the server gave the match up before it started (`players`: its seat count, 0 unknown).
    void CallOff(int players);
    // The game server's messages to the table and the rules, and the table's to the server.
    void ConnectTable();
    void ConnectTurnMessages();
    void ConnectLineAndEnd();
    void Send(LudoOutgoing message);

    LudoTable* table_ = nullptr;
    std::string matchId_;
    std::vector<std::string> players_;
    RoutineHandle waitingConnectionRoutine;
    Connection startMatch_;
    ConnectionBag connections_;
    bool cancelled_ = false;
    bool started_ = false;
};

}  // namespace zt::ludo
