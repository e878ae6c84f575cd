#pragma once
// DiceDrawerView is the picture half of the Turbo mode's DiceDrawerController and MovesLeftController: thirty cells
// in three rows of ten showing the local player's pre-shuffled dice values, the used ones greyed and the current
// one selected; closed it shows only the row of the current cell, the drawer button opens all rows over a dimmed
// table (0.1 s), and a press on the dimmed area closes it. Beside it the "Moves Left : N" label. A component on
// the drawer's node, owned by the table; the rules' DiceDrawer holds the values. Main thread only.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace zt {
class Image;
class Label;
class Node;
}  // namespace zt

namespace zt::ludo {

class DiceDrawerView : public Component {
  public:
    // Builds the drawer for `values` (the drawer's cells in order); `blockerParent` receives the dimming layer.
    void Build(const std::vector<int>& values, Node* blockerParent);
    // The cell `currentMove` is the next to be used.
    void ShowCurrent(int currentMove);
    // The cells show these values (the drawer a server that draws the dice dealt).
    void ShowValues(const std::vector<int>& values);
    void UpdateMoves(int movesLeft);
    void onOpenDrawerPressed();
    void onBlockerClicked();

    [[nodiscard]] bool IsOpen() const { return isOpen; }
    [[nodiscard]] Label* MovesLabel() const { return movesLabel_; }
    [[nodiscard]] const std::vector<Node*>& Rows() const { return rows_; }

  private:
    void ShowRows();

    std::vector<Node*> rows_;
    std::vector<Image*> cells_;
    Node* drawerRect_ = nullptr;
    Node* blocker_ = nullptr;
    Image* blockerImage_ = nullptr;
    Label* movesLabel_ = nullptr;
    int currentMove_ = 0;
    bool isOpen = false;
    ConnectionBag connections_;
};

}  // namespace zt::ludo
