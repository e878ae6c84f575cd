#pragma once
// PileZone is the touch area of a pile on the table: the stock and the discard pile take taps (a press), and the
// discard and finish piles take dropped cards. It only forwards to the table's hand input, which turns them into
// moves. Owned by the pile's node. Main thread only.
#include "platform/engine/Component.h"
#include "rummy/rules/CardHolder.h"

namespace Rummy {

class HandInput;

class PileZone : public zt::Component {
  public:
    PileZone(HolderKind kind, HandInput* input) : kind_(kind), input_(input) {}

    bool HandlesPointerDown() const override { return true; }
    bool HandlesDrop() const override { return kind_ != HolderKind::Stock; }
    void OnPointerDown(zt::PointerEvent& event) override;
    void OnDrop(zt::PointerEvent& event) override;

    [[nodiscard]] HolderKind kind() const { return kind_; }

  private:
    HolderKind kind_;
    HandInput* input_;
};

}  // namespace Rummy
