/*
 * Passes presses and drops on a pile to the table's hand input with the pile's kind, ignoring
 * drops of anything without a CardView.
 */
#include "rummy/PileZone.h"

#include "platform/engine/Node.h"
#include "rummy/CardView.h"
#include "rummy/HandInput.h"

namespace Rummy {

void PileZone::OnPointerDown(zt::PointerEvent& /*event*/) {
    if (input_ != nullptr) input_->OnPileTapped(kind_);
}

void PileZone::OnDrop(zt::PointerEvent& event) {
    if (input_ == nullptr || event.pointerDrag == nullptr) return;
    if (auto* view = event.pointerDrag->GetComponent<CardView>()) input_->OnDropOnPile(kind_, *view);
}

}  // namespace Rummy
