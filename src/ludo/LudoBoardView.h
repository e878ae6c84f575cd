#pragma once
// LudoBoardView shows the board of one Ludo table and every token on it (the picture half of LudoBoard,
// PlayerSection, PlayerToken and TokenMovement): the board picture in the table's section colours, the tokens in
// their bases, on their tiles or home, the glow and pulse of a selectable token, the tile-by-tile jumps of a move,
// the run back of a captured token, the layout of tokens sharing a tile and the drawing order, the section
// highlight of the seat whose turn it is, and the points panels of the Turbo and Timer modes with their "+N" labels.
// It reads positions from the rules' BoardModel and never decides anything: the rules have already applied a move
// when it is asked to show it. A component on the table's board node, owned by the LudoTable. Main thread only.
#include <array>
#include <functional>
#include <vector>

#include "ludo/TableLayout.h"
#include "ludo/rules/BoardModel.h"
#include "ludo/rules/LudoTypes.h"
#include "ludo/rules/MoveResult.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Tween.h"

namespace zt {
class Button;
class Image;
class Label;
class Node;
}  // namespace zt

namespace zt::ludo {

// Whether the presses on a selectable token reach onTokenClicked (the local player's tokens) or are ignored.
enum class TokenTaps { Taken, Ignored };

class LudoBoardView : public Component {
  public:
    static constexpr float kBoardSize = TableLayout::kBoardSize;
    static constexpr float kCell = TableLayout::kCell;

    // Builds the board under this node: `sectionColors` by section, tokens for the sections in `seatedSections`.
    void Build(const BoardModel& board, const std::array<BoardColors, kSectionCount>& sectionColors,
               const std::vector<int>& seatedSections, GameMode mode);

    // Where things are, in the board node's local space (origin at its centre, y up).
    [[nodiscard]] static Vec2 CellCenter(int col, int row);
    [[nodiscard]] static Vec2 PathPoint(int section, int index);
    [[nodiscard]] static Vec2 SlotPoint(int section, int slot);

    // --- tokens ---
    // PlayerToken.ActivateToken for each listed token; presses reach onTokenClicked only with TokenTaps::Taken.
    void ActivateTokens(int section, const std::vector<int>& ids, TokenTaps taps);
    void DeactivateTokens(int section);
    // Animates a move already applied by the rules; `onFinished` runs once when the token has landed.
    void AnimateMove(const MoveResult& move, std::function<void()> onFinished);
    // Classic start: the tokens grow one after another from scale 0 (after 0.5 s, 0.2 s each, 0.05 s apart).
    void PopInTokens();
    // Puts every token that is not animating where the rules' board says, with the shared-tile layout.
    void Layout();
    Signal<int, int> onTokenClicked;  // section, token ID
    Signal<int> onHomeReached;        // section: one of its tokens is jumping onto its home tile

    // --- sections ---
    void HighlightSection(int section);
    void StopHighlight(int section);
    // The points panel's number; with `amount` != 0 a rising "+N" label is released from it.
    void UpdatePoints(int section, int points, int amount);
    void HidePlayerPlaceholder(int section);

    [[nodiscard]] Node* TokenNode(int section, int id) const;
    [[nodiscard]] bool TokenSelectable(int section, int id) const;
    [[nodiscard]] Label* PointsLabel(int section) const { return sections_[section].points; }

  private:
    void BuildSection(int section, Color pointsColor);
    void BuildTokens(int section, BoardColors color);

    struct TokenView {
        Node* node = nullptr;
        Node* picture = nullptr;
        Node* glow = nullptr;
        Button* button = nullptr;
        Tween pulse;
        RoutineHandle animation;
        bool animating = false;
        bool canMove = false;
        Vec3 originalScale{1, 1, 1};
    };
    struct SectionView {
        Node* highlight = nullptr;
        Image* highlightImage = nullptr;
        Tween highlightTween;
        Node* pointsPanel = nullptr;
        Label* points = nullptr;
        std::vector<Node*> slots;
    };

    TokenView& View(int section, int id) { return tokens_[section][id]; }
    Task<void> StepRoutine(MoveResult move, std::function<void()> onFinished);
    Task<void> RunBack(CaptureInfo capture);
    Task<void> Jump(Node* node, Vec2 to, float height, float duration);
    void ShowMoveEffect(Vec2 position, float duration);
    void SortDrawingOrder();
    void ReleasePointsLabel(int section, int amount);
    [[nodiscard]] Vec2 RestingPoint(const TokenState& token, float* scale) const;

    const BoardModel* board_ = nullptr;
    GameMode mode_ = GameMode::Classic;
    Node* pins_ = nullptr;
    Node* effects_ = nullptr;
    std::array<std::array<TokenView, kTokensPerPlayer>, kSectionCount> tokens_{};
    std::array<bool, kSectionCount> seated_{};
    std::array<SectionView, kSectionCount> sections_{};
    std::vector<Connection> connections_;
};

}  // namespace zt::ludo
