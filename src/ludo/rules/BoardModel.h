#pragma once
// BoardModel is the rules state of one Ludo table: the 76 squares with their occupants and the tokens of every
// section that has a player. It decides legal moves, applies a move at once (steps, home arrival, capture, extra
// turn) and counts points, so every question asked while the scene is still animating a move (odds, legal moves,
// points) already sees the move's outcome, a captured token included. Owned by LudoRules (or a test); main thread.
#include <array>
#include <optional>
#include <vector>

#include "ludo/rules/BoardGeometry.h"
#include "ludo/rules/LudoTypes.h"
#include "ludo/rules/MoveResult.h"
#include "ludo/rules/TileState.h"
#include "ludo/rules/TokenState.h"

namespace zt::ludo {

class BoardModel {
  public:
    BoardModel();

    // LudoPlayer.CreateTokens: gives `section` four tokens of `color` in its base (IDs 0-3). Replaces earlier ones.
    void CreateTokens(int section, BoardColors color);
    [[nodiscard]] bool HasTokens(int section) const;

    [[nodiscard]] const TokenState* Token(int section, int id) const;
    [[nodiscard]] const TokenState* Token(TokenRef ref) const { return Token(ref.section, ref.id); }
    // LudoPlayer.tokens: the IDs of the section's tokens that are not home yet, in creation order.
    [[nodiscard]] std::vector<int> TokensInPlay(int section) const;
    [[nodiscard]] const TileState& Tile(int tileId) const;
    // The tile a token stands on, or -1 in the base.
    [[nodiscard]] int TileOf(const TokenState& token) const;

    // Legal tokens for a roll of `value`, in list order: 1-5 moves a token on the path that does not overshoot
    // home; a 6 also lets a token leave the base. Nothing for a value outside 1-6.
    [[nodiscard]] std::vector<int> LegalTokens(int section, int value) const;
    // GetForceToken: among `candidates`, the most advanced token; on a tie the earlier in the token list.
    [[nodiscard]] std::optional<int> ForceToken(int section, const std::vector<int>& candidates) const;

    // TokenMovement.MoveToken: moves a legal token by `value`, resolving the landing; refused (moved false, nothing
    // changed) for a token that is home, unknown or not legal for the value. `mode` decides where a captured token
    // goes: its base in Classic, its start square in Turbo and Timer.
    [[nodiscard]] MoveResult MoveToken(int section, int id, int value, GameMode mode);
    // TokenMovement.MoveTokenForce: puts a token straight on position `value` (0-56) with no capture and no extra
    // turn. False for an unknown or finished token or a position out of range.
    bool MoveTokenForce(int section, int id, int value);
    // Puts a token on `position` (0 base, 1-56 a tile, 57 home), wherever it is now, home included: for laying the
    // board out as the game server holds it. False for an unknown token or a position out of range.
    bool PlaceToken(int section, int id, int position);

    // LudoPlayer.CalculatePoints: sum of (index - 1) over the tokens in play, plus 112 per token at home.
    [[nodiscard]] int CalculatePoints(int section) const;

  private:
    TokenState* MutableToken(int section, int id);
    void RemoveFromTile(TokenRef ref, int tileId);

    std::array<TileState, BoardGeometry::kTileCount> tiles_;
    std::array<std::vector<TokenState>, kSectionCount> tokens_;
};

}  // namespace zt::ludo
