#pragma once
// RummySocketServer is the Rummy table's connection to the game server (namespace "/rummyserver"). It makes a new
// connection for each match, naming the player and the match in the handshake query and proving the player with
// the stored token, reads each incoming event into its payload model (or a text map) and raises the matching
// signal, and sends the table's reports. It keeps no game state; the table's subscriptions end with their
// Connections, so subscribers of an earlier game are never called.
//
// A persistent single instance (SingletonWithGameobject): it survives scene loads; destroying it disposes of the
// connection. Main thread only: events are delivered from the frame loop. A payload that does not read as its
// model, or lacks the text member its handler reads (`playerId`, `message`), is dropped without a signal.
#include <optional>
#include <string>

#include "core/Singletons.h"
#include "core/models/CardDropped.h"
#include "core/models/FetchedCardData.h"
#include "core/models/GameEndedData.h"
#include "core/models/PileShuffled.h"
#include "core/models/PlayerCardsReponce.h"
#include "core/models/RoundEndedData.h"
#include "net/RummySocketEvents.h"
#include "net/SocketConnection.h"
#include "net/SocketPayload.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"

namespace zt {

class RummySocketServer : public Component, public SingletonWithGameobject<RummySocketServer> {
  public:
    static constexpr const char* kTypeName = "RummySocketServer";

    RummySocketServer();
    ~RummySocketServer() override;
    void OnDestroy() override;

    // Sets the address to connect to: the socket base address followed by "/rummyserver".
    void Initialize(std::string url);
    // Makes a new connection for the match (replacing any previous one) and completes when the attempt completes:
    // true when connected, false when refused or unreachable, or when no user is logged in.
    Task<bool> ConnectServer(std::string matchId);
    // Emits the event's name with `data` (or null) as its one argument; completes with whether it was written.
    Task<bool> SendEvent(RummySocketEvents eventName, std::optional<TextMap> data);
    // Leaves the game server; no reconnection follows.
    void Disconnect();
    [[nodiscard]] bool IsConnected() const { return socket.Connected(); }

    Signal<const PlayerCardsReponce&> OnDealCard;       // deal_cards
    Signal<const FetchedCardData&> OnCardFetched;       // card_fetched
    Signal<const CardDropped&> OnCardTakenFromDeck;     // card_taken_from_deck
    Signal<const CardDropped&> OnCardDropped;           // card_dropped
    Signal<const CardDropped&> OnCardTakenFromDiscard;  // card_taken_from_discard_confirm
    Signal<> OnTurnPassed;                              // turn_passed
    Signal<const GameEndedData&> OnGameEnded;           // on_game_ended (an empty record from a bare event)
    Signal<const RoundEndedData&> OnRoundEnded;         // on_round_ended
    Signal<const std::string&> OnPlayerDisconnected;    // player_disconnected: `playerId`
    Signal<const std::string&> OnStartTurn;             // start_turn: `playerId`
    Signal<const std::string&> OnNextTurn;              // next_turn: `playerId`
    Signal<const PileShuffled&> OnShufflePile;          // shuffle_pile
    Signal<const TextMap&> OnGameFinished;              // end_game
    Signal<const std::string&> OnError;                 // error: `message`
    Signal<const TextMap&> OnMatchCalledOff;            // match_called_off: `players`, `absent`, ...

    SocketConnection socket;
    std::string serverUrlLink;

  private:
    void RegisterHandlers(SocketIOClient& client);
};

}  // namespace zt
