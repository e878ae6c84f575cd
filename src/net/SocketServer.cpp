/*
 * Links the Ludo table with the game server in both directions. Initialize has to store the
 * address before ConnectServer uses it; ConnectServer then opens a client through the shared
 * `socket`, hooks up the handlers and starts the attempt. Incoming JSON passes through ReadChecked
 * and leaves as a signal. Outgoing messages go through ToWire into an optional map, which
 * SendEvent writes as JSON for the same `socket`.
 */
#include "net/SocketServer.h"

#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/Debug.h"

namespace zt {

namespace {

// Reads the payload as a map and checks that the members the handler reads are there (`texts`) and are integers
// (`integers`); nothing (and a log line) otherwise.
std::optional<TextMap> ReadChecked(std::string_view event, const std::string& json,
                                   std::initializer_list<std::string_view> texts,
                                   std::initializer_list<std::string_view> integers = {}) {
    auto map = SocketPayload::ReadTextMap(json);
    // `ok` is tested first in both loops, so an empty `map` is never dereferenced. Text asks only
    // for presence: a `playerId` of "" passes.
    bool ok = map.has_value();
    for (auto key : texts) ok = ok && SocketPayload::Text(*map, key).has_value();
    for (auto key : integers) ok = ok && SocketPayload::Integer(*map, key).has_value();
    if (!ok) {
        Debug::LogWarning("SocketServer: dropped a malformed \"" + std::string(event) + "\" payload");
        return std::nullopt;
    }
    return map;
}

}  // namespace

SocketServer::SocketServer() : socket("SocketServer") {}

SocketServer::~SocketServer() = default;

void SocketServer::OnDestroy() {
    socket.Close();
}

void SocketServer::Initialize(std::string url) {
    serverUrlLink = std::move(url);
}

Task<bool> SocketServer::ConnectServer(std::string matchId) {
    SocketIOClient* client = socket.OpenAsPlayer(serverUrlLink, "matchId", std::move(matchId));
    // Without a client there is nothing to wait for, so the attempt counts as failed at once.
    if (!client) co_return false;
    // Handlers go in before Connect, so that no event can arrive while its handler is still
    // absent.
    RegisterHandlers(*client);
    socket.Connect();
    co_return co_await socket.WaitForAttempt();
}

void SocketServer::RegisterHandlers(SocketIOClient& client) {
    // Each handler raises its signal last and touches nothing afterwards: a subscriber may disconnect or replace
    // the connection from inside.
    auto byPlayer = [](const char* event, Signal<const std::string&>& signal) {
        // The closure keeps the bare `event` pointer, which works because the callers pass string
        // literals, and a reference to a signal member, so it must not outlive this object.
        return [event, &signal](const std::string& json) {
            if (auto map = ReadChecked(event, json, {"playerId"})) signal.Emit(map->at("playerId"));
        };
    };
    client.On("start_match", [this](const std::string& json) {
        auto map = ReadChecked("start_match", json, {"playerId"});
        if (!map) return;
        onStartMatchPayload.Emit(*map);
        onStartMatch.Emit(map->at("playerId"));
    });
    client.On("Dice_Drawer", [this](const std::string& json) {
        auto map = ReadChecked("Dice_Drawer", json, {"playerId", "values"});
        if (map) onDiceDrawer.Emit(*map);
    });
    client.On("Turn_Timeout", [this](const std::string& json) {
        auto map = ReadChecked("Turn_Timeout", json, {"playerId", "rolled"});
        if (map) onTurnTimeout.Emit(*map);
    });
    client.On("match_called_off", [this](const std::string& json) {
        // With no required members, any object passes, and so does JSON null, which reaches
        // subscribers as an empty map; they have to check for each member themselves.
        if (auto map = ReadChecked("match_called_off", json, {})) onMatchCalledOff.Emit(*map);
    });
    client.On("player_disconnected", byPlayer("player_disconnected", onPlayerDisconnected));
    client.On("NextTurn", byPlayer("NextTurn", onNextTurn));
    client.On("Turn_Missed", byPlayer("Turn_Missed", onTurnMissed));
    client.On("Dice_Clicked", [this](const std::string& json) {
        // Only `value` is required here, so subscribers can't count on `playerId`. Both 6 and "6"
        // pass, since numbers are read as text; "6.5" is dropped.
        if (auto map = ReadChecked("Dice_Clicked", json, {}, {"value"})) onDiceClicked.Emit(*map);
    });
    client.On("Dice_Rolled", [this](const std::string& json) {
        if (auto map = ReadChecked("Dice_Rolled", json, {})) onDiceRolled.Emit(*map);
    });
    client.On("MoveToken", [this](const std::string& json) {
        if (auto map = ReadChecked("MoveToken", json, {"playerId"}, {"tokenId"})) onTokenMoved.Emit(*map);
    });
    client.On("Game_Finished", [this](const std::string& json) {
        if (auto map = ReadChecked("Game_Finished", json, {})) onGameFinished.Emit(*map);
    });
    client.On("Emoji_Reaction", [this](const std::string& json) {
        if (auto map = ReadChecked("Emoji_Reaction", json, {"playerId"}, {"value"})) onEmojiReaction.Emit(*map);
    });
}

Task<bool> SocketServer::SendEvent(std::string eventName, std::optional<TextMap> data) {
    return socket.Send(std::move(eventName), SocketPayload::Write(data));
}

Task<bool> SocketServer::Send(const LudoOutgoing& message) {
    WireMessage wire = ToWire(message);
    std::optional<TextMap> data;
    // An unset `data` is written as null, while an empty map would be written as an object without
    // members. The conversion runs inside this call, not in a coroutine, so `message` need not
    // outlive it.
    if (!wire.null) {
        data.emplace();
        for (auto& [key, value] : wire.fields) (*data)[key] = std::move(value);
    }
    return SendEvent(std::move(wire.event), std::move(data));
}

void SocketServer::Disconnect() {
    socket.Disconnect();
}

}  // namespace zt
