#include "wallet/MoneyScreens.h"

#include "core/SceneComponents.h"
#include "platform/art/Theme.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/ScrollRect.h"
#include "ui/Widgets.h"
#include "ui/nav/PageController.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/PrimaryButton.h"
#include "wallet/DepositCalcPopover.h"
#include "wallet/MoneyPopovers.h"
#include "wallet/PopoverFrames.h"
#include "wallet/StoreController.h"

namespace zt::WalletScreens {

namespace {

using C = Theme::Colors;
constexpr float kWidth = MoneyFrames::kContentWidth;

// A stand-in controller the shell put on the page goes: the tab bar calls the first PageController it finds.
void RemoveStandIn(Node* page) {
    while (auto* old = page->GetComponent<PageController>()) page->RemoveComponent(old);
}

Node* CanvasOf(Node* node) {
    for (Node* n = node; n; n = n->Parent())
        if (n->GetComponent<PopoverViewController>()) return n;
    Node* top = node;
    while (top->Parent() && top->Parent()->Parent()) top = top->Parent();
    return top;
}

}  // namespace

MoneyPopovers& Popovers(Node* anyNode) {
    Node* canvas = CanvasOf(anyNode);
    if (auto* built = canvas->GetComponent<MoneyPopovers>()) return *built;
    auto* popovers = canvas->AddComponent<MoneyPopovers>();
    popovers->depositCalc = DepositCalcPopover::Create(canvas);
    return *popovers;
}

StoreController* BuildStorePage(Node* page) {
    RemoveStandIn(page);
    auto* store = page->AddComponent<StoreController>();
    MoneyPopovers& popovers = Popovers(page);
    store->depositCalc = popovers.depositCalc;

    ui::MakeLabel(ui::MakeNodeFromTopLeft(page, "PageTitle", 48, 30, kWidth, 90), "Title", "Add Cash",
                  Theme::Fonts::Title, C::TextPrimary, {0, 0}, {kWidth, 90},
                  {.weight = ui::Weight::Bold, .align = TextAlign::Left});
    ui::MakeLabel(ui::MakeNodeFromTopLeft(page, "Caption", 48, 120, kWidth, 50), "Text",
                  "Pick an offer: one coin is one rupee", Theme::Fonts::Caption, C::TextSecondary, {0, 0}, {kWidth, 50},
                  {.align = TextAlign::Left});

    Node* listArea = ui::MakeNodeFromTopLeft(page, "Offers", 48, 190, kWidth, 780);
    store->offerList = ui::MakeScrollList(listArea, "OfferList", {0, 0}, {kWidth, 780});

    Node* custom = ui::MakeNodeFromTopLeft(page, "CustomAmount", 48, 1000, kWidth, 290);
    ui::AddRoundedPanel(custom, C::Surface, Theme::Radius::Large);
    ui::MakeLabel(custom, "Title", "Or enter an amount", Theme::Fonts::Body, C::TextPrimary, {0, 90},
                  {kWidth - 80, 60}, {.weight = ui::Weight::Bold, .align = TextAlign::Left});
    store->customAmountField = ui::MakeTextField(custom, "CustomAmountField", "Amount in ₹", {-170, -30}, {560, 120});
    store->customAmountField->inputField->contentType = ContentType::IntegerNumber;
    store->customAmountField->inputField->keyboardType = KeyboardType::NumberPad;
    store->customAmountField->inputField->characterLimit = 9;
    store->customButton = ui::MakePrimaryButton(custom, "CustomDepositButton", "Add", {300, -30}, {300, 120});
    store->wiring += store->customButton->OnButtonPressed.Connect([store] { store->onCustomDepositPressed(); });
    return store;
}

}  // namespace zt::WalletScreens
