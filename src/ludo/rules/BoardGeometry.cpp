/*
 * Computes the board from one quarter: section 0's squares are listed, and the others are found by
 * turning them. TileId makes a path position into a tile id and TileCell makes the id into a grid
 * cell; PathCell does both. Bad input to these lookups gives -1 or (-1, -1).
 */
#include "ludo/rules/BoardGeometry.h"

#include <array>

namespace zt::ludo {
namespace {

// Section 0's quarter of the ring (ring 0-12) and its home column and home tile; the other quarters are turns of it.
constexpr std::array<GridCell, 13> kQuarter = {
    {{6, 13}, {6, 12}, {6, 11}, {6, 10}, {6, 9}, {5, 8}, {4, 8}, {3, 8}, {2, 8}, {1, 8}, {0, 8}, {0, 7}, {0, 6}}};
constexpr std::array<GridCell, 5> kHomeColumn = {{{7, 13}, {7, 12}, {7, 11}, {7, 10}, {7, 9}}};
constexpr GridCell kHomeTile = {7, 8};
constexpr GridCell kBaseOrigin = {0, 9};

bool ValidSection(int section) {
    return section >= 0 && section < kSectionCount;
}

}  // namespace

GridCell BoardGeometry::RotateClockwise(GridCell cell, int quarterTurns) {
    // Adding 4 after the remainder brings negative turns into 0-3, so -1 becomes 3.
    quarterTurns = ((quarterTurns % 4) + 4) % 4;
    for (int i = 0; i < quarterTurns; ++i) cell = GridCell{kGridSize - 1 - cell.row, cell.col};
    return cell;
}

int BoardGeometry::RingIndex(int section, int index) {
    if (!ValidSection(section) || index < 1 || index > kLastRingTile) return -1;
    // Section 3, index 20: (39 + 20 - 1) % 52 = 6, past the end of the ring and on from its start.
    return (StartRingIndex(section) + index - 1) % kRingSquares;
}

int BoardGeometry::TileId(int section, int index) {
    if (!ValidSection(section) || index < 1 || index > kPathLength) return -1;
    if (index <= kLastRingTile) return RingIndex(section, index);
    // Section 2, index 54: 52 + 10 + (54 - 51 - 1) = 64, the third square of its column.
    if (index < kPathLength) return kFirstHomeColumnTileId + 5 * section + (index - kLastRingTile - 1);
    return kFirstHomeTileId + section;
}

GridCell BoardGeometry::TileCell(int tileId) {
    if (tileId < 0 || tileId >= kTileCount) return GridCell{-1, -1};
    // Tile 21 is entry 8 of the quarter, (2,8), turned once: (14 - 8, 2) = (6,2).
    if (tileId < kRingSquares) return RotateClockwise(kQuarter[tileId % 13], tileId / 13);
    if (tileId < kFirstHomeTileId) {
        const int k = tileId - kFirstHomeColumnTileId;
        return RotateClockwise(kHomeColumn[k % 5], k / 5);
    }
    return RotateClockwise(kHomeTile, tileId - kFirstHomeTileId);
}

GridCell BoardGeometry::PathCell(int section, int index) {
    const int id = TileId(section, index);
    return id < 0 ? GridCell{-1, -1} : TileCell(id);
}

TileType BoardGeometry::TypeOf(int tileId) {
    if (tileId >= kFirstHomeTileId) return TileType::Home;
    // Home-column ids and negative ids fall through to Normal.
    if (tileId >= 0 && tileId < kRingSquares) {
        const int offset = tileId % 13;
        if (offset == 0 || offset == 8) return TileType::Safe;
    }
    return TileType::Normal;
}

GridCell BoardGeometry::BaseOrigin(int section) {
    if (!ValidSection(section)) return GridCell{-1, -1};
    // Turning the corner's top-left cell gives another corner cell of it; the origin is the corner's top-left cell.
    const GridCell corner = RotateClockwise(kBaseOrigin, section);
    // For section 1 the two cells turn to (5,0) and (0,5); the smaller column and row give (0,0).
    const GridCell opposite = RotateClockwise(GridCell{kBaseOrigin.col + 5, kBaseOrigin.row + 5}, section);
    return GridCell{corner.col < opposite.col ? corner.col : opposite.col,
                    corner.row < opposite.row ? corner.row : opposite.row};
}

GridPoint BoardGeometry::BaseSlotCenter(int section, int slot) {
    if (!ValidSection(section) || slot < 0 || slot >= kTokensPerPlayer) return GridPoint{-1.0f, -1.0f};
    const GridCell origin = BaseOrigin(section);
    // The inner square of a corner spans cells 1-4; the slots sit at the centres of its four quarters.
    const float dx = (slot % 2 == 0) ? 2.0f : 4.0f;
    const float dy = (slot / 2 == 0) ? 2.0f : 4.0f;
    // Section 0, slot 3: (0 + 4, 9 + 4) = (4,13).
    return GridPoint{static_cast<float>(origin.col) + dx, static_cast<float>(origin.row) + dy};
}

}  // namespace zt::ludo
