/*
 * Passes a press or a dropped card to the GameManager with the pile's kind; without a manager, or
 * when the dragged node has no CardView, nothing happens.
 */
#include "rummy/PileZone.h"

#include "platform/engine/Node.h"
#include "rummy/CardView.h"
#include "rummy/GameManager.h"

namespace Rummy {

void PileZone::OnPointerDown(zt::PointerEvent& /*event*/) {
    if (manager_ != nullptr) manager_->OnPileTapped(kind_);
}

void PileZone::OnDrop(zt::PointerEvent& event) {
    if (manager_ == nullptr || event.pointerDrag == nullptr) return;
    if (auto* view = event.pointerDrag->GetComponent<CardView>()) manager_->OnDropOnPile(kind_, *view);
}

}  // namespace Rummy
