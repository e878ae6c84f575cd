/*
 * Checks the board's fixed geometry by rules it must obey. One test walks the ring as a loop,
 * another follows the four sections from start square to home and compares them with section 0
 * turned, and others pin the safe squares and the base slots. The numbering ties them together:
 * ring squares have the lowest ids and path indices count from 1. The last test covers colour
 * names and their lookup.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "ludo/rules/BoardColorsUtils.h"
#include "ludo/rules/BoardGeometry.h"

namespace zt::ludo {
namespace {

bool InCentre(GridCell c) {
    return c.col >= 6 && c.col <= 8 && c.row >= 6 && c.row <= 8;
}
// A base cell has both coordinates outside 6 to 8: {5, 9} lies in a base, {6, 9} on an arm.
bool InAnyBase(GridCell c) {
    return (c.col <= 5 || c.col >= 9) && (c.row <= 5 || c.row >= 9);
}

TEST(BoardGeometry, RingIsAClosedLoopOfFiftyTwoSquaresOnTheArms) {
    std::set<std::pair<int, int>> cells;
    for (int r = 0; r < kRingSquares; ++r) {
        const GridCell cell = BoardGeometry::TileCell(r);
        // The modulo closes the loop: the neighbour after square 51 is square 0.
        const GridCell next = BoardGeometry::TileCell((r + 1) % kRingSquares);
        cells.insert({cell.col, cell.row});
        EXPECT_FALSE(InCentre(cell)) << r;
        EXPECT_FALSE(InAnyBase(cell)) << r;
        // Neighbours along the ring touch (diagonally at the four inner corners of the cross).
        EXPECT_LE(std::abs(cell.col - next.col), 1) << r;
        EXPECT_LE(std::abs(cell.row - next.row), 1) << r;
        EXPECT_FALSE(cell == next) << r;
    }
    // Touching neighbours alone would allow a walk that visits a cell twice; 52 distinct cells
    // rule that out.
    EXPECT_EQ(cells.size(), 52u);
}

TEST(BoardGeometry, EveryPathHasFiftySevenTilesEndingInItsOwnHomeColumnAndHome) {
    std::set<int> homeColumnTiles;
    for (int s = 0; s < kSectionCount; ++s) {
        EXPECT_EQ(BoardGeometry::TileId(s, 1), 13 * s);
        EXPECT_EQ(BoardGeometry::TypeOf(BoardGeometry::TileId(s, 1)), TileType::Safe);
        // Index 0 is the base and 58 lies past home, so neither has a tile and both give -1.
        EXPECT_EQ(BoardGeometry::TileId(s, 0), -1);
        EXPECT_EQ(BoardGeometry::TileId(s, 58), -1);
        for (int i = 1; i <= kPathLength; ++i) {
            const int id = BoardGeometry::TileId(s, i);
            ASSERT_GE(id, 0);
            if (i <= kLastRingTile) {
                EXPECT_LT(id, kRingSquares);
            } else if (i < kPathLength) {
                // insert reports false for an id already used by another section. Indices 52 to 56
                // give five squares per section, hence the 20 expected after the loop.
                EXPECT_TRUE(homeColumnTiles.insert(id).second) << "home column square shared: " << id;
                EXPECT_EQ(BoardGeometry::TypeOf(id), TileType::Normal);
            } else {
                EXPECT_EQ(BoardGeometry::TypeOf(id), TileType::Home);
                EXPECT_TRUE(InCentre(BoardGeometry::TileCell(id)));
            }
            // Each step of a path is to a touching square.
            if (i > 1) {
                const GridCell a = BoardGeometry::PathCell(s, i - 1);
                const GridCell b = BoardGeometry::PathCell(s, i);
                EXPECT_LE(std::abs(a.col - b.col) + std::abs(a.row - b.row), 2) << s << ":" << i;
            }
            // Each section's path is section 0's turned by s quarter turns.
            EXPECT_EQ(BoardGeometry::PathCell(s, i), BoardGeometry::RotateClockwise(BoardGeometry::PathCell(0, i), s));
        }
    }
    EXPECT_EQ(homeColumnTiles.size(), 20u);
    // The documented corner cells.
    EXPECT_EQ(BoardGeometry::PathCell(0, 1), (GridCell{6, 13}));
    EXPECT_EQ(BoardGeometry::PathCell(0, 51), (GridCell{7, 14}));
    EXPECT_EQ(BoardGeometry::PathCell(0, 52), (GridCell{7, 13}));
    EXPECT_EQ(BoardGeometry::PathCell(0, 57), (GridCell{7, 8}));
    // A clockwise quarter turn on the 15 by 15 grid takes {col, row} to {14 - row, col}: {6, 13}
    // becomes {1, 6}, then {8, 1}, then {13, 8}.
    EXPECT_EQ(BoardGeometry::PathCell(1, 1), (GridCell{1, 6}));
    EXPECT_EQ(BoardGeometry::PathCell(2, 1), (GridCell{8, 1}));
    EXPECT_EQ(BoardGeometry::PathCell(3, 1), (GridCell{13, 8}));
}

TEST(BoardGeometry, SafeSquaresAreTheStartAndStarSquares) {
    std::set<int> safe;
    for (int id = 0; id < BoardGeometry::kTileCount; ++id) {
        if (BoardGeometry::TypeOf(id) == TileType::Safe) safe.insert(id);
    }
    // The start squares are 0, 13, 26 and 39; the star squares lie 8 further on, at 8, 21, 34 and
    // 47.
    EXPECT_EQ(safe, (std::set<int>{0, 8, 13, 21, 26, 34, 39, 47}));
    EXPECT_EQ(BoardGeometry::TileCell(8), (GridCell{2, 8}));
    EXPECT_EQ(BoardGeometry::TileCell(21), (GridCell{6, 2}));
}

TEST(BoardGeometry, BaseSlotsLieInsideTheirCorner) {
    const GridCell origins[] = {{0, 9}, {0, 0}, {9, 0}, {9, 9}};
    for (int s = 0; s < kSectionCount; ++s) {
        EXPECT_EQ(BoardGeometry::BaseOrigin(s), origins[s]);
        for (int slot = 0; slot < kTokensPerPlayer; ++slot) {
            const GridPoint p = BoardGeometry::BaseSlotCenter(s, slot);
            // The strict bounds keep a slot's centre off the outer cells of its base: in section
            // 0, x lies between 1 and 5 and y between 10 and 14.
            EXPECT_GT(p.x, origins[s].col + 1.0f);
            EXPECT_LT(p.x, origins[s].col + 5.0f);
            EXPECT_GT(p.y, origins[s].row + 1.0f);
            EXPECT_LT(p.y, origins[s].row + 5.0f);
        }
    }
}

TEST(BoardColorsUtils, Names) {
    struct Case {
        BoardColors color;
        const char* name;
    };
    const Case cases[] = {{BoardColors::Yellow, "Yellow"},
                          {BoardColors::Green, "Green"},
                          {BoardColors::Red, "Red"},
                          {BoardColors::Blue, "Blue"}};
    for (const Case& c : cases) {
        EXPECT_EQ(BoardColorsUtils::Name(c.color), c.name);
        EXPECT_EQ(BoardColorsUtils::FromName(c.name), c.color);
    }
    // Names must match exactly: a lower-case initial or a trailing space is refused.
    for (const char* bad : {"", "blue", "Blue ", "Purple"}) EXPECT_FALSE(BoardColorsUtils::FromName(bad)) << bad;
}

}  // namespace
}  // namespace zt::ludo
