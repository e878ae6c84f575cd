#pragma once
// SortingBtn is the sort toggle beside the local player's hand: it shows "7777" while the hand sorts by value and
// "A234" while it sorts by colour, and a press switches the hand to the other method. The scene's button node
// shows `GetLabel()` and forwards presses. Main thread only.
#include <string_view>

namespace Rummy {

class Hand;

class SortingBtn {
  public:
    explicit SortingBtn(Hand& hand) : hand_(hand) {}

    [[nodiscard]] std::string_view GetLabel() const;
    // Switches to the other method ((current + 1) modulo 2) and sorts the hand with it.
    void OnPress();

  private:
    Hand& hand_;
};

}  // namespace Rummy
