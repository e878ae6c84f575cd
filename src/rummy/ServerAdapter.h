#pragma once
// ServerAdapter is the Rummy table's side of the game server: one handler per message the server sends. Each
// reads and checks its payload (a message without what it needs, or naming a seat it cannot name, is dropped and
// logged) and hands the round controller plain values; it keeps no game state of its own. It is also where the
// table takes the server's decisions: a card_dropped marked as decided by the server is the turn the server played
// for the silent local seat, accepted only from a server that announced in the deal that it settles timeouts.
//
// Owned by the GameManager; its subscriptions to the connection end with it or with LeaveServer. Main thread only.
#include <string>

#include "core/models/CardDropped.h"
#include "core/models/FetchedCardData.h"
#include "core/models/GameEndedData.h"
#include "core/models/PileShuffled.h"
#include "net/SocketPayload.h"
#include "platform/engine/Signal.h"

namespace zt {
class RummySocketServer;
}

namespace Rummy {

class GameManager;

class ServerAdapter {
  public:
    explicit ServerAdapter(GameManager& manager) : manager_(manager) {}

    void Subscribe(zt::RummySocketServer& connection);
    void Unsubscribe() { subscriptions_.Clear(); }

    // One per server message (public so that tests can play a server).
    void StartTurn(const std::string& playerId);
    void NextTurn(const std::string& playerId);
    void CardFetched(const zt::FetchedCardData& data);
    void CardTakenFromDeck(const zt::CardDropped& data);
    // `card_dropped`: the opponent's discard; or, marked as decided by the server, the turn it played for the
    // local seat.
    void CardDropped(const zt::CardDropped& data);
    void OnCardTakenFromPile(const zt::CardDropped& data);
    void turn_passed();
    void OnShufflePile(const zt::PileShuffled& data);
    void GameFinished(const zt::TextMap& data);
    // `on_game_ended`; a relaying server sends it bare (an empty record): the seat in turn then wins.
    void GameEndged(const zt::GameEndedData& data = {});

  private:
    void ServerPlayedLocalTurn(const zt::CardDropped& data);

    GameManager& manager_;
    zt::ConnectionBag subscriptions_;
};

}  // namespace Rummy
