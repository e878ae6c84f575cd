#pragma once
// BoardGeometry is the Ludo board as data: which square every position of every section's path is, where that square
// sits on the 15 x 15 grid of the classic cross layout, which squares are Safe, and where the base slots are. It holds
// no state; the renderer maps grid cells to pixels and the rules use the tile ids. Any thread.
//
// Grid. Columns 0-14 run left to right, rows 0-14 top to bottom; cell (col, row) covers [col, col+1) x [row, row+1).
//
//        col 0     6 7 8     14
//   row 0 +-------+-----+-------+
//         | sec 1 |  ^  | sec 2 |   the four 6 x 6 corners are the bases (sections):
//         | base  |  .  | base  |     section 0 bottom-left  (cols 0-5,  rows 9-14)
//         |       |  .  |       |     section 1 top-left     (cols 0-5,  rows 0-5)
//       6 +-------+-----+-------+     section 2 top-right    (cols 9-14, rows 0-5)
//         | < . . |HOME | . . > |     section 3 bottom-right (cols 9-14, rows 9-14)
//       8 +-------+-----+-------+   the arms (3 wide) carry the ring and the home columns; the 3 x 3 centre holds
//         | sec 0 |  .  | sec 3 |   the four home tiles.
//         | base  |  .  | base  |
//      14 +-------+-----+-------+
//
// Seats go round the board clockwise (0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right) and tokens move
// clockwise too, so the opposite of section 0 is section 2.
//
// Ring. The shared ring has 52 squares, numbered 0-51 clockwise from section 0's start square (6,13):
//   0-4   (6,13) (6,12) (6,11) (6,10) (6,9)            up the left column of the bottom arm
//   5-10  (5,8) (4,8) (3,8) (2,8) (1,8) (0,8)          out along the bottom row of the left arm
//   11    (0,7)                                        tip of the left arm
//   12-17 (0,6) (1,6) (2,6) (3,6) (4,6) (5,6)          in along its top row
//   18-23 (6,5) (6,4) (6,3) (6,2) (6,1) (6,0)          up the left column of the top arm
//   24    (7,0)                                        tip of the top arm
//   25-30 (8,0) ... (8,5), 31-36 (9,6) ... (14,6), 37 (14,7), 38-43 (14,8) ... (9,8),
//   44-49 (8,9) ... (8,14), 50 (7,14), 51 (6,14)
// Section s's start square is ring square 13 s; each quarter of the ring is section 0's quarter turned clockwise by
// s quarter turns about the centre cell (7,7), a quarter turn mapping (col, row) to (14 - row, col).
// Safe squares: the four start squares (ring 0, 13, 26, 39) and the four star squares eight steps after them
// (ring 8, 21, 34, 47), i.e. (6,13) (1,6) (8,1) (13,8) and (2,8) (6,2) (12,6) (8,12).
//
// Position numbering of a token of section s (PlayerToken.index):
//   0      in its base, at base slot ID (see BaseSlotCenter); on no tile
//   1-51   ring square (13 s + index - 1) mod 52; 1 is the start square, 51 the tip of the section's own arm
//   52-56  the section's home column, running from the tip towards the centre
//          (section 0: (7,13) (7,12) (7,11) (7,10) (7,9); the others turned as above)
//   57     the section's home tile in the centre (section 0 (7,8), 1 (6,7), 2 (7,6), 3 (8,7)); a token there is home
//
// Tile ids (index into the board's tile list): 0-51 the ring squares by ring number; 52 + 5 s + (index - 52) the
// home-column square `index` of section s; 72 + s the home tile of section s. 76 tiles in all.
#include "ludo/rules/LudoTypes.h"

namespace zt::ludo {

struct GridCell {
    int col = 0;
    int row = 0;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

// A point in cell units; the centre of cell (c, r) is (c + 0.5, r + 0.5).
struct GridPoint {
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(const GridPoint&, const GridPoint&) = default;
};

class BoardGeometry {
  public:
    static constexpr int kGridSize = 15;
    static constexpr int kTileCount = 76;
    static constexpr int kFirstHomeColumnTileId = 52;
    static constexpr int kFirstHomeTileId = 72;

    // Tile id of path position `index` (1-57) of `section`; -1 when either is out of range.
    [[nodiscard]] static int TileId(int section, int index);
    // Ring number (0-51) of path position `index` (1-51) of `section`; -1 otherwise.
    [[nodiscard]] static int RingIndex(int section, int index);
    [[nodiscard]] static int StartRingIndex(int section) { return 13 * section; }

    [[nodiscard]] static GridCell TileCell(int tileId);
    // Grid cell of path position `index` (1-57) of `section`; (-1, -1) when out of range.
    [[nodiscard]] static GridCell PathCell(int section, int index);
    [[nodiscard]] static TileType TypeOf(int tileId);

    // Top-left cell of the section's 6 x 6 base corner.
    [[nodiscard]] static GridCell BaseOrigin(int section);
    // Centre of base slot `slot` (0-3: upper left, upper right, lower left, lower right of the corner's inner square).
    [[nodiscard]] static GridPoint BaseSlotCenter(int section, int slot);

    // A quarter turn clockwise about the centre cell: (col, row) -> (14 - row, col).
    [[nodiscard]] static GridCell RotateClockwise(GridCell cell, int quarterTurns);
};

}  // namespace zt::ludo
