#include "net/RummySocketServer.h"

#include <utility>

#include "core/Debug.h"
#include "platform/json/JsonRead.h"

namespace zt {

namespace {

void LogDropped(RummySocketEvents event) {
    Debug::LogWarning("RummySocketServer: dropped a malformed \"" + std::string(ToString(event)) + "\" payload");
}

// A handler that reads the payload as model T and raises `signal` with it.
template <class T>
SocketIOClient::EventHandler ModelHandler(RummySocketEvents event, Signal<const T&>& signal) {
    return [event, &signal](const std::string& json) {
        auto model = ReadJson<T>(json);
        if (!model) return LogDropped(event);
        signal.Emit(*model);
    };
}

// A handler that reads one text member of the payload and raises `signal` with it.
SocketIOClient::EventHandler MemberHandler(RummySocketEvents event, const char* key,
                                           Signal<const std::string&>& signal) {
    return [event, key, &signal](const std::string& json) {
        auto map = SocketPayload::ReadTextMap(json);
        auto text = map ? SocketPayload::Text(*map, key) : std::nullopt;
        if (!text) return LogDropped(event);
        signal.Emit(*text);
    };
}

}  // namespace

RummySocketServer::RummySocketServer() : socket("RummySocketServer") {}

RummySocketServer::~RummySocketServer() = default;

void RummySocketServer::OnDestroy() {
    socket.Close();
}

void RummySocketServer::Initialize(std::string url) {
    serverUrlLink = std::move(url);
}

Task<bool> RummySocketServer::ConnectServer(std::string matchId) {
    SocketIOClient* client = socket.OpenAsPlayer(serverUrlLink, "matchId", std::move(matchId));
    if (!client) co_return false;
    RegisterHandlers(*client);
    socket.Connect();
    co_return co_await socket.WaitForAttempt();
}

void RummySocketServer::RegisterHandlers(SocketIOClient& client) {
    // Each handler raises its signal last and touches nothing afterwards: a subscriber may disconnect or replace
    // the connection from inside.
    using E = RummySocketEvents;
    auto on = [&client](E event, SocketIOClient::EventHandler handler) {
        client.On(std::string(ToString(event)), std::move(handler));
    };
    on(E::deal_cards, ModelHandler(E::deal_cards, OnDealCard));
    on(E::card_fetched, ModelHandler(E::card_fetched, OnCardFetched));
    on(E::card_taken_from_deck, ModelHandler(E::card_taken_from_deck, OnCardTakenFromDeck));
    on(E::card_dropped, ModelHandler(E::card_dropped, OnCardDropped));
    on(E::card_taken_from_discard_confirm, ModelHandler(E::card_taken_from_discard_confirm, OnCardTakenFromDiscard));
    on(E::shuffle_pile, ModelHandler(E::shuffle_pile, OnShufflePile));
    on(E::on_round_ended, ModelHandler(E::on_round_ended, OnRoundEnded));
    on(E::start_turn, MemberHandler(E::start_turn, "playerId", OnStartTurn));
    on(E::next_turn, MemberHandler(E::next_turn, "playerId", OnNextTurn));
    on(E::player_disconnected, MemberHandler(E::player_disconnected, "playerId", OnPlayerDisconnected));
    on(E::error, MemberHandler(E::error, "message", OnError));
    on(E::turn_passed, [this](const std::string&) { OnTurnPassed.Emit(); });
    // The end is never dropped: a relaying server sends it bare, and even a payload we cannot read ends the game.
    on(E::on_game_ended,
       [this](const std::string& json) { OnGameEnded.Emit(ReadJson<GameEndedData>(json).value_or(GameEndedData{})); });
    on(E::end_game, [this](const std::string& json) {
        auto map = SocketPayload::ReadTextMap(json);
        if (!map) return LogDropped(E::end_game);
        OnGameFinished.Emit(*map);
    });
    on(E::match_called_off, [this](const std::string& json) {
        auto map = SocketPayload::ReadTextMap(json);
        if (!map) return LogDropped(E::match_called_off);
        OnMatchCalledOff.Emit(*map);
    });
}

Task<bool> RummySocketServer::SendEvent(RummySocketEvents eventName, std::optional<TextMap> data) {
    return socket.Send(std::string(ToString(eventName)), SocketPayload::Write(data));
}

void RummySocketServer::Disconnect() {
    socket.Disconnect();
}

}  // namespace zt
