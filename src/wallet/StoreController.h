#pragma once
// StoreController is the store tab: the active deposit offers as cells (as many cells as offers; more than fit
// scroll), and a custom amount. A cell or a valid custom amount opens the deposit sheet. The smallest offer is the
// custom minimum; a custom amount entered before the offers arrived waits, its button busy, for the list.
// Owned by the store page's node; main thread only.
#include <vector>

#include "core/models/CoinItem.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "ui/nav/PageController.h"

namespace zt {

class AdvancedInputField;
class DepositCalcPopover;
class Node;
class PrimaryButton;
class ScrollRect;
class StoreCoinCell;

class StoreController : public PageController {
  public:
    static constexpr float kCellHeight = 380;
    static constexpr int kColumns = 2;

    void OnShown() override;
    void FetchData(bool loaded);
    void onCoinPurchaseButtonClicked(int value);
    void onCustomDepositPressed();

    [[nodiscard]] bool Fetching() const { return fetching_; }

    bool isLoaded = false;
    std::vector<StoreCoinCell*> storeCoinCells;
    AdvancedInputField* customAmountField = nullptr;
    PrimaryButton* customButton = nullptr;
    ScrollRect* offerList = nullptr;
    DepositCalcPopover* depositCalc = nullptr;
    std::vector<CoinItem> coins;

  private:
    Task<void> Fetch(bool loaded);
    void FillCells();
    void CheckCustomAmount();
    StoreCoinCell* CellAt(size_t index);

    bool fetching_ = false;
    bool customWaiting_ = false;
    std::vector<Connection> cellPresses_;

  public:
    ConnectionBag wiring;  // the page's own buttons
};

}  // namespace zt
