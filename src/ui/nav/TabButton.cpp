/*
 * Forwards clicks on its Button to the tab bar as unforced selections, and emits selectionChanged
 * only when the mark really changes.
 */
#include "ui/nav/TabButton.h"

#include "platform/engine/Button.h"
#include "platform/engine/Node.h"
#include "ui/nav/TabGroup.h"

namespace zt {

void TabButton::Awake() {
    button = node()->GetComponent<Button>();
    if (!button) {
        button = node()->AddComponent<Button>();
        button->tint = false;
    }
    click_ = button->onClick.Connect([this] {
        // tabBar is read at the tap, because TabGroup may fill it in after Awake.
        if (tabBar) tabBar->onTabSelected(this, false);
    });
}

void TabButton::SetSelected(bool selected) {
    bool changed = isSelected != selected;
    isSelected = selected;
    if (changed) selectionChanged.Emit(selected);
}

}  // namespace zt
