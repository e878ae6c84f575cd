// The three connections against a scripted socket.io server: what their handshakes carry, which payloads raise
// their signals and which are dropped, and disconnecting, disposing and replacing from inside a handler.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "ConnectionFrames.h"
#include "core/Constants.h"
#include "core/Preferences.h"
#include "net/MultiplayerManager.h"
#include "net/RummySocketServer.h"
#include "net/SocketServer.h"
#include "platform/store/PrefsStore.h"
#include "support/NodeProcess.h"

namespace zt {
namespace {

using Steps = std::vector<std::pair<std::string, std::string>>;

// The "script" argument: [[name, jsonText], ...].
std::string ScriptOf(const Steps& steps) {
    // Starts as an array so that no steps give "[]" rather than "null". Each payload stays a text
    // inside the JSON: the step {"start_match", "{}"} becomes ["start_match","{}"], which lets a
    // script carry any payload unchanged.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [event, json] : steps) list.push_back(nlohmann::json::array({event, json}));
    return list.dump();
}

// Each test gets its own app, data folder and server process. A test adds the connection
// components it needs, connects them with Connect, lets the server send events with Play, and
// compares what the signals recorded in `raised`.
struct ScriptedPayloadTest : ::testing::Test {
    App app;
    test::TempDataFolder data;
    std::unique_ptr<test::NodeProcess> server;
    std::string base;  // http://127.0.0.1:PORT/
    // One "event:detail" entry per signal, in order of arrival. Tests compare the whole list, so a
    // payload wrongly let through shows up as an extra entry.
    std::vector<std::string> raised;

    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so a machine without the
        // prerequisite reports a skip and not a failure.
        if (auto missing = test::NodeProcess::MissingPrerequisite(); !missing.empty()) GTEST_SKIP() << missing;
        std::string error;
        server = test::NodeProcess::Start("tests/net/scripted_server.js", {}, &error);
        ASSERT_TRUE(server && server->Port() > 0) << error;
        // Ends in "/", so a namespace is simply appended: base + "gameserver".
        base = "http://127.0.0.1:" + std::to_string(server->Port()) + "/";
        // Set before any connection is opened, since the handshake carries this id and token.
        test::ActAs({"u1", "tok-1"});
    }

    // The component sits on a new node under the persistent root. Tests use the returned pointer
    // without deleting it, and it is valid only as long as that node is.
    template <class T>
    T* Add(const char* name) {
        return app.PersistentRoot().CreateChild(name)->AddComponent<T>();
    }
    // Connects a game-server connection and waits for the attempt.
    template <class Server>
    void Connect(Server& s, const std::string& nsp, const std::string& matchId) {
        s.Initialize(base + nsp);
        auto connected = test::RunFrames(app, s.ConnectServer(matchId));
        // An attempt that never finished counts as failed. A fatal check leaves only this helper,
        // which is why callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(connected.value_or(false));
    }
    // Has the server emit `steps`, then a "sentinel" event; returns once that arrived, so every step before it was
    // handled.
    void Play(SocketIOClient& client, Steps steps) {
        // `steps` is taken by value so the sentinel can be appended. It has to be last: events of
        // one connection arrive in order, so its arrival proves that the earlier ones have been
        // dealt with, including those that raise nothing.
        steps.emplace_back("sentinel", "null");
        bool seen = false;
        // Registered before the script is sent, so the sentinel cannot be missed.
        client.On("sentinel", [&](const std::string&) { seen = true; });
        client.Emit("script", ScriptOf(steps));
        ASSERT_TRUE(test::FramesUntil(app, [&] { return seen; }));
        // The handler refers to the local `seen`, so it must be gone before this function returns.
        // It also leaves the name free for the next Play on the same client.
        client.Off("sentinel");
    }
    void Record(const std::string& what) { raised.push_back(what); }
};

// What the server saw of a connection's handshake.
nlohmann::json HelloOf(App& app, SocketIOClient& client) {
    // Null means "not arrived yet". If the wait times out, null is returned and the caller's
    // is_object() check reports it. Call this straight after opening the client, before any frame
    // runs, or the event may pass before the handler is there.
    nlohmann::json hello;
    client.On("hello", [&](const std::string& json) { hello = nlohmann::json::parse(json); });
    test::FramesUntil(app, [&] { return !hello.is_null(); });
    client.Off("hello");
    return hello;
}

TEST_F(ScriptedPayloadTest, HandshakesNameThePlayerInTheQueryAndCarryTheTokenAsAuth) {
    struct Case {
        const char* what;
        // Opens the connection and returns its client while the attempt is still under way. Being
        // a function, it runs only when the loop reaches its case.
        std::function<SocketIOClient*()> open;
        const char* member;
        const char* value;
    };
    auto* ludo = Add<SocketServer>("ludo");
    auto* rummy = Add<RummySocketServer>("rummy");
    auto* finder = Add<MultiplayerManager>("finder");
    std::vector<Case> cases = {
        {"ludo",
         [&] {
             ludo->Initialize(base + "gameserver");
             // The lambda captures nothing and gets the server as a parameter: parameters are
             // copied into the coroutine, while captures would vanish with the temporary lambda as
             // soon as this statement ends.
             app.Routines().StartRoutine([](SocketServer* s) -> Task<void> { co_await s->ConnectServer("M1"); }(ludo));
             // Relies on ConnectServer having made the client by the time StartRoutine returns;
             // the null check in the loop guards this.
             return ludo->socket.Client();
         },
         "matchId", "M1"},
        {"rummy",
         [&] {
             rummy->Initialize(base + "rummyserver");
             app.Routines().StartRoutine(
                 [](RummySocketServer* s) -> Task<void> { co_await s->ConnectServer("R1"); }(rummy));
             return rummy->socket.Client();
         },
         "matchId", "R1"},
        {"matchmaking",
         [&] {
             // Here ConnectServer is a plain call and needs no routine.
             finder->ConnectServer(base, "C1");
             return finder->socket.Client();
         },
         "contestId", "C1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SocketIOClient* client = c.open();
        ASSERT_NE(client, nullptr);
        nlohmann::json hello = HelloOf(app, *client);
        ASSERT_TRUE(hello.is_object()) << "no hello";
        EXPECT_EQ(hello["query"]["playerId"], "u1");
        EXPECT_EQ(hello["query"][c.member], c.value);
        // The token may travel in the auth part only, not in the query.
        EXPECT_FALSE(hello["query"].contains("token"));
        // Compares the whole object, so an additional auth member fails too.
        EXPECT_EQ(hello["auth"], nlohmann::json({{"token", "tok-1"}}));
    }
}

TEST_F(ScriptedPayloadTest, OutgoingEventsCarryOneArgumentNullOrAnObjectOfTexts) {
    auto* ludo = Add<SocketServer>("ludo");
    auto* rummy = Add<RummySocketServer>("rummy");
    ASSERT_NO_FATAL_FAILURE(Connect(*ludo, "gameserver", "M1"));
    ASSERT_NO_FATAL_FAILURE(Connect(*rummy, "rummyserver", "R1"));
    std::vector<std::string> heard;
    // Both clients write into the same list, so its order is meaningful only if the sends of the
    // two do not overlap.
    for (SocketIOClient* client : {ludo->socket.Client(), rummy->socket.Client()}) {
        client->On("heard", [&](const std::string& json) {
            // The server reports the arguments as JSON text, so they can be compared literally,
            // for example "player_ready [null]".
            auto h = nlohmann::json::parse(json);
            heard.push_back(h["event"].get<std::string>() + " " + h["args"].get<std::string>());
        });
    }
    // Runs frames until the send completes and expects it to report true; a send that never
    // completes counts as false.
    auto sent = [&](Task<bool> send) { EXPECT_TRUE(test::RunFrames(app, std::move(send)).value_or(false)); };
    sent(ludo->SendEvent("player_ready", std::nullopt));
    sent(ludo->SendEvent("Dice_Clicked", TextMap{{"playerId", "u1"}, {"value", "6"}}));
    sent(ludo->SendEvent("Game_Finished", TextMap{{"playerId", "u\"1\""}, {"reason", "won"}}));
    // Waits for all three Ludo events before Rummy sends. Two connections have no order between
    // them, so without this the list could come out interleaved.
    ASSERT_TRUE(test::FramesUntil(app, [&] { return heard.size() == 3; }));
    sent(rummy->SendEvent(RummySocketEvents::match_cancelled, std::nullopt));
    sent(rummy->SendEvent(RummySocketEvents::drop_card, TextMap{{"cardCode", "0H"}}));
    ASSERT_TRUE(test::FramesUntil(app, [&] { return heard.size() == 5; }));
    // No details still means one argument, null, and not an empty list. The quotes in u"1" must
    // come back escaped.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         R"(player_ready [null])",
                         R"(Dice_Clicked [{"playerId":"u1","value":"6"}])",
                         R"(Game_Finished [{"playerId":"u\"1\"","reason":"won"}])",
                         R"(match_cancelled [null])",
                         R"(drop_card [{"cardCode":"0H"}])",
                     }));
}

TEST_F(ScriptedPayloadTest, LudoPayloadsLackingWhatTheHandlerReadsAreDropped) {
    auto* ludo = Add<SocketServer>("ludo");
    ASSERT_NO_FATAL_FAILURE(Connect(*ludo, "gameserver", "M1"));
    ConnectionBag subs;
    // Builds a handler that records "name:id". The name is captured by value because the handler
    // outlives the call that made it.
    auto text = [this](std::string name) { return [this, name](const std::string& id) { Record(name + ":" + id); }; };
    // The same for signals that carry a map: records the text under `key`, or "-" when it is not
    // there.
    auto map = [this](std::string name, std::string key) {
        return [this, name, key](const TextMap& m) { Record(name + ":" + SocketPayload::Text(m, key).value_or("-")); };
    };
    subs += ludo->onStartMatch.Connect(text("start_match"));
    subs += ludo->onPlayerDisconnected.Connect(text("player_disconnected"));
    subs += ludo->onNextTurn.Connect(text("NextTurn"));
    subs += ludo->onTurnMissed.Connect(text("Turn_Missed"));
    subs += ludo->onDiceClicked.Connect(map("Dice_Clicked", "value"));
    subs += ludo->onDiceRolled.Connect(map("Dice_Rolled", "playerId"));
    subs += ludo->onTokenMoved.Connect(map("MoveToken", "tokenId"));
    subs += ludo->onGameFinished.Connect(map("Game_Finished", "reason"));
    subs += ludo->onEmojiReaction.Connect(map("Emoji_Reaction", "value"));

    // Most events come first in a form that is accepted, then in broken ones: a missing or null
    // member, a wrong JSON type, or a text that is no usable whole number, such as "six", "6.5",
    // "" or "99999999999", which is beyond a 32-bit int.
    Play(*ludo->socket.Client(), {
                                     {"start_match", R"({"playerId":"u2"})"},
                                     {"start_match", R"({})"},
                                     {"start_match", R"(null)"},
                                     {"start_match", R"("u2")"},
                                     {"player_disconnected", R"({"playerId":"u2"})"},
                                     {"NextTurn", R"({"playerId":"u1"})"},
                                     {"NextTurn", R"({"player":"u1"})"},
                                     {"Turn_Missed", R"({"playerId":"u2"})"},
                                     {"Turn_Missed", R"({"playerId":null})"},
                                     {"Dice_Clicked", R"({"playerId":"u2","value":"6"})"},
                                     {"Dice_Clicked", R"({"playerId":"u2"})"},
                                     {"Dice_Clicked", R"({"playerId":"u2","value":"six"})"},
                                     {"Dice_Clicked", R"({"playerId":"u2","value":"6.5"})"},
                                     {"Dice_Clicked", R"({"playerId":"u2","value":"99999999999"})"},
                                     {"Dice_Clicked", R"({"playerId":"u2","value":""})"},
                                     {"Dice_Rolled", R"(null)"},
                                     {"MoveToken", R"({"playerId":"u2","tokenId":"3"})"},
                                     {"MoveToken", R"({"tokenId":"3"})"},
                                     {"MoveToken", R"({"playerId":"u2","tokenId":"x"})"},
                                     {"MoveToken", R"([{"playerId":"u2","tokenId":"3"}])"},
                                     {"Game_Finished", R"({"playerId":"u2","reason":"won"})"},
                                     {"Game_Finished", R"(7)"},
                                     {"Emoji_Reaction", R"({"playerId":"u2","value":"4"})"},
                                     {"Emoji_Reaction", R"({"value":"4"})"},
                                     {"Emoji_Reaction", R"({"playerId":"u2","value":"happy"})"},
                                 });
    // Nine of the 25 steps raise a signal. "Dice_Rolled:-" shows that this event is raised even
    // for a null payload, with no playerId in the map, whereas start_match with null is dropped.
    EXPECT_EQ(raised, (std::vector<std::string>{"start_match:u2", "player_disconnected:u2", "NextTurn:u1",
                                                "Turn_Missed:u2", "Dice_Clicked:6", "Dice_Rolled:-", "MoveToken:3",
                                                "Game_Finished:won", "Emoji_Reaction:4"}));
}

TEST_F(ScriptedPayloadTest, RummyPayloadsThatDoNotReadAsTheirModelAreDropped) {
    auto* rummy = Add<RummySocketServer>("rummy");
    ASSERT_NO_FATAL_FAILURE(Connect(*rummy, "rummyserver", "R1"));
    ConnectionBag subs;
    // Flattens a deal into one text: each player as "id=" and its card codes, each followed by a
    // comma, then the last card. The deal below gives "u1=AS,0H,u2=KD,5C".
    subs += rummy->OnDealCard.Connect([this](const PlayerCardsReponce& deal) {
        std::string hands;
        for (const auto& p : deal.players.value_or(std::vector<PlayersData>{})) {
            hands += p.playerId.value_or("?") + "=";
            for (const auto& c : p.cards.value_or(std::vector<CardData>{})) hands += c.code.value_or("?") + ",";
        }
        Record("deal_cards:" + hands + (deal.lastCard ? deal.lastCard->code.value_or("?") : "none"));
    });
    subs += rummy->OnCardFetched.Connect(
        [this](const FetchedCardData& f) { Record("card_fetched:" + (f.card ? f.card->code.value_or("?") : "none")); });
    // Three events share the CardDropped model, so one maker serves them all. A missing code is
    // recorded as "-", which is what card_taken_from_deck yields below.
    auto dropped = [this](std::string name) {
        return [this, name](const CardDropped& d) { Record(name + ":" + d.cardCode.value_or("-")); };
    };
    subs += rummy->OnCardDropped.Connect(dropped("card_dropped"));
    subs += rummy->OnCardTakenFromDeck.Connect(dropped("card_taken_from_deck"));
    subs += rummy->OnCardTakenFromDiscard.Connect(dropped("card_taken_from_discard_confirm"));
    subs += rummy->OnShufflePile.Connect(
        [this](const PileShuffled& s) { Record("shuffle_pile:" + (s.topCard ? s.topCard->code.value_or("?") : "")); });
    auto text = [this](std::string name) { return [this, name](const std::string& t) { Record(name + ":" + t); }; };
    subs += rummy->OnStartTurn.Connect(text("start_turn"));
    subs += rummy->OnNextTurn.Connect(text("next_turn"));
    subs += rummy->OnPlayerDisconnected.Connect(text("player_disconnected"));
    subs += rummy->OnError.Connect(text("error"));
    subs += rummy->OnTurnPassed.Connect([this] { Record("turn_passed"); });
    // Not to be mixed up with the next one: on_game_ended raises OnGameEnded, while end_game
    // raises OnGameFinished.
    subs += rummy->OnGameEnded.Connect([this](const GameEndedData&) { Record("on_game_ended"); });
    subs += rummy->OnGameFinished.Connect(
        [this](const TextMap& m) { Record("end_game:" + SocketPayload::Text(m, "reason").value_or("-")); });

    // Deliberately uneven: u2's card has only a code and the last card has images but no suit.
    // Absent members must not cause a deal to be dropped.
    const char* deal = R"({"players":[{"playerId":"u1","cards":[{"code":"AS","value":"ACE","suit":"SPADES"},
        {"code":"0H","value":"10","suit":"HEARTS"}]},{"playerId":"u2","cards":[{"code":"KD"}]}],
        "lastCard":{"code":"5C","images":{"png":"p","svg":"s"}}})";
    // The broken payloads mostly have a wrong type where the model expects another, such as a text
    // for the player list, an array for a card code or an object for a playerId. Others lack the
    // one text the signal would pass on, such as an error without a message.
    Play(*rummy->socket.Client(), {
                                      {"deal_cards", deal},
                                      {"deal_cards", R"(null)"},
                                      {"deal_cards", R"({"players":"everyone"})"},
                                      {"deal_cards", R"({"players":[{"cards":[{"code":["AS"]}]}]})"},
                                      {"card_fetched", R"({"requestedBy":"u1","card":{"code":"7D"}})"},
                                      {"card_fetched", R"({"requestedBy":"u1","card":"7D"})"},
                                      {"card_dropped", R"({"playerId":"u2","cardCode":"QS"})"},
                                      {"card_dropped", R"({"playerId":{"id":"u2"},"cardCode":"QS"})"},
                                      {"card_taken_from_deck", R"({"playerId":"u2"})"},
                                      {"card_taken_from_discard_confirm", R"({"playerId":"u2","cardCode":"QS"})"},
                                      {"card_taken_from_discard_confirm", R"("QS")"},
                                      {"shuffle_pile", R"({"topCard":{"code":"2H"}})"},
                                      {"shuffle_pile", R"({"topCard":[]})"},
                                      {"start_turn", R"({"playerId":"u1"})"},
                                      {"start_turn", R"({})"},
                                      {"next_turn", R"({"playerId":"u2"})"},
                                      {"next_turn", R"(null)"},
                                      {"player_disconnected", R"({"playerId":"u2"})"},
                                      {"error", R"({"message":"not your turn"})"},
                                      {"error", R"({"reason":"x"})"},
                                      {"turn_passed", R"(null)"},
                                      {"end_game", R"({"playerId":"u2","reason":"left"})"},
                                      {"end_game", R"([1])"},
                                      {"on_game_ended", R"({"playerId":"u1","reason":"declared"})"},
                                  });
    // Each of the 13 events appears exactly once; the other 11 of the 24 steps leave no entry.
    EXPECT_EQ(raised,
              (std::vector<std::string>{"deal_cards:u1=AS,0H,u2=KD,5C", "card_fetched:7D", "card_dropped:QS",
                                        "card_taken_from_deck:-", "card_taken_from_discard_confirm:QS",
                                        "shuffle_pile:2H", "start_turn:u1", "next_turn:u2", "player_disconnected:u2",
                                        "error:not your turn", "turn_passed", "end_game:left", "on_game_ended"}));
}

TEST_F(ScriptedPayloadTest, MatchFoundStoresAPlainMatchIdAndDropsAnythingElse) {
    // A known value is stored first, so that a rejected id which still overwrote it would be
    // noticed.
    Preferences::Encrypted().SetString(Constants::KMatchId, "earlier");
    auto* finder = Add<MultiplayerManager>("finder");
    std::vector<std::string> found;
    Connection sub = finder->onMatchFound.Connect([&](const std::string& id) {
        // The game scene reads the id from the preferences as soon as it hears of it.
        EXPECT_EQ(Preferences::Encrypted().GetString(Constants::KMatchId), id);
        found.push_back(id);
    });
    finder->ConnectServer(base, "C1");
    // Play sends over this client, so the connection has to be up first.
    ASSERT_TRUE(test::FramesUntil(app, [&] { return finder->IsConnected(); }));
    // In turn: no id, no payload, an empty id, one with path characters, one with query
    // characters, and an object in place of a text. None may reach the signal or the preferences.
    Play(*finder->socket.Client(), {
                                       {"match_found", R"({})"},
                                       {"match_found", R"(null)"},
                                       {"match_found", R"({"matchId":""})"},
                                       {"match_found", R"({"matchId":"../../user/deleteUser"})"},
                                       {"match_found", R"({"matchId":"m1?x=1"})"},
                                       {"match_found", R"({"matchId":{"id":"m1"}})"},
                                   });
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(Preferences::Encrypted().GetString(Constants::KMatchId), "earlier");

    // Letters, digits, "_" and "-" are accepted, and the additional contestId does no harm.
    Play(*finder->socket.Client(), {{"match_found", R"({"matchId":"66a1f0c2e4b0_9-z","contestId":"C1"})"}});
    EXPECT_EQ(found, std::vector<std::string>{"66a1f0c2e4b0_9-z"});
    EXPECT_EQ(Preferences::Encrypted().GetString(Constants::KMatchId), "66a1f0c2e4b0_9-z");
}

// One component goes through all the stages in turn, so each stage also shows that it can connect
// again after the way the previous one ended.
TEST_F(ScriptedPayloadTest, DisconnectingDisposingAndReplacingFromInsideAHandlerAreSafe) {
    auto* ludo = Add<SocketServer>("ludo");
    // Disconnecting while the attempt is under way ends it, unconnected.
    ludo->Initialize(base + "gameserver");
    // Empty while the attempt is pending, which keeps "not finished" apart from "finished with
    // false".
    std::optional<bool> early;
    // `early` is passed by reference and written when the attempt ends, so it has to outlive the
    // routine; the wait below sees to that.
    app.Routines().StartRoutine([](SocketServer* s, std::optional<bool>& out) -> Task<void> {
        out = co_await s->ConnectServer("M0");
    }(ludo, early));
    // No frame runs between starting the attempt and this call, so the connection cannot have been
    // made yet.
    ludo->Disconnect();
    ASSERT_TRUE(test::FramesUntil(app, [&] { return early.has_value(); }));
    EXPECT_FALSE(*early);

    ASSERT_NO_FATAL_FAILURE(Connect(*ludo, "gameserver", "M1"));
    // Disconnect inside a handler: the rest of what had arrived is not handed out, and nothing reconnects.
    int dice = 0;
    Connection onDice = ludo->onDiceClicked.Connect([&](const TextMap&) {
        ++dice;
        ludo->Disconnect();
    });
    // Emitted directly and not through Play: the handler disconnects on the first event, so a
    // sentinel could not arrive and Play would time out.
    ludo->socket.Client()->Emit("script",
                                ScriptOf({{"Dice_Clicked", R"({"value":"2"})"}, {"Dice_Clicked", R"({"value":"3"})"}}));
    ASSERT_TRUE(test::FramesUntil(app, [&] { return dice > 0; }));
    // Real time in which a second event or a reconnection would show itself.
    test::FramesFor(app, std::chrono::milliseconds(300));
    EXPECT_EQ(dice, 1);
    EXPECT_FALSE(ludo->IsConnected());
    // Disconnect leaves the client in place, merely closed. Compare socket.Close() further down,
    // after which there is no client.
    EXPECT_EQ(ludo->socket.Client()->State(), SocketIOState::Closed);
    // Otherwise this handler would stay attached to the component and cut off the next match at
    // its first dice event.
    onDice.Disconnect();

    // The next match connects a new client.
    ASSERT_NO_FATAL_FAILURE(Connect(*ludo, "gameserver", "M2"));
    int starts = 0;
    nlohmann::json hello;
    Connection onStart = ludo->onStartMatch.Connect([&](const std::string&) {
        ++starts;
        // A handler that starts the next match replaces the client it is running in.
        app.Routines().StartRoutine([](SocketServer* s) -> Task<void> { co_await s->ConnectServer("M3"); }(ludo));
        // Listened for at once: on a loaded machine the new client may join within the frame that made it.
        ludo->socket.Client()->On("hello", [&](const std::string& json) { hello = nlohmann::json::parse(json); });
    });
    // The client of M2, fetched before the handler can replace it. It is used for this one emit
    // only; afterwards ludo->socket.Client() is the client of M3.
    SocketIOClient* second = ludo->socket.Client();
    second->Emit("script",
                 ScriptOf({{"start_match", R"({"playerId":"u1"})"}, {"start_match", R"({"playerId":"u1"})"}}));
    // Waits for both: the handler has run, and the new client has received its own hello.
    ASSERT_TRUE(test::FramesUntil(app, [&] { return starts > 0 && !hello.is_null(); }));
    EXPECT_EQ(hello["query"]["matchId"], "M3");
    // Receiving hello does not by itself show that the component counts as connected, so this is
    // awaited separately.
    ASSERT_TRUE(test::FramesUntil(app, [&] { return ludo->IsConnected(); }));
    test::FramesFor(app, std::chrono::milliseconds(300));
    EXPECT_EQ(starts, 1) << "the replaced client's pending event was still delivered";
    // A later start_match would otherwise open yet another connection to M3.
    onStart.Disconnect();

    // Disposing of the connection inside a handler.
    int ends = 0;
    Connection onEnd = ludo->onGameFinished.Connect([&](const TextMap&) {
        ++ends;
        ludo->socket.Close();
    });
    // A null payload is enough to raise onGameFinished. Two are sent, so that the second would be
    // counted if closing did not stop the delivery.
    ludo->socket.Client()->Emit("script", ScriptOf({{"Game_Finished", "null"}, {"Game_Finished", "null"}}));
    ASSERT_TRUE(test::FramesUntil(app, [&] { return ends > 0; }));
    test::FramesFor(app, std::chrono::milliseconds(300));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ludo->socket.Client(), nullptr);
    // The send must finish and report false; value_or(true) turns a send that never finishes into
    // a failure.
    EXPECT_FALSE(test::RunFrames(app, ludo->SendEvent("player_ready", std::nullopt)).value_or(true));

    // Destroying the object while connected ends its connection with it.
    ASSERT_NO_FATAL_FAILURE(Connect(*ludo, "gameserver", "M4"));
    // `ludo` must not be used after this, since the component goes with its node.
    ludo->node()->Destroy();
    // Keeps polling for a while, so that anything still pending for the destroyed component would
    // run within this test.
    test::FramesFor(app, std::chrono::milliseconds(100));
}

}  // namespace
}  // namespace zt
