// The director: the wait for the other player (player_ready at 2 s, match_cancelled at 30 s, then 3, 2, 1 and
// the main menu), the start on the server's deal, and the message when the match cannot be loaded.
#include "TableHarness.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "net/RummySocketServer.h"
#include "platform/engine/Button.h"
#include "platform/store/PrefsStore.h"

namespace Rummy::Testing {
namespace {

// Replaces the director's two ways out, sending and loading, with local hooks, so that a test sees
// what is sent and when, and decides whether the match can be loaded.
struct DirectorTest : TableTest {
    GameDirector* director = nullptr;
    // Each sent event with the app time at which it was sent.
    std::vector<std::pair<double, std::string>> directorSent;
    // Read by the loader when it runs, not when it is installed, so a test can still clear it
    // after SetUp.
    bool serveMatch = true;

    void SetUp() override {
        // Comes first because the lines below already use the app and the scene's director.
        TableTest::SetUp();
        // Nothing listens here, so the connection attempt fails at once.
        zt::APIServices::Instance().Initialize("http://127.0.0.1:9/", "", "http://127.0.0.1:9");
        // The loader below answers only to "m1", so a successful load also shows that the director
        // took the id from the encrypted store.
        zt::Preferences::Encrypted().SetString(zt::Constants::KMatchId, "m1");
        director = GameDirector::Instance();
        director->loadingScreen->SetActive(true);
        director->sendEvent = [this](zt::RummySocketEvents e) {
            directorSent.emplace_back(app.Time(), std::string{zt::ToString(e)});
        };
        director->loadMatch = [this](std::string id) -> zt::Task<std::optional<zt::Match>> {
            if (!serveMatch || id != "m1") co_return std::nullopt;
            zt::Match match;
            match.success = true;
            zt::MatchData data;
            data.players = std::vector<std::string>{"me", "them"};
            data.tableId = "t1";
            match.data = data;
            co_return match;
        };
    }
    // The node must exist and carry a Label, since both results are used without a null check.
    zt::Label* Label(const char* name) { return app.Scenes().Root()->FindDeep(name)->GetComponent<zt::Label>(); }
};

TEST_F(DirectorTest, NoDealWithinThirtySecondsCancelsAndReturnsToTheMenu) {
    const double start = app.Time();
    director->node()->StartRoutine(director->Run());
    app.RunFor(0.5);
    EXPECT_EQ(Label("LoadingLabel")->text, "Connecting Players\nPlease Wait : 30");
    EXPECT_EQ(gm->ContestID, "t1");
    // 0.5 + 2.0 = 2.5 s since the start, just past player_ready at 2 s and well before the cancel.
    app.RunFor(2.0);
    ASSERT_EQ(directorSent.size(), 1U);
    EXPECT_EQ(directorSent[0].second, "player_ready");
    EXPECT_NEAR(directorSent[0].first - start, 2.0, 0.05);
    // Now 30.5 s since the start, so the wait has run out and the cancel must be the second and
    // last event.
    app.RunFor(28.0);
    ASSERT_EQ(directorSent.size(), 2U);
    EXPECT_EQ(directorSent[1].second, "match_cancelled");
    EXPECT_NEAR(directorSent[1].first - start, 30.0, 0.05);
    app.RunFor(0.5);
    // Taken at 31.0 s, while the countdown still shows its first number.
    EXPECT_EQ(Label("FailToStart")->text, "3");
    ASSERT_TRUE(app.RunUntil([&] { return app.Scenes().ActiveIndex() == 2; }, 5));
    // The 30 s of waiting and the count of three make 33 s; the rest is allowed for the change of
    // scene.
    EXPECT_NEAR(app.Time() - start, 33.3, 0.1);
}

TEST_F(DirectorTest, DealStartsTheGameAboutASecondLater) {
    director->node()->StartRoutine(director->Run());
    // Long enough for player_ready to have gone out at 2 s, which is the one event counted at the
    // end.
    app.RunFor(5.0);
    zt::RummySocketServer::Instance().OnDealCard.Emit(MakeDeal(kMine, kTheirs, kFirstDiscard));
    app.RunFor(0.1);
    EXPECT_EQ(Label("LoadingLabel")->text, "All Player Connected");
    // GameEnded is also the phase of a table whose game has not begun, so the deal alone has not
    // started it yet.
    EXPECT_EQ(gm->gamePhase(), GamePhase::GameEnded);
    // Now 1.1 s after the deal, when the dealing must have begun.
    app.RunFor(1.0);
    EXPECT_EQ(gm->gamePhase(), GamePhase::CardsDealing);
    app.RunFor(0.5);
    EXPECT_FALSE(director->loadingScreen->ActiveSelf());
    // A second deal afterwards changes nothing, and the wait no longer runs out.
    zt::RummySocketServer::Instance().OnDealCard.Emit(MakeDeal(kTheirs, kMine, "2C"));
    // 5.0 + 0.1 + 1.0 + 0.5 + 30.0 = 36.6 s since the start, past the point where an active wait
    // would have sent match_cancelled.
    app.RunFor(30.0);
    EXPECT_EQ(directorSent.size(), 1U);  // player_ready only
    EXPECT_EQ(table().playerHand.Count(), 13U);
    EXPECT_NE(table().playerHand.GetCardFromHand("AS"), nullptr);
}

TEST_F(DirectorTest, TurnsThatComeWithTheFirstDealWaitForItAtTheTable) {
    // A line that recovers at the deal: the replay brings the deal and the turns the server played meanwhile.
    director->node()->StartRoutine(director->Run());
    app.RunFor(3.0);
    auto& socket = zt::RummySocketServer::Instance();
    // The events are emitted with no frame between them, so the turns arrive before the cards are
    // on the table. They have to be held and then played in this order.
    socket.OnDealCard.Emit(MakeDeal(kMine, kTheirs, kFirstDiscard));
    socket.OnStartTurn.Emit("them");
    // A draw from the deck names no card, hence the empty code.
    socket.OnCardTakenFromDeck.Emit(Dropped("them", ""));
    socket.OnCardDropped.Emit(Dropped("them", "6C"));
    socket.OnNextTurn.Emit("me");
    // Waits for both conditions, because a held turn must not be played while cards are still
    // being dealt.
    ASSERT_TRUE(app.RunUntil([&] { return gm->gamePhase() == GamePhase::TakeCard && !gm->IsDealing(); }, 15));
    Settle();
    EXPECT_EQ(table().discardPile.GetFirstAvailableCard()->cardCode(), "6C");
    // The opponent took one card and dropped one, 13 + 1 - 1 = 13; a lost or repeated event would
    // show up in this count.
    EXPECT_EQ(table().opponentHand.Count(), 13U);
    EXPECT_EQ(table().playerHand.Count(), 13U);
    EXPECT_EQ(gm->round()->indexOfCurrentPlayer(), RoundState::kLocalSeat);
    // Nothing may remain held, or it would be played later as an out-of-date turn.
    EXPECT_EQ(gm->server().HeldCount(), 0U);
}

TEST_F(DirectorTest, MatchThatCannotBeLoadedSaysSoAndOffersTheMenu) {
    // Makes the loader return no match, although the stored id is right.
    serveMatch = false;
    director->node()->StartRoutine(director->Run());
    app.RunFor(0.5);
    EXPECT_TRUE(director->LoadFailed());
    EXPECT_EQ(Label("LoadingLabel")->text, "This game could not be loaded.");
    zt::Node* back = app.Scenes().Root()->FindDeep("BackToMenu");
    ASSERT_TRUE(back->ActiveInHierarchy());
    EXPECT_TRUE(directorSent.empty());
    app.Events().Tap(back);
    ASSERT_TRUE(app.RunUntil([&] { return app.Scenes().ActiveIndex() == 2; }, 2));
}

}  // namespace
}  // namespace Rummy::Testing

namespace Rummy::Testing {
namespace {

TEST_F(DirectorTest, AnEarlierVisitsTableHearsNothingMore) {
    director->node()->StartRoutine(director->Run());
    app.RunFor(1.0);
    auto& socket = zt::RummySocketServer::Instance();
    socket.OnDealCard.Emit(MakeDeal(kMine, kTheirs, kFirstDiscard));
    app.RunFor(6.0);
    // Makes sure that the table being left was in the middle of a game and not idle.
    ASSERT_EQ(gm->gamePhase(), GamePhase::CardsDealing);
    // Back to the menu and to a new table: the old table's subscriptions went with it.
    app.Scenes().LoadSceneImmediately(2);
    // The fixture's gm and director belong to the scene that is gone now, so from here on the test
    // asks Instance() for the new ones.
    app.Scenes().LoadSceneImmediately(RummyScene::kIndex);
    GameDirector::Instance()->autoStart = false;
    app.Step(1.0 / 60);
    // The socket outlives the scenes, so a subscription left by the old table would be called here
    // on objects that no longer exist.
    socket.OnStartTurn.Emit("me");
    socket.OnCardDropped.Emit(Dropped("them", "6C"));
    socket.OnGameEnded.Emit(zt::GameEndedData{});
    app.RunFor(0.5);
    // The phase is read from the new table: the events meant for the earlier game must not have
    // started anything there.
    EXPECT_EQ(GameManager::Instance()->gamePhase(), GamePhase::GameEnded);
}

}  // namespace
}  // namespace Rummy::Testing

namespace Rummy::Testing {
namespace {

// The server calls the match off: the notice with its one way back, and nothing of the game after it, whether it
// comes during the wait or between the deal and the game's start.
TEST_F(DirectorTest, ACalledOffMatchShowsTheNoticeAndHearsNothingMore) {
    // One way of calling off the match and the text it must show. The number of players is a
    // string because the event carries its fields as text.
    struct Case {
        const char* players;
        double dealAt;  // < 0: no deal before the notice
        const char* text;
    };
    const Case cases[] = {
        {"2", -1, "Your opponent did not join. Your entry fee has been refunded."},
        {"4", -1, "Some players did not join. Your entry fee has been refunded."},
        {"2", 0.5, "Your opponent did not join. Your entry fee has been refunded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        // Each round needs a new scene, since the round before ended in the menu. The hooks
        // belonged to the old director and are installed again below.
        app.Scenes().LoadSceneImmediately(RummyScene::kIndex);
        app.Step(1.0 / 60);
        director = GameDirector::Instance();
        director->autoStart = false;
        director->sendEvent = [this](zt::RummySocketEvents e) {
            directorSent.emplace_back(app.Time(), std::string{zt::ToString(e)});
        };
        // Gives two players in all rounds, even where the event says "4". The expected "Some
        // players" text can therefore come only from the event's own field.
        director->loadMatch = [](std::string) -> zt::Task<std::optional<zt::Match>> {
            zt::Match match;
            match.success = true;
            match.data = zt::MatchData{};
            match.data->players = std::vector<std::string>{"me", "them"};
            co_return match;
        };
        // The reload made a new manager, so the pointer from SetUp or from the last round must not
        // be used.
        gm = GameManager::Instance();
        // The record belongs to the fixture and would otherwise carry events over from the round
        // before.
        directorSent.clear();
        director->node()->StartRoutine(director->Run());
        app.RunFor(3.0);
        auto& socket = zt::RummySocketServer::Instance();
        if (c.dealAt >= 0) socket.OnDealCard.Emit(MakeDeal(kMine, kTheirs, kFirstDiscard));
        // With dealAt 0.5 the deal comes at 3.0 s and the notice at 3.5 s, inside the second or so
        // before the game starts. With -1 the wait becomes 0 and the notice comes at 3.0 s.
        app.RunFor(std::max(c.dealAt, 0.0));
        socket.OnMatchCalledOff.Emit(zt::TextMap{{"matchId", "m1"},
                                                 {"reason", "player_absent"},
                                                 {"players", c.players},
                                                 {"absent", "1"},
                                                 {"refunded", "true"}});
        app.RunFor(0.5);
        EXPECT_TRUE(director->CalledOff());
        zt::Node* notice = app.Scenes().Root()->FindDeep("CalledOffNotice");
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->ActiveInHierarchy());
        zt::Node* message = notice->FindDeep("Message");
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->GetComponent<zt::Label>()->text, c.text);

        // Later events change nothing: no game starts, the wait does not run out into match_cancelled.
        socket.OnDealCard.Emit(MakeDeal(kMine, kTheirs, kFirstDiscard));
        socket.OnStartTurn.Emit("me");
        // Brings the round past 38 s, beyond both the 30 s limit of the wait and the moment a late
        // deal would have started the game.
        app.RunFor(35.0);
        EXPECT_EQ(gm->gamePhase(), GamePhase::GameEnded);
        EXPECT_EQ(app.Scenes().ActiveIndex(), RummyScene::kIndex);
        // Only the cancel is ruled out, as player_ready was rightly sent at 2 s, before the
        // notice.
        for (const auto& sent : directorSent) EXPECT_NE(sent.second, "match_cancelled");

        zt::Node* button = notice->FindDeep("Primary");
        ASSERT_NE(button, nullptr);
        app.Events().Tap(button);
        // The scene must still have been the table just before the tap, so it is the button that
        // leads to the menu and not a timer.
        ASSERT_TRUE(app.RunUntil([&] { return app.Scenes().ActiveIndex() == 2; }, 3));
    }
}

}  // namespace
}  // namespace Rummy::Testing
