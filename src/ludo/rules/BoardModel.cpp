/*
 * Keeps each token's position twice, as the token's own index and as an entry in the occupant list
 * of the tile it stands on, and the functions that move tokens update both together. A normal move
 * is checked against LegalTokens, then leaves the old tile, joins the new one and settles home
 * arrival or capture at once, returning a MoveResult that describes it. MoveTokenForce and
 * PlaceToken skip legality and captures. A token in its base has index 0 and is listed on no tile.
 */
#include "ludo/rules/BoardModel.h"

#include <algorithm>
#include <string>

#include "platform/log/Log.h"

namespace zt::ludo {
namespace {

bool ValidSection(int section) {
    return section >= 0 && section < kSectionCount;
}

std::string Describe(int section, int id) {
    return "section " + std::to_string(section) + " token " + std::to_string(id);
}

}  // namespace

BoardModel::BoardModel() {
    for (int id = 0; id < BoardGeometry::kTileCount; ++id) tiles_[id].type = BoardGeometry::TypeOf(id);
}

void BoardModel::CreateTokens(int section, BoardColors color) {
    if (!ValidSection(section)) return;
    // Take the old tokens off their tiles before the list is cleared; otherwise their refs would
    // stay behind as occupants and match the new tokens.
    for (const TokenState& token : tokens_[section]) {
        const int tile = TileOf(token);
        if (tile >= 0) RemoveFromTile(token.Ref(), tile);
    }
    tokens_[section].clear();
    for (int id = 0; id < kTokensPerPlayer; ++id) {
        // The ID equals the slot in the vector, which is what lets Token look it up by index.
        tokens_[section].push_back(TokenState{id, section, color, 0});
    }
}

bool BoardModel::HasTokens(int section) const {
    return ValidSection(section) && !tokens_[section].empty();
}

const TokenState* BoardModel::Token(int section, int id) const {
    if (!ValidSection(section) || id < 0 || id >= static_cast<int>(tokens_[section].size())) return nullptr;
    return &tokens_[section][id];
}

TokenState* BoardModel::MutableToken(int section, int id) {
    // Reuses Token's range checks; dropping const is allowed because this object is not const
    // here.
    return const_cast<TokenState*>(static_cast<const BoardModel*>(this)->Token(section, id));
}

std::vector<int> BoardModel::TokensInPlay(int section) const {
    std::vector<int> ids;
    if (!ValidSection(section)) return ids;
    for (const TokenState& token : tokens_[section]) {
        if (!token.IsHome()) ids.push_back(token.ID);
    }
    return ids;
}

const TileState& BoardModel::Tile(int tileId) const {
    static const TileState kNoTile{};
    if (tileId < 0 || tileId >= BoardGeometry::kTileCount) return kNoTile;
    return tiles_[tileId];
}

int BoardModel::TileOf(const TokenState& token) const {
    return token.IsInBase() ? -1 : BoardGeometry::TileId(token.section, token.index);
}

std::vector<int> BoardModel::LegalTokens(int section, int value) const {
    std::vector<int> legal;
    if (!ValidSection(section) || value < 1 || value > 6) return legal;
    for (const TokenState& token : tokens_[section]) {
        if (token.IsHome()) continue;
        // From index 54 a 3 reaches 57 and is legal, while a 4 would give 58 and is refused.
        if (token.index + value > kPathLength) continue;  // home needs the exact count
        if (token.IsInBase() && value != 6) continue;
        legal.push_back(token.ID);
    }
    return legal;
}

std::optional<int> BoardModel::ForceToken(int section, const std::vector<int>& candidates) const {
    std::optional<int> best;
    if (!ValidSection(section)) return best;
    // Starts below 0 so that a candidate still in its base, at index 0, can be chosen.
    int bestIndex = -1;
    // Candidates are taken in token-list order so that a tie goes to the lower ID whatever order they came in.
    for (const TokenState& token : tokens_[section]) {
        if (token.IsHome()) continue;
        if (std::find(candidates.begin(), candidates.end(), token.ID) == candidates.end()) continue;
        if (token.index > bestIndex) {
            bestIndex = token.index;
            best = token.ID;
        }
    }
    return best;
}

void BoardModel::RemoveFromTile(TokenRef ref, int tileId) {
    if (tileId < 0 || tileId >= BoardGeometry::kTileCount) return;
    auto& occupants = tiles_[tileId].Occupants;
    occupants.erase(std::remove(occupants.begin(), occupants.end(), ref), occupants.end());
}

MoveResult BoardModel::MoveToken(int section, int id, int value, GameMode mode) {
    MoveResult result;
    result.token = TokenRef{section, id};
    result.value = value;
    TokenState* token = MutableToken(section, id);
    if (token == nullptr || token->IsHome()) {
        Log::Warning("BoardModel: move refused, no such token in play: " + Describe(section, id));
        return result;
    }
    const std::vector<int> legal = LegalTokens(section, value);
    if (std::find(legal.begin(), legal.end(), id) == legal.end()) {
        Log::Warning("BoardModel: move refused, " + Describe(section, id) + " at " + std::to_string(token->index) +
                     " cannot move " + std::to_string(value));
        return result;
    }

    result.moved = true;
    result.fromIndex = token->index;
    // Leaving the base uses up the whole 6 and ends on index 1 in a single step; a token at 50
    // rolling 3 steps through 51, 52 and 53.
    const int target = token->IsInBase() ? 1 : token->index + value;
    result.toIndex = target;
    for (int index = token->IsInBase() ? 1 : token->index + 1; index <= target; ++index) {
        result.steps.push_back(index);
        result.stepTiles.push_back(BoardGeometry::TileId(section, index));
    }

    // Must come before the index changes, since TileOf works out the old tile from it. From the
    // base it gives -1, which RemoveFromTile ignores.
    RemoveFromTile(token->Ref(), TileOf(*token));
    token->index = target;
    const int landingId = BoardGeometry::TileId(section, target);
    TileState& landing = tiles_[landingId];
    landing.Occupants.push_back(token->Ref());

    if (landing.type == TileType::Home) {
        result.reachedHome = true;
        result.extraTurn = true;
    } else if (landing.Occupants.size() >= 2 && landing.type != TileType::Safe) {
        // Capture exactly one: the first opponent in arrival order. Two tokens of one colour give no protection.
        const BoardColors moverColor = token->tokenColor;
        // The mover is already in this list, at the end, and is passed over by its colour. For
        // example, section 0 at index 15 and section 1 at index 2 meet on ring square 14.
        for (const TokenRef& occupant : landing.Occupants) {
            const TokenState* other = Token(occupant);
            if (other == nullptr || other->tokenColor == moverColor) continue;
            CaptureInfo capture;
            capture.token = occupant;
            capture.tileId = landingId;
            capture.fromIndex = other->index;
            capture.toIndex = mode == GameMode::Classic ? 0 : 1;
            result.capture = capture;
            break;
        }
        // The removal waits until the loop has ended, because erasing from the occupant list would
        // invalidate the loop's iterators.
        if (result.capture) {
            const CaptureInfo& capture = *result.capture;
            RemoveFromTile(capture.token, landingId);
            TokenState* captured = MutableToken(capture.token.section, capture.token.id);
            // With index 0 the token is off the board, so MoveTokenForce has no old tile to clear;
            // in Classic it simply stays there.
            captured->index = 0;
            // In the Turbo and Timer modes it restarts on its start square, as MoveTokenForce places it.
            if (capture.toIndex > 0) MoveTokenForce(capture.token.section, capture.token.id, capture.toIndex);
            result.extraTurn = true;
        }
    }
    if (value == 6) result.extraTurn = true;
    return result;
}

bool BoardModel::MoveTokenForce(int section, int id, int value) {
    TokenState* token = MutableToken(section, id);
    // A token at home and position 57 are both refused here; PlaceToken accepts them.
    if (token == nullptr || token->IsHome() || value < 0 || value >= kPathLength) return false;
    RemoveFromTile(token->Ref(), TileOf(*token));
    token->index = value;
    if (value > 0) tiles_[BoardGeometry::TileId(section, value)].Occupants.push_back(token->Ref());
    return true;
}

bool BoardModel::PlaceToken(int section, int id, int position) {
    TokenState* token = MutableToken(section, id);
    if (token == nullptr || position < 0 || position > kPathLength) return false;
    RemoveFromTile(token->Ref(), TileOf(*token));
    token->index = position;
    // Joins at the end of the list, so it ranks as the latest arrival when a later capture picks
    // its victim.
    if (position > 0) tiles_[BoardGeometry::TileId(section, position)].Occupants.push_back(token->Ref());
    return true;
}

int BoardModel::CalculatePoints(int section) const {
    if (!ValidSection(section)) return 0;
    int points = 0;
    int inPlay = 0;
    for (const TokenState& token : tokens_[section]) {
        if (token.IsHome()) continue;
        points += token.index - 1;
        ++inPlay;
    }
    return points + (kTokensPerPlayer - inPlay) * kHomePoints;
}

}  // namespace zt::ludo
