/*
 * Drives the table from a stored match id to a running game in one coroutine: load the match, seat
 * the players, show the board, join the game server. The signals of the server are then turned
 * into calls on the rules and the table, and the table's own messages go back out through `Send`.
 * The wait for the start ends in `onMatchStart`, `CallOff` or `CancelMatchView`; `started_` and
 * `cancelled_` record which, and the start connection is cut in all three. The table must be set
 * up before the signals are connected, because their handlers reach for its rules.
 */
#include "ludo/GameDirector.h"

#include <cmath>
#include <cstdio>

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/DeviceHooks.h"
#include "core/Preferences.h"
#include "core/ProfilePhotoHelper.h"
#include "core/models/Match.h"
#include "core/models/User.h"
#include "ludo/LudoTable.h"
#include "ludo/rules/TableSetup.h"
#include "net/SocketServer.h"
#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/log/Log.h"
#include "platform/store/PrefsStore.h"

namespace zt::ludo {
namespace {

// Both are readings of the same downward counter: it shows 60, then 59, and at 58, after two
// one-second waits, the ready message goes out.
constexpr int kWaitSeconds = 60;
constexpr int kReadyAt = 58;

}  // namespace

// Whole amounts take the first branch because `%g` keeps six significant digits: 1200000 would
// become "1.2e+06". An amount such as 17.5 goes through `%g` and gives "17.5" without trailing
// zeros. The 1e15 limit keeps the digits well inside the buffer.
std::string GameDirector::PrizeText(double wonCoin) {
    char text[64];
    if (std::floor(wonCoin) == wonCoin && std::fabs(wonCoin) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", wonCoin);
    } else {
        std::snprintf(text, sizeof text, "%g", wonCoin);
    }
    return std::string("₹") + text;
}

// The table is looked up on the same node. Without it the set-up does not start, so the later
// steps can use `table_` unchecked.
void GameDirector::Start() {
    table_ = node()->GetComponent<LudoTable>();
    if (!table_) {
        Log::Error("GameDirector: no table beside the director");
        return;
    }
    node()->StartRoutine(Run());
}

// What the table is set up with: the match as the server gave it, its contest and the local user.
struct GameDirector::MatchSetup {
    LudoTableConfig config;
    std::vector<std::string> seatIds;  // seat 0 the local user, then the others in turn order
    UserData localUser;
    double wonCoin = 0;
};

Task<void> GameDirector::Run() {
    LudoTable& table = *table_;
    // 1 - the match.
    std::optional<MatchSetup> setup = co_await LoadMatch();
    // `LoadMatch` has already put its message on the table when it returns nothing, so there is
    // nothing left to do here.
    if (!setup) co_return;

    // 2, 3 - seats, the local seat, the board.
    table.SetupTable(setup->config);
    // The table gets the server's own player order here, while `seatIds` is the rotated one. For
    // players A, B, C with B local, the seats are B, C, A but the match order stays A, B, C.
    table.SetMatchOrder(players_);
    table.SetPrize(PrizeText(setup->wonCoin));

    // 4 - the players' names and photos, then the board shows.
    co_await ShowPlayers(setup->localUser, setup->seatIds);
    // The board is revealed only after every profile request has been answered or has failed, so
    // slow replies hold it back.
    table.RevealBoard();

    // 5 - tokens.
    table.PlaceTokens();

    // 6 - the game server.
    co_await JoinGameServer();
}

// Checks each input in turn and leaves at the first one that cannot be had, with a message on the
// table. `matchId_` and `players_` are kept in members because the handlers need them long after
// the set-up; the rest is handed back in the `MatchSetup`.
Task<std::optional<GameDirector::MatchSetup>> GameDirector::LoadMatch() {
    LudoTable& table = *table_;
    matchId_ = Preferences::Encrypted().GetString(Constants::KMatchId, "");
    if (matchId_.empty()) {
        table.ShowSetupError("There is no match to join.");
        co_return std::nullopt;
    }
    std::optional<Match> match = co_await APIServices::Instance().GetAsync<Match>(
        std::string(APIEndpoints::getMatch) + matchId_, std::nullopt, true);
    // A successful reply without a table id is refused too, since the contest is looked up by that
    // id. The server's own message, when there is one, goes on a second line.
    if (!Succeeded(match) || !match->data->tableId) {
        const std::string why = match && match->message ? "\n" + *match->message : std::string();
        table.ShowSetupError("The match could not be loaded." + why);
        co_return std::nullopt;
    }
    const MatchData data = *match->data;
    players_ = data.players.value_or(std::vector<std::string>{});
    const std::string contestId = *data.tableId;
    // Reads the cache anew on each call, so the same lambda serves before and after the fetch. It
    // returns a copy, which stays valid when the cached list is replaced.
    auto findContest = [&contestId]() -> std::optional<TableData> {
        const auto& cached = DataContext::Instance().contestsData;
        if (!cached) return std::nullopt;
        for (const TableData& table : *cached) {
            if (table._id && *table._id == contestId) return table;
        }
        return std::nullopt;
    };
    std::optional<TableData> contest = findContest();
    if (!contest) {
        // The cache may predate the contest (or be empty after a failed start-up fetch): ask once more.
        co_await DataContext::Instance().FetchData();
        contest = findContest();
    }
    if (!contest) {
        table.ShowSetupError("The contest of this match is not available.");
        co_return std::nullopt;
    }
    const auto* user = UserDataContext::Existing();
    // These checks also guard the unchecked dereferences of the user and its id below.
    if (!user || !user->UserData || !user->UserData->_id || user->UserData->_id->empty()) {
        table.ShowSetupError("You are not logged in.");
        co_return std::nullopt;
    }
    MatchSetup setup;
    setup.localUser = *user->UserData;
    setup.wonCoin = contest->wonCoin;
    LudoTableConfig& config = setup.config;
    config.matchId = matchId_;
    config.localId = *setup.localUser._id;
    config.localColor =
        TableSetup::ParseSelectedColor(Preferences::Plain().GetString(Constants::KPlayerColorSelect, "Blue"));
    config.playerCount = TableSetup::PlayerCountsFromGameType(contest->gameType.value_or(""));
    config.mode = TableSetup::ParseGameMode(contest->gameMode.value_or(""));

    // Turns the match order into seats with the local user first. No result means that no seating
    // could be made, and the set-up ends here.
    std::optional<std::vector<std::string>> seatIds = TableSetup::SeatIds(players_, config.localId, config.playerCount);
    if (!seatIds) {
        table.ShowSetupError("You are not a player of this match.");
        co_return std::nullopt;
    }
    setup.seatIds = std::move(*seatIds);
    co_return setup;
}

// The arguments are taken by value so that the coroutine owns them across its waits. `seatIds`
// needs an entry for each seat of the rules, because it is indexed without a check.
Task<void> GameDirector::ShowPlayers(UserData localUser, std::vector<std::string> seatIds) {
    LudoTable& table = *table_;
    ProfilePhotoHelper& photos = ProfilePhotoHelper::Instance();
    // The picture and colour lists may be empty; then a null sprite or no colour is passed on and
    // nothing is looked up in them.
    auto photoOf = [&photos](const UserData& u) {
        return photos.sprites.empty() ? SpritePtr{} : photos.GetProfileSprite(u.profilePhotoIndex);
    };
    auto backdropOf = [&photos](const UserData& u) -> std::optional<Color> {
        if (photos.colors.empty()) return std::nullopt;
        return photos.GetBackdropColor(u.backdropIndex);
    };
    const std::string localName = localUser.username.value_or("");
    table.SetSeatProfile(0, localName.empty() ? "You" : localName, photoOf(localUser), backdropOf(localUser));

    // The other seats' real ids and provisional names at once, then each one's profile as it comes.
    const int seatCount = table.Rules()->SeatCount();
    // Seat numbers start at 0 and the names at 1, so seat 1 reads "Player 2" until its profile
    // arrives.
    for (int seat = 1; seat < seatCount; ++seat) {
        table.SetSeatId(seat, seatIds[seat]);
        table.SetSeatProfile(seat, "Player " + std::to_string(seat + 1), nullptr, std::nullopt);
    }
    // The profiles are requested one after another. A failed request shows a toast, keeps the
    // provisional name and goes on to the next seat, so it does not stop the match.
    for (int seat = 1; seat < seatCount; ++seat) {
        std::optional<User> profile = co_await APIServices::Instance().GetAsync<User>(
            std::string(APIEndpoints::getUser) + seatIds[seat], std::nullopt, true);
        if (Succeeded(profile)) {
            const std::string name = profile->data->username.value_or("");
            table.SetSeatProfile(seat, name.empty() ? "Player " + std::to_string(seat + 1) : name,
                                 photoOf(*profile->data), backdropOf(*profile->data));
        } else {
            DeviceHooks::ShowToast(profile ? profile->message.value_or("") : "");
        }
    }
}

// The handlers are connected before `ConnectServer`, so a message that arrives as soon as the line
// is up finds them in place. The countdown starts before it as well, which means that the time
// spent connecting counts towards the 60 seconds.
Task<void> GameDirector::JoinGameServer() {
    LudoTable& table = *table_;
    SocketServer& server = SocketServer::Instance();
    server.Initialize(APIServices::Instance().GetSocketUrl() + "/gameserver");
    // Held in its own connection, outside the bag, so that the start alone can be cut off while
    // the other handlers stay connected.
    startMatch_ = server.onStartMatch.Connect([this](const std::string& playerId) { onMatchStart(playerId); });
    ConnectTable();
    table.SetLoadingText("Connecting Players");
    waitingConnectionRoutine = node()->StartRoutine(WaitForPlayersToJoin());
    co_await server.ConnectServer(matchId_);
}

void GameDirector::ConnectTable() {
    ConnectTurnMessages();
    ConnectLineAndEnd();
}

// What the server relays and decides in the turns: rolls, moves, the next turn, misses, players gone, timeouts,
// the Turbo drawer and the match's start options.
void GameDirector::ConnectTurnMessages() {
    SocketServer& server = SocketServer::Instance();
    LudoTable* table = table_;
    // The rules are asked for again at each message, so no handler holds a pointer to them that
    // could go stale.
    auto rules = [table] { return table->Rules(); };
    // A missing field is passed on as empty text. As in the other handlers that report play, the
    // rules take in the message first and `Pump` is called after them.
    connections_ += server.onDiceClicked.Connect([table, rules](const TextMap& data) {
        rules()->OnRelayedDiceClicked(SocketPayload::Text(data, "playerId").value_or(""),
                                      SocketPayload::Text(data, "value").value_or(""));
        table->Pump();
    });
    connections_ += server.onTokenMoved.Connect([table, rules](const TextMap& data) {
        rules()->OnRelayedMoveToken(SocketPayload::Text(data, "playerId").value_or(""),
                                    SocketPayload::Text(data, "tokenId").value_or(""));
        table->Pump();
    });
    connections_ += server.onNextTurn.Connect([table, rules](const std::string& id) {
        rules()->OnNextTurn(id);
        table->Pump();
    });
    connections_ += server.onTurnMissed.Connect([table, rules](const std::string& id) {
        rules()->OnTurnMissed(id);
        table->Pump();
    });
    connections_ += server.onPlayerDisconnected.Connect([this, table, rules](const std::string& id) {
        // Only a player of this match, never the local user.
        if (std::find(players_.begin(), players_.end(), id) == players_.end()) return;
        rules()->OnPlayerDisconnected(id);
        table->Pump();
    });
    // Both options are on only for the exact text "true"; an absent field or any other text
    // switches them off.
    connections_ += server.onStartMatchPayload.Connect([rules](const TextMap& data) {
        rules()->SetServerSettlesTimeouts(SocketPayload::Text(data, "settlesTimeouts").value_or("") == "true");
        rules()->SetServerDice(SocketPayload::Text(data, "serverDice").value_or("") == "true");
    });
    connections_ += server.onDiceDrawer.Connect([table, rules](const TextMap& data) {
        // Only the local player's own drawer is shown.
        if (SocketPayload::Text(data, "playerId").value_or("") != table->Config().localId) return;
        rules()->OnDrawerDealt(SocketPayload::Text(data, "values").value_or(""));
        table->Pump();
    });
    // "rolled" counts only as the exact text "true"; a missing or different value is reported as
    // `NotRolled`.
    connections_ += server.onTurnTimeout.Connect([table, rules](const TextMap& data) {
        rules()->OnTurnTimeout(
            SocketPayload::Text(data, "playerId").value_or(""),
            SocketPayload::Text(data, "rolled").value_or("") == "true" ? TurnRoll::Rolled : TurnRoll::NotRolled,
            SocketPayload::Text(data, "tokenId").value_or(""), SocketPayload::Text(data, "board").value_or(""));
        table->Pump();
    });
}

// The line, the end of the match, the reactions, and what the table sends or asks for.
void GameDirector::ConnectLineAndEnd() {
    SocketServer& server = SocketServer::Instance();
    LudoTable* table = table_;
    auto rules = [table] { return table->Rules(); };
    connections_ += server.socket.onLineDown.Connect([table] { table->OnLineDown(); });
    connections_ += server.socket.onLineUp.Connect([table](bool recovered) { table->OnLineUp(recovered); });
    connections_ += server.socket.onLineLost.Connect([table](const std::string& why) { table->OnLineLost(why); });
    connections_ += server.onGameFinished.Connect([table, rules](const TextMap& data) {
        auto text = [&data](std::string_view key) { return SocketPayload::Text(data, key).value_or(""); };
        rules()->OnGameFinished(
            ServerVerdict::Read(text("playerId"), text("reason"), text("order"), text("points"), text("board")));
        table->Pump();
    });
    // A notice without a match id is taken to be about this match; only one that names a different
    // id is dropped.
    connections_ += server.onMatchCalledOff.Connect([this](const TextMap& data) {
        const std::string match = SocketPayload::Text(data, "matchId").value_or("");
        if (!match.empty() && match != matchId_) return;  // another match's notice
        CallOff(SocketPayload::Integer(data, "players").value_or(0));
    });
    connections_ += server.onEmojiReaction.Connect([table](const TextMap& data) {
        // A reaction without a number is dropped and not read as 0, because 0 is the index of a
        // real reaction.
        const std::optional<int> value = SocketPayload::Integer(data, "value");
        if (value) table->OnEmojiReaction(SocketPayload::Text(data, "playerId").value_or(""), *value);
    });
    connections_ += table->onSend.Connect([this](const LudoOutgoing& message) { Send(message); });
    connections_ += table->onQuit.Connect([] { SocketServer::Instance().Disconnect(); });
}

// The inner lambda captures nothing and takes the message as a parameter. The parameter is moved
// into the coroutine's own frame, whereas a capture would live in the temporary lambda, which is
// gone once this call returns.
void GameDirector::Send(LudoOutgoing message) {
    // The message is written when the routine starts, so messages go out in the order they are sent.
    node()->StartRoutine(
        [](LudoOutgoing body) -> Task<void> { co_await SocketServer::Instance().Send(body); }(std::move(message)));
}

// Shows 60 down to 1 with a second after each; at 0 the check at the top cancels before another
// text is set, so "0" does not appear. The loop has no other way out of its own: `onMatchStart`
// and `CallOff` end it from outside by stopping the routine.
Task<void> GameDirector::WaitForPlayersToJoin() {
    int counter = kWaitSeconds;
    while (true) {
        if (counter <= 0) {
            CancelMatchView();
            co_return;
        }
        if (counter == kReadyAt) Send(LudoPlayerReady{});
        table_->SetLoadingText("Connecting Players\nPlease Wait : " + std::to_string(counter));
        --counter;
        // Real seconds whatever the game's pace: the server's own start wait (shorter) decides whether the match
        // is played, and this count must not run out before it.
        co_await WaitRealtime(1.0);
    }
}

// Runs inside the waiting routine, which returns right after it, so unlike `CallOff` it has no
// routine to stop. Setting `cancelled_` first makes a later called-off notice do nothing, and the
// player sees one ending only.
void GameDirector::CancelMatchView() {
    cancelled_ = true;
    // A start_match after the cancellation would start a game this client has already given up.
    startMatch_.Disconnect();
    Send(LudoMatchCancelled{});
    table_->ShowFailToStart([] { App::Current()->Scenes().LoadScene(static_cast<int>(Scenes::MainMenu)); });
}

void GameDirector::CallOff(int players) {
    if (cancelled_) return;
    cancelled_ = true;
    // No start_match follows a called-off match; one that did would start a game nobody pays for.
    startMatch_.Disconnect();
    // A countdown left running would reach zero and send a cancellation for a match the server has
    // already given up.
    node()->StopRoutine(waitingConnectionRoutine);
    table_->ShowCalledOff(players);
}

// Only the first start counts; a repeated one, or one after a cancellation, returns at once. The
// game itself starts a frame later, outside the signal's handler, so the table pointer and a copy
// of the player id are passed into the routine: the reference need not outlive this call.
void GameDirector::onMatchStart(const std::string& playerId) {
    if (started_ || cancelled_) return;
    started_ = true;
    startMatch_.Disconnect();
    node()->StopRoutine(waitingConnectionRoutine);
    LudoTable* table = table_;
    node()->StartRoutine([](LudoTable* t, std::string first) -> Task<void> {
        co_await NextFrame();
        t->SetLoadingText("All Player Connected");
        t->HideLoadingCover();
        if (!t->StartMatch(first)) Log::Error("GameDirector: start_match names no player of this table: " + first);
    }(table, playerId));
}

}  // namespace zt::ludo
