/*
 * Shows a sequence of dice values as rows of faces, with used, current and coming moves told
 * apart. Build creates the nodes once, and ShowCurrent, ShowValues and UpdateMoves then only
 * restyle them. Closed, the drawer shows just the row holding the current move; open, it shows all
 * rows above a dimmed blocker that closes it on a tap. The open flag and the stored move together
 * decide the layout in ShowRows.
 */
#include "ludo/DiceDrawerView.h"

#include "ludo/TableLayout.h"

#include <string>

#include "ludo/LudoArt.h"
#include "platform/art/ShapeArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"

namespace zt::ludo {
namespace {

constexpr float kCellSize = TableLayout::kDrawerCell;
constexpr float kRowGap = TableLayout::kDrawerRowGap;
constexpr int kPerRow = TableLayout::kDrawerPerRow;

}  // namespace

// Meant to run once, since rows and cells are appended to the existing lists. The blocker is
// placed under a parent chosen by the caller, so it can cover more than the drawer itself.
void DiceDrawerView::Build(const std::vector<int>& values, Node* blockerParent) {
    Node* root = node();
    root->sizeDelta = {kPerRow * kRowGap + 40.0f, TableLayout::kDrawerSize.y};

    blocker_ = blockerParent->CreateChild("DrawerBlocker");
    blocker_->Stretch();
    blockerImage_ = blocker_->AddComponent<Image>(Color::Black().WithAlpha(0));
    Button* blockerButton = blocker_->AddComponent<Button>();
    blockerButton->tint = false;
    connections_ += blockerButton->onClick.Connect([this] { onBlockerClicked(); });
    blocker_->SetActive(false);

    drawerRect_ = root->CreateChild("DrawerRect");
    drawerRect_->sizeDelta = root->sizeDelta;
    Image* panel =
        drawerRect_->AddComponent<Image>(ShapeArt::RoundedRect(24), Theme::Colors::SurfaceDark.WithAlpha(0.95f));
    panel->type = ImageType::Sliced;
    panel->raycastTarget = false;

    // Rounds up so that a partly filled last row still gets its node: with 8 per row, 20 values
    // would give (20 + 7) / 8 = 3 rows.
    const int rows = (static_cast<int>(values.size()) + kPerRow - 1) / kPerRow;
    for (int r = 0; r < rows; ++r) {
        Node* row = drawerRect_->CreateChild("Row" + std::to_string(r + 1));
        row->sizeDelta = {kPerRow * 96.0f, kCellSize};
        rows_.push_back(row);
        for (int c = 0; c < kPerRow && r * kPerRow + c < static_cast<int>(values.size()); ++c) {
            const int value = values[r * kPerRow + c];
            Node* cell = row->CreateChild("Cell" + std::to_string(r * kPerRow + c));
            cell->sizeDelta = {kCellSize, kCellSize};
            // Centres a full row around zero; with 8 per row the cells would run from -336 to 336.
            // A short last row keeps the same columns and so fills from the left.
            cell->anchoredPosition = {(c - (kPerRow - 1) / 2.0f) * 96.0f, 0};
            Image* background = cell->AddComponent<Image>(LudoArt::DiceFace(value));
            background->raycastTarget = false;
            cells_.push_back(background);
        }
    }

    Node* button = root->CreateChild("OpenDrawerButton");
    button->sizeDelta = {root->sizeDelta.x, TableLayout::kDrawerSize.y};
    Image* hit = button->AddComponent<Image>(Color::Clear());
    hit->raycastTarget = true;
    Button* open = button->AddComponent<Button>();
    open->tint = false;
    connections_ += open->onClick.Connect([this] { onOpenDrawerPressed(); });

    Node* moves = root->CreateChild("MovesLeft");
    moves->sizeDelta = TableLayout::kMovesLeftSize;
    moves->anchoredPosition = TableLayout::kMovesLeft;
    movesLabel_ = moves->AddComponent<Label>("", 36, Color::White());
    movesLabel_->bold = true;
    ShowCurrent(0);
}

// Stores the move so that opening or closing the drawer later still finds the right row. An index
// past the last cell marks every cell as used.
void DiceDrawerView::ShowCurrent(int currentMove) {
    currentMove_ = currentMove;
    if (rows_.empty()) return;
    for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
        // Used cells white at half transparency; the current one full and marked; the rest plain.
        Image* cell = cells_[i];
        if (i < currentMove) {
            cell->color = Color::White().WithAlpha(0.5f);
            cell->node()->localScale = {0.85f, 0.85f, 1};
        } else if (i == currentMove) {
            cell->color = Theme::Colors::Accent;
            cell->node()->localScale = {1.1f, 1.1f, 1};
        } else {
            cell->color = Color::White();
            cell->node()->localScale = {1, 1, 1};
        }
    }
    ShowRows();
}

void DiceDrawerView::UpdateMoves(int movesLeft) {
    if (!movesLabel_) return;
    movesLabel_->text = "Moves Left : " + std::to_string(movesLeft);
}

void DiceDrawerView::ShowRows() {
    // Clamped to the last slot, so the last row stays visible once all moves are used. With 3 rows
    // of 8, move 24 becomes 23 and gives row 2.
    const int current = std::min(currentMove_, static_cast<int>(rows_.size()) * kPerRow - 1) / kPerRow;
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        rows_[r]->SetActive(isOpen || r == current);
        // Open rows are stacked downwards from one gap above the centre: the first at +kRowGap,
        // the second at 0, the third at -kRowGap.
        rows_[r]->anchoredPosition = {0, isOpen ? (1 - r) * kRowGap : 0.0f};
    }
}

// Toggles the drawer, for the blocker as well as for the button. Size and position are animated,
// while ShowRows rearranges the rows at once using the new state.
void DiceDrawerView::onOpenDrawerPressed() {
    TweenManager& tweens = App::Current()->Tweens();
    isOpen = !isOpen;
    const float height = isOpen ? kRowGap * static_cast<float>(rows_.size()) + 40 : 150;
    tweens.ToVec2(
        drawerRect_, [this] { return drawerRect_->sizeDelta; }, [this](Vec2 v) { drawerRect_->sizeDelta = v; },
        {drawerRect_->sizeDelta.x, height}, 0.1f);
    tweens.MoveAnchored(drawerRect_, {0, isOpen ? kRowGap : 0.0f}, 0.1f);
    if (isOpen) {
        blocker_->SetActive(true);
        tweens.Fade(blockerImage_, 0.5f, 0.1f);
    } else {
        // Closing does not fade: the alpha is reset so that the next opening starts from clear.
        blockerImage_->color.a = 0;
        blocker_->SetActive(false);
    }
    ShowRows();
}

void DiceDrawerView::onBlockerClicked() {
    if (isOpen) onOpenDrawerPressed();
}

// Replaces faces only and never adds or removes cells. Surplus values are ignored, and cells
// without a value keep their old face.
void DiceDrawerView::ShowValues(const std::vector<int>& values) {
    for (std::size_t i = 0; i < cells_.size() && i < values.size(); ++i)
        cells_[i]->sprite = LudoArt::DiceFace(values[i]);
}

}  // namespace zt::ludo
