/*
 * Shows the transaction history as a scrolling page that is fetched again at each Show. Fetch
 * filters the answer and passes it to UpdateUI, which matches the number of cells to the number of
 * entries and refills them. A failed fetch takes the same path with an empty list, so the spinner
 * goes away in either case.
 */
#include "wallet/TransactionsPopoverView.h"

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/models/Transactions.h"
#include "platform/art/Theme.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/ScrollRect.h"
#include "screens/FormAlerts.h"
#include "ui/PopoverFrame.h"
#include "ui/Widgets.h"
#include "wallet/TransactionCell.h"

namespace zt {

using C = Theme::Colors;

TransactionsPopoverView* TransactionsPopoverView::Create(Node* canvas) {
    ui::PopoverFrame frame = ui::MakePageFrame(canvas, "TransactionsPopoverView", "Transactions");
    auto* view = frame.root->AddComponent<TransactionsPopoverView>();
    ui::Present(view, frame, view->wiring_);
    Node* content = frame.body;
    float height = frame.height;
    view->scrollRect = ui::MakeScrollList(content, "TransactionList", {0, -20}, {ui::kContentWidth, height - 80});
    view->loader = ui::MakeSpinner(content, "Loader", {0, 200}, 120, C::Primary);
    view->nothingtoShow = ui::MakeLabel(content, "NothingToShow", "No transactions yet", Theme::Fonts::Body,
                                        C::TextSecondary, {0, 200}, {ui::kContentWidth, 80});
    view->PrepareForScene();
    return view;
}

// Only the first opening shows the spinner; later ones leave the previous content in view until
// the new answer arrives. The page slides in without waiting for the fetch.
void TransactionsPopoverView::Show() {
    if (!isLoaded) {
        isLoaded = true;
        loader->SetActive(true);
        nothingtoShow->node()->SetActive(false);
    }
    node()->StartRoutine(Fetch());
    SlideIn();
}

Task<void> TransactionsPopoverView::Fetch() {
    auto answer =
        co_await APIServices::Instance().GetAsync<Transactions>(APIEndpoints::getTransactions, std::nullopt, true);
    // Counts finished fetches, failed ones included.
    ++fetches_;
    std::vector<TransactionData> entries;
    if (Succeeded(answer))
        for (const TransactionData& entry : *answer->data)
            if (entry.amount != 0) entries.push_back(entry);
    UpdateUI(entries);
}

void TransactionsPopoverView::UpdateUI(const std::vector<TransactionData>& entries) {
    loader->SetActive(false);
    if (entries.empty()) {
        nothingtoShow->node()->SetActive(true);
        return;
    }
    nothingtoShow->node()->SetActive(false);
    // Cells are removed and added at the end only, so cell i keeps the index it was named with.
    // Going from 5 entries to 3 destroys cells 4 and 3, and the first three are reused.
    while (cells.size() > entries.size()) {
        cells.back()->node()->Destroy();
        cells.pop_back();
    }
    while (cells.size() < entries.size())
        cells.push_back(TransactionCell::Create(scrollRect->content, static_cast<int>(cells.size())));
    int count = static_cast<int>(cells.size());
    for (int i = 0; i < count; ++i) {
        // Reused rows are placed again too, because the placement is given the total count, which
        // may have changed.
        ui::PlaceRow(scrollRect, cells[i]->node(), i, count, kRowHeight, kRowGap);
        cells[i]->SetData(entries[i]);
    }
}

void TransactionsPopoverView::Hide() {
    // The scroll reset is handed to SlideOut as its callback instead of being done here, before
    // the slide has begun.
    SlideOut([this] { scrollRect->SetVerticalNormalizedPosition(1); });
}

}  // namespace zt
