/*
 * Loads the deposit offers, lays them out in a two-column grid and opens the deposit sheet for a
 * tapped offer or a typed amount. Each showing of the page starts a fetch, whose answer replaces
 * the offers and refills the cells. The typed amount depends on that list, because its minimum is
 * the first offer after sorting; a press that comes too early is therefore remembered and finished
 * at the end of the fetch.
 */
#include "wallet/StoreController.h"

#include <algorithm>
#include <string>

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/Debug.h"
#include "core/DeviceHooks.h"
#include "core/SceneComponents.h"
#include "core/models/CoinList.h"
#include "platform/engine/Node.h"
#include "platform/engine/ScrollRect.h"
#include "screens/MoneyRules.h"
#include "ui/Loader.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/PrimaryButton.h"
#include "wallet/DepositCalcPopover.h"
#include "wallet/PhonePeHelper.h"
#include "wallet/StoreCoinCell.h"

namespace zt {

// The first showing fetches behind the loader and sets up the payment helper; later ones refresh
// without the loader, so the cells stay in view.
void StoreController::OnShown() {
    if (!isLoaded) {
        for (StoreCoinCell* cell : storeCoinCells) cell->node()->SetActive(false);
        FetchData(false);
        isLoaded = true;
        PhonePeHelper::Instance().InitializePhonePe(PhonePeHelper::ENVIRONMENT::PRODUCTION, "ZENTAROONLINE",
                                                    "com.velmora.zentaro.open");
        return;
    }
    FetchData(true);
}

void StoreController::FetchData(bool loaded) {
    node()->StartRoutine(Fetch(loaded));
}

// `loaded` decides only whether the loader is shown, and the same value guards Show and Hide so
// that they stay paired. A failed fetch keeps the offers already held.
Task<void> StoreController::Fetch(bool loaded) {
    fetching_ = true;
    if (!loaded) Loader::Instance().Show("");
    auto answer = co_await APIServices::Instance().GetAsync<CoinList>(APIEndpoints::getCoins, std::nullopt, true);
    fetching_ = false;
    if (Succeeded(answer)) {
        coins.clear();
        for (const CoinItem& item : *answer->data)
            if (item.isActive) coins.push_back(item);
        // Ascending order puts the smallest offer at the front, where CheckCustomAmount reads the
        // minimum. Offers of equal value keep the server's order.
        std::stable_sort(coins.begin(), coins.end(),
                         [](const CoinItem& a, const CoinItem& b) { return a.coin < b.coin; });
        FillCells();
    } else {
        Debug::LogError("Error Fetching Coins List");
        DeviceHooks::ShowToast("Something Went Wrong");
    }
    if (!loaded) Loader::Instance().Hide();
    // The button is released after a failed fetch too, but the amount is checked only if there are
    // offers. Returning here skips the clearing below, which would wipe the waiting text or its
    // error.
    if (customWaiting_) {
        // The amount typed before the list came is checked now (its text is still in the field).
        customWaiting_ = false;
        customButton->SetInteractable(true);
        if (!coins.empty()) CheckCustomAmount();
        co_return;
    }
    if (customAmountField) {
        customAmountField->HideError();
        customAmountField->SetText("");
    }
}

// Grows the pool up to `index`, so index 2 with an empty pool makes three cells. New ones stay
// hidden until FillCells has given them data and a place.
StoreCoinCell* StoreController::CellAt(size_t index) {
    while (storeCoinCells.size() <= index) {
        auto* cell =
            StoreCoinCell::Create(offerList->content, static_cast<int>(storeCoinCells.size()), {460, kCellHeight - 30});
        cell->node()->SetActive(false);
        storeCoinCells.push_back(cell);
    }
    return storeCoinCells[index];
}

void StoreController::FillCells() {
    cellPresses_.clear();
    // Rounds up so that an odd last offer gets its own row: 5 offers give (5 + 2 - 1) / 2 = 3
    // rows.
    int rows = static_cast<int>((coins.size() + kColumns - 1) / kColumns);
    for (size_t i = 0; i < coins.size(); ++i) {
        StoreCoinCell* cell = CellAt(i);
        // Cells are reused between fetches, so the old handler goes first; otherwise one tap would
        // open the sheet more than once.
        cell->onPressed.Clear();
        cell->UpdateData(coins[i]);
        cellPresses_.push_back(cell->onPressed.Connect([this](int value) { onCoinPurchaseButtonClicked(value); }));
        Node* n = cell->node();
        n->SetAnchors({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f});
        int column = static_cast<int>(i % kColumns), row = static_cast<int>(i / kColumns);
        // Anchored to the top centre, with y going down as negative: row 0 is centred at -190 and
        // row 1 at -570.
        n->anchoredPosition = {column == 0 ? -246.f : 246.f, -kCellHeight * (row + 0.5f)};
        n->SetActive(true);
    }
    offerList->content->sizeDelta.y = kCellHeight * static_cast<float>(rows);
}

void StoreController::onCoinPurchaseButtonClicked(int value) {
    auto* popovers = PopoverViewController::Instance();
    if (!popovers || !depositCalc) return;
    popovers->Show(depositCalc, ArgumentList{{Constants::KDepositAmount, value}});
}

void StoreController::onCustomDepositPressed() {
    if (customWaiting_) return;
    if (coins.empty()) {
        // No minimum is known before the offers arrive: the button waits for the list.
        customWaiting_ = true;
        customButton->SetInteractable(false);
        // A fetch already under way will pick up the waiting press when it ends, so a second one
        // is not started.
        if (!fetching_) FetchData(true);
        return;
    }
    CheckCustomAmount();
}

void StoreController::CheckCustomAmount() {
    // Needs a non-empty list for front(); both callers test that first.
    screens::DepositVerdict verdict = screens::CheckDepositAmount(customAmountField->text(), coins.front().coin);
    if (!verdict.Allowed()) return customAmountField->ShowError(verdict.message);
    customAmountField->HideError();
    onCoinPurchaseButtonClicked(verdict.amount);
}

}  // namespace zt
