#pragma once
// ServerAdapter is the Rummy table's side of the game server: what goes to the wire and what comes from it.
//
// Incoming: one handler per message the server sends. Each reads and checks its payload (a message without what it
// needs, or naming a seat it cannot name, is dropped and logged) and hands the turn controller (or, for a round's or
// the match's end and the next deal, the table) plain values; it keeps no game state of its own. It is also where
// the table takes the server's decisions: a card_dropped marked as decided by the server is the turn the server
// played for the silent local seat, accepted only from a server that announced in the deal that it settles timeouts.
//
// What the server says about a round while that round's deal is not yet on the table (the first deal in and the
// table not yet up, the next round's deal held until the standings have been shown, or any deal still being laid
// out) waits, in order, and is taken once the deal is down: a recovered line or a server that did not wait for this
// table brings the deal and that round's first turns together. The match's end (on_game_ended, end_game) is taken at
// once.
//
// Outgoing: the round's messages, mapped to the wire's events and sent on the game's connection. It also answers
// whether the line is down.
//
// Owned by the GameManager; its subscriptions to the connection end with it or with LeaveServer. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/models/CardDropped.h"
#include "core/models/FetchedCardData.h"
#include "core/models/GameEndedData.h"
#include "core/models/PileShuffled.h"
#include "core/models/PlayerCardsReponce.h"
#include "core/models/RoundEndedData.h"
#include "net/RummySocketEvents.h"
#include "net/SocketPayload.h"
#include "platform/engine/Signal.h"
#include "rummy/rules/RoundState.h"

namespace zt {
class RummySocketServer;
}

namespace Rummy {

class GameManager;

class ServerAdapter {
  public:
    explicit ServerAdapter(GameManager& manager);

    // The game's connection (none: a table without a server); outgoing messages go there.
    void UseConnection(zt::RummySocketServer* connection) { connection_ = connection; }
    [[nodiscard]] zt::RummySocketServer* connection() const { return connection_; }
    void Subscribe(zt::RummySocketServer& connection);
    void Unsubscribe() { subscriptions_.Clear(); }
    // Leaves the game server for good: no message of this game reaches the table any more, and the line is closed.
    void Leave();

    // --- outgoing ---
    // A message of the round, as the wire's event.
    void Send(const OutgoingMessage& message);
    void Send(zt::RummySocketEvents event, std::optional<zt::TextMap> data = std::nullopt);
    // Whether the line to the game server is down now.
    [[nodiscard]] bool LineIsDown() const { return lineIsDown && lineIsDown(); }

    // Outgoing events. The default sends through the game's connection; tests replace it.
    std::function<void(zt::RummySocketEvents, std::optional<zt::TextMap>)> sendEvent;
    // Whether the line to the game server is down now; the default asks the connection. Tests replace it.
    std::function<bool()> lineIsDown;

    // The deal is down: what waited for it is taken now, in order.
    void ReleaseHeld();
    // The game closed: what waited is dropped.
    void DropHeld() { held_.clear(); }
    [[nodiscard]] std::size_t HeldCount() const { return held_.size(); }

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
    // `on_round_ended`: a round of a match of several rounds is over.
    void RoundEnded(const zt::RoundEndedData& data);
    // A `deal_cards` once the game has started: the next round's, in a match of several rounds.
    void DealCards(const zt::PlayerCardsReponce& data);

  private:
    void ServerPlayedLocalTurn(const zt::CardDropped& data);
    // True (and `later` kept) while a deal is not yet on the table.
    bool Held(std::function<void()> later);

    GameManager& manager_;
    zt::RummySocketServer* connection_ = nullptr;
    zt::ConnectionBag subscriptions_;
    std::vector<std::function<void()>> held_;
    bool releasing_ = false;
};

}  // namespace Rummy
