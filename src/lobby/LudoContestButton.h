#pragma once
// LudoContestButton is one contest cell of the Ludo and Rummy contest lists: the prize (or a Rummy contest's point
// value, or its deal tag), the entry fee, the seat count and how many players are online in it. Pressing it raises
// onPressed with the cell. Every label is optional. Owned by its node; main thread only.
#include "core/models/TableData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace zt {

class Button;
class Label;
class Node;

class LudoContestButton : public Component {
  public:
    static constexpr float kHeight = 230;
    // A cell `width` wide under `parent`.
    static LudoContestButton* Create(Node* parent, const std::string& name, float width);

    void UpdateData(const TableData& contest);
    void UpdateOnlinePlayerCount(int players);

    Label* winLabel = nullptr;
    Label* entrytitleLabel = nullptr;
    Label* entryLabel = nullptr;
    Label* onlinePlayerLabel = nullptr;
    Label* totalPlayersLabel = nullptr;
    Label* winningLabel = nullptr;  // the "Winning" caption over the prize
    Node* dealGO = nullptr;
    Label* dealTableLabel = nullptr;
    Button* button = nullptr;
    Signal<LudoContestButton*> onPressed;
    TableData data;

  private:
    Connection click_;
};

}  // namespace zt
