/*
 * Words the called-off message by seat count and puts it in a locked alert drawn last under the
 * given parent.
 */
#include "table/CalledOffNotice.h"

#include <utility>

#include "platform/engine/Node.h"
#include "ui/AlertSlider.h"

namespace zt {

std::string CalledOffText(int playerCount) {
    if (playerCount == 2) return "Your opponent did not join. Your entry fee has been refunded.";
    return "Some players did not join. Your entry fee has been refunded.";
}

void ShowCalledOffNotice(Node& parent, int playerCount, std::function<void()> toMainMenu) {
    Node* node = parent.CreateChild("CalledOffNotice");
    node->Stretch();
    node->SetAsLastSibling();
    // Show takes the empty second caption as a request for one button, 880 wide instead of 430.
    node->AddComponent<AlertSlider>()
        ->Show(CalledOffText(playerCount), "Main Menu", "")
        ->LockBackdrop()
        ->OnPrimaryAction(std::move(toMainMenu));
}

}  // namespace zt
