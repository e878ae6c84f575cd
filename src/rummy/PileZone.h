#pragma once
// PileZone is the touch area of a pile on the table: the stock and the discard pile take taps (a press), and the
// discard and finish piles take dropped cards. It only forwards to the round controller, which decides. Owned by
// the pile's node. Main thread only.
#include "platform/engine/Component.h"
#include "rummy/rules/CardHolder.h"

namespace Rummy {

class GameManager;

class PileZone : public zt::Component {
  public:
    PileZone(HolderKind kind, GameManager* manager) : kind_(kind), manager_(manager) {}

    bool HandlesPointerDown() const override { return true; }
    bool HandlesDrop() const override { return kind_ != HolderKind::Stock; }
    void OnPointerDown(zt::PointerEvent& event) override;
    void OnDrop(zt::PointerEvent& event) override;

    [[nodiscard]] HolderKind kind() const { return kind_; }

  private:
    HolderKind kind_;
    GameManager* manager_;
};

}  // namespace Rummy
