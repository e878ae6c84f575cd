#pragma once
// SocketServer is the Ludo table's connection to the game server (namespace "/gameserver"). It opens one connection
// per match, naming the player and the match in the handshake query and proving the player with the stored token,
// turns each incoming event into the typed signal below, and sends the table's messages. It keeps no game state:
// the table's components subscribe to its signals while the table is set up, and a subscription ends when its
// Connection does, so subscribers of an earlier table are never called.
//
// A persistent single instance (SingletonWithGameobject): it survives scene loads; destroying it disposes of the
// connection. Main thread only: events are delivered from the frame loop. A payload that lacks a member its
// handler reads, or whose `value` or `tokenId` is not an integer, is dropped without a signal.
#include <optional>
#include <string>

#include "core/Singletons.h"
#include "net/SocketConnection.h"
#include "net/SocketPayload.h"
#include "net/SocketServerMessages.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"

namespace zt {

class SocketServer : public Component, public SingletonWithGameobject<SocketServer> {
  public:
    static constexpr const char* kTypeName = "SocketServer";

    SocketServer();
    ~SocketServer() override;
    void OnDestroy() override;

    // Sets the address to connect to: the socket base address followed by "/gameserver".
    void Initialize(std::string url);
    // Makes a new connection for the match (replacing any previous one) and completes when the attempt completes:
    // true when connected, false when refused or unreachable, or when no user is logged in.
    Task<bool> ConnectServer(std::string matchId);
    // Emits `eventName` with `data` (or null) as its one argument; completes with whether it was written.
    Task<bool> SendEvent(std::string eventName, std::optional<TextMap> data);
    // Emits one of the table's messages under its event name (ToWire).
    Task<bool> Send(const LudoOutgoing& message);
    // Leaves the game server; no reconnection follows.
    void Disconnect();
    [[nodiscard]] bool IsConnected() const { return socket.Connected(); }

    Signal<const std::string&> onStartMatch;          // start_match: the first player's id
    Signal<const std::string&> onPlayerDisconnected;  // player_disconnected: the player's id
    Signal<const TextMap&> onDiceClicked;             // Dice_Clicked: `value` is an integer
    Signal<const TextMap&> onDiceRolled;              // Dice_Rolled
    Signal<const TextMap&> onTokenMoved;              // MoveToken: `playerId`, integer `tokenId`
    Signal<const TextMap&> onGameFinished;            // Game_Finished
    Signal<const TextMap&> onEmojiReaction;           // Emoji_Reaction: `playerId`, integer `value`
    Signal<const std::string&> onTurnMissed;          // Turn_Missed: the player's id
    Signal<const std::string&> onNextTurn;            // NextTurn: the player whose turn ended
    // start_match's whole payload, raised just before onStartMatch: what the server announces it decides
    // (settlesTimeouts "true").
    Signal<const TextMap&> onStartMatchPayload;
    // Dice_Drawer: `playerId` and `values`, the Turbo drawer a server that draws the dice dealt for that player.
    Signal<const TextMap&> onDiceDrawer;
    // Turn_Timeout: `playerId` (may be "", the seat whose turn it is) and `rolled` ("true"/"false"); a server with
    // its own board adds `tokenId` and `board`.
    Signal<const TextMap&> onTurnTimeout;
    // match_called_off: a matched player never reached the table, no game is played and every fee is refunded
    // (`matchId`, `reason`, `players`, `absent`, `refunded`).
    Signal<const TextMap&> onMatchCalledOff;

    SocketConnection socket;
    std::string serverUrlLink;

  private:
    void RegisterHandlers(SocketIOClient& client);
};

}  // namespace zt
