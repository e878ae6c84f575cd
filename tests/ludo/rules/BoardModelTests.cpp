#include <gtest/gtest.h>

#include <vector>

#include "ludo/rules/BoardModel.h"
#include "ludo/rules/OddsController.h"

namespace zt::ludo {
namespace {

// Sections 0 and 2 are played, Yellow and Red. Section 0's tile 30 and section 2's tile 4 are the same ring square
// (ring 29, a normal square); section 0's tile 9 is the star square ring 8.
constexpr int kMine = 0;
constexpr int kTheirs = 2;

BoardModel MakeBoard(std::vector<int> mine, std::vector<int> theirs = {0, 0, 0, 0}) {
    BoardModel board;
    board.CreateTokens(kMine, BoardColors::Yellow);
    board.CreateTokens(kTheirs, BoardColors::Red);
    for (int id = 0; id < 4; ++id) {
        EXPECT_TRUE(board.MoveTokenForce(kMine, id, mine[id]));
        EXPECT_TRUE(board.MoveTokenForce(kTheirs, id, theirs[id]));
    }
    return board;
}

// Brings a token home through a legal move so that it leaves the tokens in play.
void SendHome(BoardModel& board, int section, int id) {
    ASSERT_TRUE(board.MoveTokenForce(section, id, 51));
    ASSERT_TRUE(board.MoveToken(section, id, 6, GameMode::Classic).reachedHome);
}

TEST(BoardModel, LegalTokensForARoll) {
    struct Case {
        std::vector<int> positions;
        int value;
        std::vector<int> legal;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 5, {}},            // base needs a 6
        {{0, 0, 0, 0}, 6, {0, 1, 2, 3}},  // every base token may leave on a 6
        {{55, 0, 0, 0}, 3, {}},           // 55 + 3 overshoots home
        {{55, 0, 0, 0}, 2, {0}},          // exact count home
        {{55, 0, 0, 0}, 6, {1, 2, 3}},    // a 6 that would overshoot still frees the base tokens
        {{51, 52, 10, 0}, 5, {0, 1, 2}},  // ring, home column and ring
        {{51, 52, 10, 0}, 6, {0, 2, 3}},  // 52 + 6 = 58 overshoots
        {{10, 20, 0, 0}, 0, {}},          // values outside 1-6 move nothing
        {{10, 20, 0, 0}, 7, {}},
    };
    for (const Case& c : cases) {
        const BoardModel board = MakeBoard(c.positions);
        EXPECT_EQ(board.LegalTokens(kMine, c.value), c.legal) << "roll " << c.value;
    }
}

TEST(BoardModel, ForceTokenIsTheMostAdvancedWithTiesToTheLowerId) {
    const BoardModel board = MakeBoard({12, 30, 30, 5});
    EXPECT_EQ(board.ForceToken(kMine, {0, 1, 2, 3}), 1);
    EXPECT_EQ(board.ForceToken(kMine, {3, 2}), 2);
    EXPECT_EQ(board.ForceToken(kMine, {0, 3}), 0);
    EXPECT_FALSE(board.ForceToken(kMine, {}));
}

TEST(BoardModel, LeavingTheBaseTakesOneStepToTheStartSquare) {
    BoardModel board = MakeBoard({0, 0, 0, 0});
    const MoveResult move = board.MoveToken(kMine, 2, 6, GameMode::Classic);
    ASSERT_TRUE(move.moved);
    EXPECT_EQ(move.steps, std::vector<int>{1});
    EXPECT_EQ(move.stepTiles, std::vector<int>{0});
    EXPECT_EQ(board.Token(kMine, 2)->index, 1);
    EXPECT_EQ(board.Tile(0).Occupants, (std::vector<TokenRef>{{kMine, 2}}));
    EXPECT_TRUE(move.extraTurn);  // the 6
}

TEST(BoardModel, ReachingHomeExactlyRemovesTheTokenAndGrantsAnExtraTurn) {
    BoardModel board = MakeBoard({55, 3, 0, 0});
    EXPECT_FALSE(board.MoveToken(kMine, 0, 3, GameMode::Classic).moved);  // overshoot refused
    EXPECT_EQ(board.Token(kMine, 0)->index, 55);
    const MoveResult move = board.MoveToken(kMine, 0, 2, GameMode::Classic);
    ASSERT_TRUE(move.moved);
    EXPECT_EQ(move.steps, (std::vector<int>{56, 57}));
    EXPECT_TRUE(move.reachedHome);
    EXPECT_TRUE(move.extraTurn);
    EXPECT_EQ(board.TokensInPlay(kMine), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(board.Tile(BoardGeometry::TileId(kMine, 57)).Occupants, (std::vector<TokenRef>{{kMine, 0}}));
    EXPECT_FALSE(board.MoveToken(kMine, 0, 1, GameMode::Classic).moved);  // a finished token never moves again
}

TEST(BoardModel, LandingResolution) {
    struct Case {
        const char* name;
        std::vector<int> mine;    // token 0 moves by `value`
        std::vector<int> theirs;  // in creation order, so lower IDs arrived first
        int value;
        bool captures;
        TokenRef captured;
        bool extraTurn;
    };
    const Case cases[] = {
        {"lone opponent captured", {26, 0, 0, 0}, {4, 0, 0, 0}, 4, true, {kTheirs, 0}, true},
        {"opponent on a star square is safe", {5, 0, 0, 0}, {35, 0, 0, 0}, 4, false, {}, false},
        {"opponent on its start square is safe", {22, 0, 0, 0}, {1, 0, 0, 0}, 5, false, {}, false},
        {"double stack loses only its first arrival", {26, 0, 0, 0}, {4, 4, 0, 0}, 4, true, {kTheirs, 0}, true},
        {"own tokens stack without capture", {26, 30, 0, 0}, {0, 0, 0, 0}, 4, false, {}, false},
        {"capture with a 6 is one extra turn", {24, 0, 0, 0}, {4, 0, 0, 0}, 6, true, {kTheirs, 0}, true},
        {"passing over an opponent captures nothing", {26, 0, 0, 0}, {4, 0, 0, 0}, 5, false, {}, false},
    };
    for (const Case& c : cases) {
        BoardModel board = MakeBoard(c.mine, c.theirs);
        const MoveResult move = board.MoveToken(kMine, 0, c.value, GameMode::Classic);
        ASSERT_TRUE(move.moved) << c.name;
        EXPECT_EQ(move.capture.has_value(), c.captures) << c.name;
        EXPECT_EQ(move.extraTurn, c.extraTurn) << c.name;
        if (c.captures) {
            EXPECT_EQ(move.capture->token, c.captured) << c.name;
        }
        // Every token stands on exactly the tile its index names.
        for (int s : {kMine, kTheirs}) {
            for (int id = 0; id < 4; ++id) {
                const TokenState* t = board.Token(s, id);
                const int tile = board.TileOf(*t);
                for (int other = 0; other < BoardGeometry::kTileCount; ++other) {
                    const auto& occ = board.Tile(other).Occupants;
                    const bool listed = std::find(occ.begin(), occ.end(), TokenRef{s, id}) != occ.end();
                    EXPECT_EQ(listed, other == tile) << c.name << " token " << s << "/" << id << " tile " << other;
                }
            }
        }
    }
}

TEST(BoardModel, CapturedTokenIsBackAtOnceInItsBaseOrOnItsStartSquare) {
    {
        BoardModel board = MakeBoard({26, 0, 0, 0}, {4, 9, 0, 0});
        const MoveResult move = board.MoveToken(kMine, 0, 4, GameMode::Classic);
        ASSERT_TRUE(move.capture);
        EXPECT_EQ(move.capture->fromIndex, 4);
        EXPECT_EQ(move.capture->toIndex, 0);
        EXPECT_EQ(board.Token(kTheirs, 0)->index, 0);
        EXPECT_EQ(board.TileOf(*board.Token(kTheirs, 0)), -1);
        EXPECT_EQ(board.Tile(29).Occupants, (std::vector<TokenRef>{{kMine, 0}}));
        // Legal moves and odds asked now already see it in the base.
        EXPECT_EQ(board.LegalTokens(kTheirs, 3), std::vector<int>{1});
        EXPECT_EQ(board.LegalTokens(kTheirs, 6), (std::vector<int>{0, 1, 2, 3}));
    }
    {
        BoardModel board = MakeBoard({26, 1, 1, 1}, {4, 1, 1, 1});
        const MoveResult move = board.MoveToken(kMine, 0, 4, GameMode::Turbo);
        ASSERT_TRUE(move.capture);
        EXPECT_EQ(move.capture->toIndex, 1);
        EXPECT_EQ(board.Token(kTheirs, 0)->index, 1);
        // It joins the end of its start square's occupants, never the base.
        const auto& start = board.Tile(BoardGeometry::TileId(kTheirs, 1)).Occupants;
        EXPECT_EQ(start.back(), (TokenRef{kTheirs, 0}));
        EXPECT_EQ(start.size(), 4u);
    }
}

TEST(BoardModel, PointsCountStepsFromTheStartSquareAndHomeAsTwiceFiftySix) {
    BoardModel board = MakeBoard({1, 1, 1, 1});
    EXPECT_EQ(board.CalculatePoints(kMine), 0);
    SendHome(board, kMine, 0);
    EXPECT_EQ(board.CalculatePoints(kMine), 112);
    ASSERT_TRUE(board.MoveTokenForce(kMine, 1, 11));
    EXPECT_EQ(board.CalculatePoints(kMine), 122);
}

TEST(OddsController, OddsFollowWhereTheTokensInPlayStand) {
    struct Case {
        std::vector<int> positions;
        int sentHome;  // tokens brought home first (the lowest IDs)
        DiceOdds odds;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 0, DiceOdds::PreOpening},
        {{0, 52, 56, 53}, 1, DiceOdds::NearClosing},  // one home, three in the home column
        {{0, 0, 52, 53}, 1, DiceOdds::Standard},      // a token in the base keeps the standard odds
        {{0, 51, 52, 53}, 1, DiceOdds::Standard},     // index 51 is still on the ring
        {{0, 10, 20, 30}, 0, DiceOdds::Standard},
        {{0, 0, 0, 0}, 4, DiceOdds::PreOpening},  // nothing left
    };
    for (const Case& c : cases) {
        BoardModel board = MakeBoard(c.positions);
        for (int id = 0; id < c.sentHome; ++id) SendHome(board, kMine, id);
        EXPECT_EQ(OddsController::SetOdds(board, kMine), c.odds);
    }
}

TEST(TokenState, HomeColumnStartsAtFiftyTwo) {
    EXPECT_TRUE((TokenState{0, 0, BoardColors::Red, 52}).IsInHomeColumn());
    EXPECT_FALSE((TokenState{0, 0, BoardColors::Red, 51}).IsInHomeColumn());
}

}  // namespace
}  // namespace zt::ludo
