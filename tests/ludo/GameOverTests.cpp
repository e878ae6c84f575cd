// The game-over screen's texts and its choice between the win and the loss presentation.
#include <gtest/gtest.h>

#include "core/DataContexts.h"
#include "ludo/GameDirector.h"
#include "ludo/GameoverViewController.h"
#include "ludo/LudoTableReport.h"
#include "platform/engine/App.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "support/FrameShots.h"

#include <nlohmann/json.hpp>

namespace zt::ludo {
namespace {

// Checks the text helpers on their own, without a scene. Amounts keep at most two decimals and
// drop trailing zeros, so 18 has no decimal point and 17.5 stays 17.5.
TEST(LudoGameOver, AmountsAndWinnerIds) {
    struct Case {
        double value;
        const char* prize;
    };
    // 17.125 lies exactly halfway in binary and goes to the even 17.12; rounding halves up would
    // give 17.13. 17.135 goes up to 17.14, so cutting off the third decimal would fail too.
    for (const Case c :
         {Case{17.125, "₹17.12"}, Case{17.135, "₹17.14"}, Case{18, "₹18"}, Case{17.5, "₹17.5"}, Case{0, "₹0"}}) {
        EXPECT_EQ(GameoverViewController::PrizeText(c.value), c.prize) << c.value;
    }
    EXPECT_EQ(GameoverViewController::LossText(10), "₹-10");
    EXPECT_EQ(GameoverViewController::LossText(2.5), "₹-2.5");
    EXPECT_EQ(GameDirector::PrizeText(18), "₹18");
    EXPECT_EQ(GameDirector::PrizeText(17.5), "₹17.5");
    // The argument is JSON text, not a bare id: a JSON string gives itself without its quotes, an
    // object gives its _id, and another shape such as an array gives an empty id instead of
    // failing.
    EXPECT_EQ(GameoverViewController::WinnerId("\"abc123\""), "abc123");
    EXPECT_EQ(GameoverViewController::WinnerId("{\"_id\":\"u7\"}"), "u7");
    EXPECT_EQ(GameoverViewController::WinnerId("[1,2]"), "");
}

// Holds nothing but the controller on a stretched node, so the game-over screen can be loaded as a
// scene and found by its component type.
class ResultScene : public Scene {
  public:
    void Build(Node& root) override {
        Node* view = root.CreateChild("GameoverViewController");
        view->Stretch();
        view->AddComponent<GameoverViewController>()->Build(*view);
    }
};

// Runs the same three players and contest once as a win and once as a loss, each in a new App.
// Only the presentation may differ: ranks, names and amounts are expected alike in both passes.
TEST(LudoGameOver, RowsInFinishingOrderAndThePresentationOfTheFirstRow) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        App app;
        app.Scenes().Register(4, "GameOver", [] { return std::make_unique<ResultScene>(); });
        app.Scenes().LoadSceneImmediately(4);
        auto* view = app.Scenes().Root()->GetComponentInChildren<GameoverViewController>();
        std::vector<UserData> players(3);
        players[0].username = "Asha";
        players[1].username = "Player";  // a profile that could not be fetched keeps its row
        players[2].username = "Ravi";
        TableData contest;
        // The first row gets wonCoin and the second the bet as a loss: 17.125 shows as ₹17.12 and
        // 10 as ₹-10.
        contest.wonCoin = 17.125;
        contest.bet = 10;
        view->ShowResult(players, contest, win);
        ASSERT_EQ(view->Rows().size(), 3u);
        EXPECT_EQ(view->Rows()[0].Rank->text, "1.");
        EXPECT_EQ(view->Rows()[2].Rank->text, "3.");
        EXPECT_EQ(view->Rows()[1].Name->text, "Player");
        EXPECT_EQ(view->Rows()[0].WinAmt->text, "₹17.12");
        EXPECT_EQ(view->Rows()[1].WinAmt->text, "₹-10");
        EXPECT_EQ(view->WinParent()->ActiveSelf(), win);
        EXPECT_EQ(view->LooseParent()->ActiveSelf(), !win);
    }
}

TEST(LudoGameOver, RowsShowTheServersPointsAndWhoWasOutForMissedTurns) {
    // In each entry the id and the token positions come first and the missed turns last. p1 has
    // missed one, which is not enough for a message.
    LudoTableReport report;
    report.players.push_back({"me", {1, 1, 1, 1}, 0, 12, 3});  // out: three missed turns
    report.players.push_back({"p1", {30, 1, 1, 1}, 29, 14, 1});
    report.reason = "misstry";
    EXPECT_EQ(GameoverViewController::RowDetail(report, "me"), "Out: missed 3 turns");
    EXPECT_EQ(GameoverViewController::RowDetail(report, "p1"), "");
    EXPECT_EQ(GameoverViewController::Note(report, "me"), "You missed 3 turns and were out of the game.");
    EXPECT_EQ(GameoverViewController::Note(report, "p1"), "");

    // Without standings p1's row stayed empty. With them each row begins with its points, 0
    // included, and the out text follows after a dot.
    report.standings = {{"p1", 29}, {"me", 0}};
    EXPECT_EQ(GameoverViewController::RowDetail(report, "me"), "0 points · Out: missed 3 turns");
    EXPECT_EQ(GameoverViewController::RowDetail(report, "p1"), "29 points");
    report.players[0].misses = 0;
    report.tie = true;
    EXPECT_EQ(GameoverViewController::Note(report, "me"),
              "A tie on points: the earlier player in the match order wins.");

    // The screen, with the table's report of this match.
    report.players[0].misses = 3;
    report.tie = false;
    // Last() is shared by the whole process. It is filled before the scene loads, for the screen
    // to read, and emptied at the end so that no later test finds this match.
    LudoTableReport::Last() = report;
    App app;
    test::FrameShots shots;
    shots.Open(app, "ZT_LUDO_FRAMES_DIR", "/tmp/zt-ludo-frames-XXXXXX", 540, 960);
    UserData local;
    local._id = "me";
    local.username = "Asha";
    UserDataContext::Instance().UserData = local;
    app.Scenes().Register(4, "GameOver", [] { return std::make_unique<ResultScene>(); });
    app.Scenes().LoadSceneImmediately(4);
    auto* view = app.Scenes().Root()->GetComponentInChildren<GameoverViewController>();
    app.RunFor(1.0);  // without a server the screen's own lookup fails first; the result below replaces its message
    std::vector<UserData> players(2);
    // The rows run p1, me while the report lists me, p1, so the details can only come out right
    // when rows and report are matched by id.
    players[0]._id = "p1";
    players[0].username = "Ravi";
    players[1]._id = "me";
    players[1].username = "Asha";
    TableData contest;
    contest.wonCoin = 18;
    contest.bet = 10;
    view->ShowResult(players, contest, false);
    app.RunFor(4.0);
    ASSERT_EQ(view->Rows().size(), 2u);
    EXPECT_EQ(view->Rows()[0].Detail->text, "29 points");
    EXPECT_EQ(view->Rows()[1].Detail->text, "0 points · Out: missed 3 turns");
    EXPECT_EQ(view->NoteLabel()->text, "You missed 3 turns and were out of the game.");
    shots.Save(app, "game_over_out.png");
    shots.Close();
    LudoTableReport::Last().reset();
}

TEST(LudoGameOver, ReportNamesEveryPlayersTokensAndTheWinnersShown) {
    LudoTableReport report;
    report.matchId = "m1";
    report.mode = "Classic";
    report.players.push_back({"a", {57, 57, 12, 0}, 0, 40, 1});
    report.players.push_back({"b", {0, 0, 0, 3}, 0, 39, 0});
    // In the JSON, players is an object keyed by id, while winners keeps the ids passed to ToJson
    // in their order.
    const nlohmann::json json = nlohmann::json::parse(report.ToJson({"a", "b"}));
    EXPECT_EQ(json["players"]["a"]["tokens"], nlohmann::json({57, 57, 12, 0}));
    EXPECT_EQ(json["players"]["a"]["misses"], 1);
    EXPECT_EQ(json["players"]["b"]["moves"], 39);
    EXPECT_EQ(json["winners"], nlohmann::json({"a", "b"}));
}

}  // namespace
}  // namespace zt::ludo
