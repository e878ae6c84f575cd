// The three connections against the development server (ZT_TEST_SERVER_URL): two users, logged in through the real
// REST calls, queue for a free contest, meet, join the game server and play; a connection whose token is not the
// player's is refused, by the matchmaking and by both game servers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ConnectionFrames.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/Preferences.h"
#include "net/MultiplayerManager.h"
#include "net/RummySocketServer.h"
#include "net/SocketServer.h"
#include "platform/store/PrefsStore.h"

namespace zt {
namespace {

struct DevServerConnectionTest : ::testing::Test {
    App app;
    test::TempDataFolder data;
    std::string url;  // ends in "/"
    test::TestUser a, b;

    void SetUp() override {
        const char* env = std::getenv("ZT_TEST_SERVER_URL");
        if (!env || !*env) GTEST_SKIP() << "ZT_TEST_SERVER_URL is not set (scripts/test starts the development server)";
        url = env;
        if (url.back() != '/') url += '/';
        APIServices::Instance().Initialize(url, "", url);
        auto first = test::LogInNewUser(app);
        auto second = test::LogInNewUser(app);
        ASSERT_TRUE(first && second) << "could not log in";
        a = *first;
        b = *second;
    }

    // The id of the cheapest paid contest of `game` for two players. The end-to-end games play the free contests
    // on the same server at the same time, so queueing here on a paid one keeps the two from being matched together.
    std::string CheapTwoPlayerContest(const std::string& game) {
        test::ActAs(a);
        auto& contests = DataContext::Instance();
        EXPECT_TRUE(test::RunFrames(app, contests.FetchData()).value_or(false));
        std::string id;
        double cheapest = 0;
        for (const auto& t : contests.contestsData.value_or(std::vector<TableData>{})) {
            bool two = t.gameType == "2 Player";
            if (t.game == game && two && t.bet > 0 && t.isActive && t._id && (id.empty() || t.bet < cheapest)) {
                id = *t._id;
                cheapest = t.bet;
            }
        }
        EXPECT_FALSE(id.empty()) << "no paid two-player " << game << " contest";
        return id;
    }

    // Both users queue for the contest; the match id both were told, "" when they were not told the same one.
    std::string Matchmake(const std::string& contestId) {
        auto* findA = app.PersistentRoot().CreateChild("finder a")->AddComponent<MultiplayerManager>();
        auto* findB = app.PersistentRoot().CreateChild("finder b")->AddComponent<MultiplayerManager>();
        std::string foundA, foundB;
        Connection ca = findA->onMatchFound.Connect([&](const std::string& id) {
            foundA = id;
            findA->Disconnect();  // what the popover does next, here from inside the handler
        });
        Connection cb = findB->onMatchFound.Connect([&](const std::string& id) { foundB = id; });
        test::ActAs(a);
        findA->ConnectServer(url, contestId);
        EXPECT_TRUE(test::FramesUntil(app, [&] { return findA->IsConnected(); }));
        test::ActAs(b);
        findB->ConnectServer(url, contestId);
        EXPECT_TRUE(test::FramesUntil(app, [&] { return !foundA.empty() && !foundB.empty(); }));
        EXPECT_EQ(foundA, foundB);
        EXPECT_EQ(Preferences::Encrypted().GetString(Constants::KMatchId), foundB);
        findA->node()->Destroy();
        findB->node()->Destroy();
        return foundA == foundB ? foundA : std::string{};
    }

    // Whether `b`, claiming to be `a` in the handshake, is let into the match on the game server.
    template <class Server>
    bool ImpostorJoins(const std::string& nsp, const std::string& matchId) {
        auto* server = app.PersistentRoot().CreateChild("impostor")->AddComponent<Server>();
        server->Initialize(url + nsp);
        test::ActAs({a.id, b.token});
        bool joined = test::RunFrames(app, server->ConnectServer(matchId)).value_or(false);
        server->node()->Destroy();
        return joined;
    }

    template <class Server>
    Server* Join(const test::TestUser& user, const std::string& nsp, const std::string& matchId) {
        auto* server = app.PersistentRoot().CreateChild(user.id)->AddComponent<Server>();
        server->Initialize(url + nsp);
        test::ActAs(user);
        // The handshake is made when the connection starts, so the next user may take over at once.
        app.Routines().StartRoutine(
            [](Server* s, std::string id) -> Task<void> { co_await s->ConnectServer(id); }(server, matchId));
        return server;
    }
};

TEST_F(DevServerConnectionTest, TwoPlayersMeetJoinTheLudoServerAndSeeEachOthersMoves) {
    std::string contest = CheapTwoPlayerContest("Ludo");
    std::string match = Matchmake(contest);
    ASSERT_FALSE(match.empty());
    EXPECT_FALSE(ImpostorJoins<SocketServer>("gameserver", match));

    SocketServer* serverA = Join<SocketServer>(a, "gameserver", match);
    SocketServer* serverB = Join<SocketServer>(b, "gameserver", match);
    ASSERT_TRUE(test::FramesUntil(app, [&] { return serverA->IsConnected() && serverB->IsConnected(); }));

    std::string firstA, firstB;
    std::vector<TextMap> diceA, diceB, movesA, movesB;
    ConnectionBag subs;
    subs += serverA->onStartMatch.Connect([&](const std::string& id) { firstA = id; });
    subs += serverB->onStartMatch.Connect([&](const std::string& id) { firstB = id; });
    subs += serverA->onDiceClicked.Connect([&](const TextMap& m) { diceA.push_back(m); });
    subs += serverB->onDiceClicked.Connect([&](const TextMap& m) { diceB.push_back(m); });
    subs += serverA->onTokenMoved.Connect([&](const TextMap& m) { movesA.push_back(m); });
    subs += serverB->onTokenMoved.Connect([&](const TextMap& m) { movesB.push_back(m); });

    auto readyA = test::RunFrames(app, serverA->SendEvent("player_ready", std::nullopt));
    auto readyB = test::RunFrames(app, serverB->SendEvent("player_ready", std::nullopt));
    EXPECT_TRUE(readyA.value_or(false) && readyB.value_or(false));
    ASSERT_TRUE(test::FramesUntil(app, [&] { return !firstA.empty() && !firstB.empty(); }));
    EXPECT_EQ(firstA, firstB);
    ASSERT_TRUE(firstA == a.id || firstA == b.id) << firstA;

    bool aFirst = firstA == a.id;
    SocketServer* mover = aFirst ? serverA : serverB;
    const std::string& moverId = aFirst ? a.id : b.id;
    auto& seenDice = aFirst ? diceB : diceA;
    auto& ownDice = aFirst ? diceA : diceB;
    auto& seenMoves = aFirst ? movesB : movesA;
    // The server draws the dice: the value a client asks for does not count, and the roller hears the server's.
    EXPECT_TRUE(test::RunFrames(app, mover->SendEvent("Dice_Clicked", TextMap{{"playerId", moverId}, {"value", "3"}}))
                    .value_or(false));
    ASSERT_TRUE(test::FramesUntil(app, [&] { return !seenDice.empty() && !ownDice.empty(); }));
    EXPECT_EQ(seenDice[0], ownDice[0]);
    const std::string value = seenDice[0]["value"];
    EXPECT_TRUE(value == "5" || value == "6") << "every token is in its base: a 5 or a 6, got " << value;
    if (value == "6") {
        // A 6 lets any token out; the move is relayed to the other player only.
        EXPECT_TRUE(
            test::RunFrames(app, mover->SendEvent("MoveToken", TextMap{{"playerId", moverId}, {"tokenId", "2"}}))
                .value_or(false));
        ASSERT_TRUE(test::FramesUntil(app, [&] { return !seenMoves.empty(); }));
        EXPECT_EQ(seenMoves[0], (TextMap{{"playerId", moverId}, {"tokenId", "2"}}));
    }

    serverA->Disconnect();
    serverB->Disconnect();
    ASSERT_TRUE(test::FramesUntil(app, [&] { return !serverA->IsConnected() && !serverB->IsConnected(); }));
}

TEST_F(DevServerConnectionTest, TwoPlayersMeetOnRummyAndAreDealtTheirHands) {
    std::string contest = CheapTwoPlayerContest("Rummy");
    std::string match = Matchmake(contest);
    ASSERT_FALSE(match.empty());
    EXPECT_FALSE(ImpostorJoins<RummySocketServer>("rummyserver", match));

    RummySocketServer* serverA = Join<RummySocketServer>(a, "rummyserver", match);
    RummySocketServer* serverB = Join<RummySocketServer>(b, "rummyserver", match);
    ASSERT_TRUE(test::FramesUntil(app, [&] { return serverA->IsConnected() && serverB->IsConnected(); }));
    std::vector<std::pair<std::string, PlayerCardsReponce>> deals;  // (receiver, deal)
    std::vector<std::string> startsA;
    ConnectionBag subs;
    subs += serverA->OnDealCard.Connect([&](const PlayerCardsReponce& d) { deals.emplace_back(a.id, d); });
    subs += serverB->OnDealCard.Connect([&](const PlayerCardsReponce& d) { deals.emplace_back(b.id, d); });
    subs += serverA->OnStartTurn.Connect([&](const std::string& id) { startsA.push_back(id); });

    for (auto* s : {serverA, serverB}) {
        EXPECT_TRUE(test::RunFrames(app, s->SendEvent(RummySocketEvents::player_ready, std::nullopt)).value_or(false));
    }
    ASSERT_TRUE(test::FramesUntil(app, [&] { return deals.size() == 2; }));
    for (const auto& [receiver, deal] : deals) {
        ASSERT_TRUE(deal.players && deal.players->size() == 2);
        // Each player is dealt its own thirteen cards and only the count of the other's.
        EXPECT_EQ(deal.hiddenHands, std::optional<bool>{true});
        for (const auto& p : *deal.players) {
            EXPECT_TRUE(p.playerId == a.id || p.playerId == b.id);
            ASSERT_TRUE(p.cards);
            EXPECT_EQ(p.cards->size(), p.playerId == receiver ? 13u : 0u);
            EXPECT_EQ(p.cardCount, std::optional<int>{13});
        }
        ASSERT_TRUE(deal.lastCard && deal.lastCard->code);
        EXPECT_EQ(deal.lastCard->code->size(), 2u);
    }
    for (auto* s : {serverA, serverB}) {
        EXPECT_TRUE(
            test::RunFrames(app, s->SendEvent(RummySocketEvents::cards_received, std::nullopt)).value_or(false));
    }
    ASSERT_TRUE(test::FramesUntil(app, [&] { return !startsA.empty(); }));
    EXPECT_TRUE(startsA[0] == a.id || startsA[0] == b.id);
}

// (With the player's own token the same request joins the queue: the tests above.)
TEST_F(DevServerConnectionTest, AQueueRequestWithSomeoneElsesTokenIsRefused) {
    std::string contest = CheapTwoPlayerContest("Ludo");
    test::TestUser impostor{a.id, b.token};  // b claims to be a
    test::ActAs(impostor);

    auto* finder = app.PersistentRoot().CreateChild("finder")->AddComponent<MultiplayerManager>();
    bool found = false;
    Connection c = finder->onMatchFound.Connect([&](const std::string&) { found = true; });
    finder->ConnectServer(url, contest);
    ASSERT_TRUE(test::FramesUntil(app, [&] { return finder->socket.Client()->State() == SocketIOState::Closed; }));
    EXPECT_FALSE(found);
}

}  // namespace
}  // namespace zt
