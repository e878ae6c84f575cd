#pragma once
// TransactionsPopoverView is the transactions page: every entry of the history with an amount (zero amounts are
// never listed), newest first as the server sends them, in reused cells that the wheel and a drag scroll. An empty
// or failed fetch shows the nothing-to-show notice; a later list hides it again. Owned by its node in the
// main-menu scene; main thread only.
#include <vector>

#include "core/models/TransactionData.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "ui/nav/PopoverView.h"

namespace zt {

class Label;
class Node;
class ScrollRect;
class TransactionCell;

class TransactionsPopoverView : public PopoverView {
  public:
    static TransactionsPopoverView* Create(Node* canvas);

    using PopoverView::Show;
    void Show() override;
    void Hide() override;
    void OnFocus(bool dataUpdated) override { (void)dataUpdated; }

    void UpdateUI(const std::vector<TransactionData>& entries);
    [[nodiscard]] int Fetches() const { return fetches_; }

    static constexpr float kRowHeight = 170;
    static constexpr float kRowGap = 20;

    Node* loader = nullptr;
    ScrollRect* scrollRect = nullptr;
    std::vector<TransactionCell*> cells;
    Label* nothingtoShow = nullptr;

  private:
    Task<void> Fetch();
    int fetches_ = 0;
    ConnectionBag wiring_;
};

}  // namespace zt
