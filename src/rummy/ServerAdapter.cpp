/*
 * Turns game-server messages into plain calls on the table and the turn controller, and the
 * round's outgoing messages into socket events. Most handlers first pass through Held, which
 * queues a copy of the call while a deal is awaited; ReleaseHeld replays the queue in order
 * through the same handlers. A handler then checks its payload against the round and drops what
 * does not fit, with or without a log line. Sending needs UseConnection and receiving needs
 * Subscribe, as neither does the other's work.
 */
#include "rummy/ServerAdapter.h"

#include <cmath>
#include <cstdlib>

#include "net/RummySocketServer.h"
#include "platform/log/Log.h"
#include "rummy/GameManager.h"
#include "rummy/PayloadRecords.h"
#include "rummy/TurnController.h"

namespace Rummy {

namespace {

constexpr int kLocal = RoundState::kLocalSeat;
constexpr int kOpponent = RoundState::kOpponentSeat;
// A prize beyond any contest's is not believed (nor shown).
constexpr double kMaxPrize = 1e9;
// The cards a hand holds between turns.
constexpr std::size_t kHandSize = 13;
// What may wait for a deal at most (see Held).
constexpr std::size_t kMaxHeld = 256;

// Decimal text of a sane amount; anything else is no prize.
std::optional<double> ReadPrize(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    char* end = nullptr;
    const double amount = std::strtod(text->c_str(), &end);
    // The whole text has to be a number: "12.50" gives 12.5, while "12abc" stops at the "a" and an
    // empty text reads nothing, so both give none. The finite check also refuses "nan", which
    // would slip past both range comparisons below.
    const bool number = end != text->c_str() && *end == '\0' && std::isfinite(amount);
    if (!number || amount < 0 || amount > kMaxPrize) return std::nullopt;
    return amount;
}

}  // namespace

ServerAdapter::ServerAdapter(GameManager& manager) : manager_(manager) {
    // With no connection the line does not count as down, so a table played without a server is
    // not taken for a broken one.
    lineIsDown = [this] { return connection_ != nullptr && !connection_->IsConnected(); };
}

void ServerAdapter::Leave() {
    // The server, seeing the line closed on purpose, counts the player out.
    Unsubscribe();
    if (connection_ != nullptr) connection_->Disconnect();
    connection_ = nullptr;
}

void ServerAdapter::Send(zt::RummySocketEvents event, std::optional<zt::TextMap> data) {
    if (sendEvent) {
        sendEvent(event, std::move(data));
        return;
    }
    if (connection_ == nullptr) return;
    // The routine takes everything as parameters because a coroutine copies those into its frame;
    // captures would live in the lambda, a temporary gone at the end of this statement while the
    // send may still be suspended.
    manager_.node()->StartRoutine([](zt::RummySocketServer* socket, zt::RummySocketEvents name,
                                     std::optional<zt::TextMap> payload) -> zt::Task<void> {
        co_await socket->SendEvent(name, std::move(payload));
    }(connection_, event, std::move(data)));
}

void ServerAdapter::Send(const OutgoingMessage& message) {
    using zt::RummySocketEvents;
    const auto withCode = [&] { return zt::TextMap{{"cardCode", message.cardCode}}; };
    switch (message.event) {
        case RoundMessage::cards_received:
            Send(RummySocketEvents::cards_received);
            break;
        case RoundMessage::request_card:
            Send(RummySocketEvents::request_card);
            break;
        case RoundMessage::card_taken_from_discard:
            Send(RummySocketEvents::card_taken_from_discard, withCode());
            break;
        case RoundMessage::drop_card:
            Send(RummySocketEvents::drop_card, withCode());
            break;
        case RoundMessage::end_turn:
            Send(RummySocketEvents::end_turn);
            break;
        case RoundMessage::game_ended:
            Send(RummySocketEvents::game_ended, withCode());
            break;
    }
}

void ServerAdapter::Subscribe(zt::RummySocketServer& connection) {
    // Dropping the earlier subscriptions first keeps a second call, for example with a new
    // connection, from handling one message twice.
    subscriptions_.Clear();
    subscriptions_ += connection.OnStartTurn.Connect([this](const std::string& id) { StartTurn(id); });
    subscriptions_ += connection.OnNextTurn.Connect([this](const std::string& id) { NextTurn(id); });
    subscriptions_ += connection.OnCardFetched.Connect([this](const zt::FetchedCardData& d) { CardFetched(d); });
    subscriptions_ +=
        connection.OnCardTakenFromDeck.Connect([this](const zt::CardDropped& d) { CardTakenFromDeck(d); });
    subscriptions_ += connection.OnCardDropped.Connect([this](const zt::CardDropped& d) { CardDropped(d); });
    subscriptions_ +=
        connection.OnCardTakenFromDiscard.Connect([this](const zt::CardDropped& d) { OnCardTakenFromPile(d); });
    subscriptions_ += connection.OnTurnPassed.Connect([this] { turn_passed(); });
    subscriptions_ += connection.OnShufflePile.Connect([this](const zt::PileShuffled& d) { OnShufflePile(d); });
    subscriptions_ += connection.OnGameFinished.Connect([this](const zt::TextMap& d) { GameFinished(d); });
    subscriptions_ += connection.OnGameEnded.Connect([this](const zt::GameEndedData& d) { GameEndged(d); });
    subscriptions_ += connection.OnRoundEnded.Connect([this](const zt::RoundEndedData& d) { RoundEnded(d); });
    subscriptions_ += connection.OnDealCard.Connect([this](const zt::PlayerCardsReponce& d) { DealCards(d); });
}

// Returns true when the caller must stop: the message was either queued or dropped. With 256
// waiting, the next one is replaced by a null marker, making 257, and later ones are dropped
// without a log line until the queue shrinks.
bool ServerAdapter::Held(std::function<void()> later) {
    if (!manager_.WaitsForDeal()) return false;
    // A round's first turns are a handful of messages; a flood beyond this is no game's and is dropped.
    if (held_.size() >= kMaxHeld) {
        if (held_.size() == kMaxHeld) {
            zt::Log::Warning("Rummy: too many messages before the deal is down; the rest are dropped");
            held_.push_back(nullptr);  // a marker past the limit: the warning is logged once
        }
        return true;
    }
    held_.push_back(std::move(later));
    return true;
}

void ServerAdapter::ReleaseHeld() {
    // A handler run below may lead to another release; that nested call returns at once and the
    // outer loop carries on, which keeps queued messages from being taken inside one another.
    if (releasing_) return;
    releasing_ = true;
    // A message taken may hold the rest again: the next round's deal, after this round's end.
    while (!held_.empty() && !manager_.WaitsForDeal()) {
        // The entry leaves the queue before it runs, so the queue is consistent if the handler
        // adds to it or clears it.
        std::function<void()> next = std::move(held_.front());
        held_.erase(held_.begin());
        if (next) next();
    }
    releasing_ = false;
}

void ServerAdapter::StartTurn(const std::string& playerId) {
    // The lambda copies the id, because the reference may not outlast this call. When replayed it
    // enters this method again, and Held lets it through since no deal is awaited then.
    if (Held([this, playerId] { StartTurn(playerId); })) return;
    manager_.turns().StartTurn(playerId);
}

void ServerAdapter::NextTurn(const std::string& playerId) {
    if (Held([this, playerId] { NextTurn(playerId); })) return;
    manager_.turns().NextTurn(playerId);
}

void ServerAdapter::CardFetched(const zt::FetchedCardData& data) {
    if (Held([this, data] { CardFetched(data); })) return;
    if (manager_.round() == nullptr || !data.card || !data.card->code) {
        zt::Log::Warning("Rummy card_fetched without a card code; ignored");
        return;
    }
    manager_.turns().CardFetched(ToWire(*data.card));
}

void ServerAdapter::CardTakenFromDeck(const zt::CardDropped& data) {
    if (Held([this, data] { CardTakenFromDeck(data); })) return;
    const RoundState* round = manager_.round();
    if (round == nullptr || !round->AppliesOpponentMoves()) return;
    // A missing player id is accepted here, but one that maps to another seat or to none is
    // refused. A missing card code is passed on as empty text.
    if (data.playerId && round->SeatOf(*data.playerId) != kOpponent) {
        zt::Log::Warning("Rummy card_taken_from_deck names no opponent seat; ignored");
        return;
    }
    manager_.turns().OpponentTookFromStock(data.cardCode.value_or(""));
}

void ServerAdapter::CardDropped(const zt::CardDropped& data) {
    if (Held([this, data] { CardDropped(data); })) return;
    // Any decidedBy value takes this path, even an unknown one, so such a message is not read as
    // an opponent's discard. The check comes before AppliesOpponentMoves because it concerns the
    // local seat.
    if (data.decidedBy) {
        ServerPlayedLocalTurn(data);
        return;
    }
    const RoundState* round = manager_.round();
    if (round == nullptr || !round->AppliesOpponentMoves()) return;
    const auto seat = data.playerId ? round->SeatOf(*data.playerId) : std::nullopt;
    if (seat != kOpponent || !data.cardCode) {
        zt::Log::Warning("Rummy card_dropped without the opponent's id or a card code; ignored");
        return;
    }
    manager_.turns().OpponentDiscarded(*data.cardCode);
}

void ServerAdapter::ServerPlayedLocalTurn(const zt::CardDropped& data) {
    const RoundState* round = manager_.round();
    if (round == nullptr || round->IsOver()) return;
    if (!round->ServerSettlesTimeouts() || data.decidedBy != "server") {
        zt::Log::Warning("Rummy card_dropped decided by \"" + data.decidedBy.value_or("") +
                         "\" from a server that does not settle timeouts; ignored");
        return;
    }
    const auto seat = data.playerId ? round->SeatOf(*data.playerId) : std::nullopt;
    const std::vector<std::string> hand = data.hand.value_or(std::vector<std::string>{});
    const std::vector<std::string> discard = data.discard.value_or(std::vector<std::string>{});
    // The hand is the one left after the turn: 13 cards, plus one drawn, less one discarded. An
    // absent hand or pile became an empty list above and fails here. An absent card code differs
    // from any string, so passing this check also means that cardCode can be dereferenced below.
    if (seat != kLocal || hand.size() != kHandSize || discard.empty() || discard.back() != data.cardCode) {
        zt::Log::Warning(
            "Rummy card_dropped decided by the server without the local seat, its hand or its discard "
            "on top of the pile; ignored");
        return;
    }
    manager_.turns().TakeServerTurn(hand, discard, *data.cardCode);
}

void ServerAdapter::OnCardTakenFromPile(const zt::CardDropped& data) {
    if (Held([this, data] { OnCardTakenFromPile(data); })) return;
    const RoundState* round = manager_.round();
    if (round == nullptr || !round->AppliesOpponentMoves()) return;
    manager_.turns().OpponentTookFromDiscardPile();
}

void ServerAdapter::turn_passed() {
    if (Held([this] { turn_passed(); })) return;
    manager_.turns().TurnPassed();
}

void ServerAdapter::OnShufflePile(const zt::PileShuffled& data) {
    if (Held([this, data] { OnShufflePile(data); })) return;
    manager_.turns().ShufflePile(data.topCard && data.topCard->code ? *data.topCard->code : std::string{});
}

void ServerAdapter::GameFinished(const zt::TextMap& /*data*/) {
    manager_.EndedEarly();
}

void ServerAdapter::GameEndged(const zt::GameEndedData& data) {
    RoundEnd end;
    end.winnerId = data.playerId;
    end.reason = EndReasonFromWire(data.reason.value_or(""));
    end.finishCode = data.cardCode.value_or("");
    end.hands = ToPlayers(data.hands);
    end.prize = ReadPrize(data.prize);
    if (data.settlement) {
        const zt::Settlement& wire = *data.settlement;
        end.settlement = PointsSettlement{wire.held.value_or(""), wire.paid.value_or(""), wire.returned.value_or(""),
                                          wire.prize.value_or("")};
        // The settlement's own prize is a fallback: it counts only when the plain prize field was
        // absent or refused by ReadPrize.
        if (!end.prize) end.prize = ReadRupees(end.settlement->prize);
    }
    manager_.EndRound(end);
}

void ServerAdapter::RoundEnded(const zt::RoundEndedData& data) {
    if (Held([this, data] { RoundEnded(data); })) return;
    const RoundResult result = ToRoundResult(data);
    if (result.round < 1) {
        zt::Log::Warning("Rummy on_round_ended without its round; ignored");
        return;
    }
    manager_.RoundEnded(result);
}

void ServerAdapter::DealCards(const zt::PlayerCardsReponce& data) {
    // A deal that arrives while an earlier one is awaited joins the same queue, so it stays behind
    // the messages that came before it.
    if (Held([this, data] { DealCards(data); })) return;
    manager_.DealNextRound(data);
}

}  // namespace Rummy
