/*
 * Lays out the store and wallet tab pages node by node, hands the labels, fields and lists that
 * change later to each page's controller, and creates the one set of money popovers a canvas
 * carries. Both page builders clear the old page controllers, add their own and then ask for the
 * shared popovers, so whichever runs first creates the set and the other reuses it. Tap handlers
 * are kept in the controller's wiring and look up the tab bar or popover only when the tap comes.
 * Once the popover holder starts, it passes its popovers on to the scene's references.
 */
#include "wallet/MoneyScreens.h"

#include "core/SceneComponents.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/ScrollRect.h"
#include "screens/FormAlerts.h"
#include "screens/PopoverCanvas.h"
#include "ui/PopoverFrame.h"
#include "ui/Widgets.h"
#include "ui/nav/PageController.h"
#include "ui/nav/PopoverView.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/PrimaryButton.h"
#include "ui/nav/TabButton.h"
#include "ui/nav/TabGroup.h"
#include "wallet/AddAccountPopover.h"
#include "wallet/CoinDisplayBox.h"
#include "wallet/DepositCalcPopover.h"
#include "wallet/MoneyPopovers.h"
#include "wallet/StoreController.h"
#include "wallet/TransactionsPopoverView.h"
#include "wallet/WalletController.h"
#include "wallet/WithdrawCalcPopover.h"
#include "wallet/WithdrawPopoverView.h"

namespace zt::WalletScreens {

namespace {

using C = Theme::Colors;
constexpr float kWidth = ui::kContentWidth;

// A stand-in controller the shell put on the page goes (the tab bar calls the first PageController it finds);
// its tab bar is kept for the page's own controller.
TabGroup* RemoveStandIn(Node* page) {
    TabGroup* tabs = nullptr;
    // Loops until no PageController is left, since a page may carry more than one. The last
    // non-null tab bar met is the one kept.
    while (auto* old = page->GetComponent<PageController>()) {
        if (old->TabBar) tabs = old->TabBar;
        page->RemoveComponent(old);
    }
    // Without a bar from a removed controller, climbs from the page's parent and takes the first
    // TabGroup found under the nearest ancestor that has one. The result is null when no ancestor
    // does.
    if (!tabs)
        for (Node* n = page->Parent(); n && !tabs; n = n->Parent()) tabs = n->GetComponentInChildren<TabGroup>(true);
    return tabs;
}

}  // namespace

}  // namespace zt::WalletScreens

namespace zt {

// The verification page is not among these references; it is handed over separately through
// SetVerificationPage.
void MoneyPopovers::Start() {
    screens::AddReferences(node(), [this](PopoverViewController::References& r) {
        r.transactionsPopover = transactionsPopover;
        r.withdrawPopover = withdrawPopover;
        r.addBankAccPopover = addBankAccPopover;
        r.addUPIAccPopover = addUPIAccPopover;
        r.depositCalc = depositCalc;
        r.withdrawCalc = withdrawCalc;
    });
}

}  // namespace zt

namespace zt::WalletScreens {

MoneyPopovers& Popovers(Node* anyNode) {
    Node* canvas = screens::PopoverCanvas(anyNode);
    // The component on the canvas doubles as the "already built" mark, so repeated calls from
    // different pages of one canvas return the same set instead of stacking duplicates.
    if (auto* built = canvas->GetComponent<MoneyPopovers>()) return *built;
    auto* popovers = canvas->AddComponent<MoneyPopovers>();
    // Pages first, sheets after: a sheet opened from a page draws over it.
    popovers->transactionsPopover = TransactionsPopoverView::Create(canvas);
    popovers->withdrawPopover = WithdrawPopoverView::Create(canvas);
    popovers->depositCalc = DepositCalcPopover::Create(canvas);
    popovers->withdrawCalc = WithdrawCalcPopover::Create(canvas);
    popovers->addBankAccPopover = AddBankAccPopoverView::Create(canvas);
    popovers->addUPIAccPopover = AddUPIAccPopoverView::Create(canvas);
    // The withdrawal page leads on to these three, so it gets its pointers here, after all of them
    // exist.
    WithdrawPopoverView* withdraw = popovers->withdrawPopover;
    withdraw->withdrawCalc = popovers->withdrawCalc;
    withdraw->addBankAccPopover = popovers->addBankAccPopover;
    withdraw->addUPIAccPopover = popovers->addUPIAccPopover;
    return *popovers;
}

// Creates the popovers if no page has done so yet, so it may run before or after the page
// builders. The page is stored twice: in the holder for the wallet's KYC entry, and in the
// withdrawal page for its own link.
void SetVerificationPage(Node* anyNode, PopoverView* page) {
    MoneyPopovers& popovers = Popovers(anyNode);
    popovers.verificationPage = page;
    popovers.withdrawPopover->completeKYCPopover = page;
}

StoreController* BuildStorePage(Node* page, TabGroup* tabs) {
    // The removal runs even when the caller passes a tab bar, because the old controllers must go
    // either way; the bar it returns is used only when `tabs` is null. It has to come before the
    // page's own controller is added.
    if (TabGroup* standIn = RemoveStandIn(page); !tabs) tabs = standIn;
    auto* store = page->AddComponent<StoreController>();
    store->TabBar = tabs;
    MoneyPopovers& popovers = Popovers(page);
    store->depositCalc = popovers.depositCalc;

    ui::MakeLabel(ui::MakeNodeFromTopLeft(page, "PageTitle", 48, 30, kWidth, 90), "Title", "Add Cash",
                  Theme::Fonts::Title, C::TextPrimary, {0, 0}, {kWidth, 90},
                  {.weight = ui::Weight::Bold, .align = TextAlign::Left});
    ui::MakeLabel(ui::MakeNodeFromTopLeft(page, "Caption", 48, 120, kWidth, 50), "Text",
                  "Pick an offer: one coin is one rupee", Theme::Fonts::Caption, C::TextSecondary, {0, 0}, {kWidth, 50},
                  {.align = TextAlign::Left});

    // The list ends at 190 + 780 = 970, which leaves a gap of 30 above the custom amount panel at
    // 1000. A change to either height has to move the other block.
    Node* listArea = ui::MakeNodeFromTopLeft(page, "Offers", 48, 190, kWidth, 780);
    store->offerList = ui::MakeScrollList(listArea, "OfferList", {0, 0}, {kWidth, 780});

    Node* custom = ui::MakeNodeFromTopLeft(page, "CustomAmount", 48, 1000, kWidth, 290);
    ui::AddRoundedPanel(custom, C::Surface, Theme::Radius::Large);
    ui::MakeLabel(custom, "Title", "Or enter an amount", Theme::Fonts::Body, C::TextPrimary, {0, 90}, {kWidth - 80, 60},
                  {.weight = ui::Weight::Bold, .align = TextAlign::Left});
    // Positions are centres measured from the panel's centre: the field spans -450 to 110 and the
    // button beside it 150 to 450, so the pair is centred with 40 between them.
    store->customAmountField = ui::MakeTextField(custom, "CustomAmountField", "Amount in ₹", {-170, -30}, {560, 120});
    store->customAmountField->inputField->contentType = ContentType::DecimalNumber;
    store->customAmountField->inputField->keyboardType = KeyboardType::NumberPad;
    // Nine digits reach at most 999,999,999, which fits the 32-bit int that the deposit arithmetic
    // takes; a tenth digit could go past 2,147,483,647.
    store->customAmountField->inputField->characterLimit = 9;
    screens::ClearErrorOnEdit(store->customAmountField, store->wiring);
    store->customButton = ui::MakePrimaryButton(custom, "CustomDepositButton", "Add", {300, -30}, {300, 120});
    store->wiring += store->customButton->OnButtonPressed.Connect([store] { store->onCustomDepositPressed(); });
    // Enter in the amount presses "Add", as a tap would.
    store->wiring += store->customAmountField->inputField->onSubmit.Connect(
        [store](const std::string&) { screens::PressFromKeyboard(store->customButton); });
    return store;
}

namespace {

// A wide action on the wallet page: an icon, a caption, and the tap.
Button* MakeAction(Node* parent, const std::string& name, const std::string& caption, Icon icon, Vec2 position,
                   Vec2 size, Color tint) {
    Image* card = ui::MakePanel(parent, name, C::Surface, position, size, Theme::Radius::Medium);
    Button* button = ui::MakeTappable(card->node());
    // A 100 by 100 panel with radius 50 is a disc, its centre 80 in from the card's left edge. It
    // lets hits through so that a tap on it still reaches the card's button.
    ui::MakePanel(card->node(), "IconBack", tint.WithAlpha(0.14f), {-size.x / 2 + 80, 0}, {100, 100}, 50,
                  ui::Hits::PassThrough);
    ui::MakeIcon(card->node(), "Icon", icon, {-size.x / 2 + 80, 0}, 60, tint);
    // The caption runs from 160 past the card's left edge to 40 short of its right edge, whatever
    // the width, which clears the disc that ends at 130. Longer captions shrink to fit.
    ui::MakeLabel(card->node(), "Caption", caption, Theme::Fonts::Body, C::TextPrimary, {60, 0}, {size.x - 200, 60},
                  {.weight = ui::Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true});
    return button;
}

}  // namespace

WalletController* BuildWalletPage(Node* page, TabGroup* tabs) {
    if (TabGroup* standIn = RemoveStandIn(page); !tabs) tabs = standIn;
    auto* wallet = page->AddComponent<WalletController>();
    wallet->TabBar = tabs;
    MoneyPopovers& popovers = Popovers(page);

    Node* titleRow = ui::MakeNodeFromTopLeft(page, "PageTitle", 48, 30, kWidth, 90);
    ui::MakeLabel(titleRow, "Title", "Wallet", Theme::Fonts::Title, C::TextPrimary, {0, 0}, {kWidth, 90},
                  {.weight = ui::Weight::Bold, .align = TextAlign::Left});

    Node* card = ui::MakeNodeFromTopLeft(page, "BalanceCard", 48, 140, kWidth, 300);
    ui::AddRoundedPanel(card, C::BackgroundTop, Theme::Radius::Large);
    ui::MakeLabel(card, "Caption", "Total balance", Theme::Fonts::Caption, C::TextMutedOnDark, {0, 90},
                  {kWidth - 96, 50}, {.align = TextAlign::Left});
    // Centred at -5 and 110 tall, the figure reaches up to 50, just under the balance box, whose
    // lower edge is at 90 - 38 = 52.
    wallet->totalBalance = ui::MakeLabel(card, "TotalBalance", "", Theme::Fonts::Display, C::TextOnDark, {0, -5},
                                         {kWidth - 96, 110}, {.weight = ui::Weight::Bold, .align = TextAlign::Left});
    // The same figure as a balance box, the way the header and other screens carry it.
    Image* pill = ui::MakePanel(card, "BalanceBox", C::SurfaceDark, {kWidth / 2 - 190, 90}, {300, 76}, 38);
    auto* box = pill->node()->AddComponent<CoinDisplayBox>();
    box->label = ui::MakeLabel(pill->node(), "Amount", "", Theme::Fonts::Caption, C::Accent, {0, 0}, {270, 60},
                               {.weight = ui::Weight::Bold, .shrinkToFit = true});
    ui::MakeLabel(card, "Hint", "Winnings can be withdrawn; deposits and bonus are for playing", Theme::Fonts::Small,
                  C::TextMutedOnDark, {0, -100}, {kWidth - 96, 44}, {.align = TextAlign::Left, .shrinkToFit = true});

    Node* rows = ui::MakeNodeFromTopLeft(page, "Breakdown", 48, 470, kWidth, 400);
    ui::AddRoundedPanel(rows, C::Surface, Theme::Radius::Large);
    // `target` points at the controller's own field, so the loop below can store each new label
    // straight into it.
    struct Row {
        const char* name;
        const char* caption;
        Label** target;
    };
    const Row list[4] = {{"Deposits", "Deposits", &wallet->deposits},
                         {"Winning", "Winnings", &wallet->winning},
                         {"Cashback", "Cashback", &wallet->cashback},
                         {"Bonus", "Bonus", &wallet->bonus}};
    for (int i = 0; i < 4; ++i) {
        // The centres fall at 150, 50, -50 and -150, filling the 400-high panel. Each divider sits
        // 50 lower, midway to the next row, and the last row has none.
        float y = 150 - i * 100.f;
        Node* row = ui::MakeNode(rows, list[i].name, {0, y}, {kWidth - 96, 90});
        ui::MakeLabel(row, "Caption", list[i].caption, Theme::Fonts::Body, C::TextSecondary, {-(kWidth - 96) / 4, 0},
                      {(kWidth - 96) / 2, 60}, {.align = TextAlign::Left});
        *list[i].target =
            ui::MakeLabel(row, "Amount", "", Theme::Fonts::Body, C::TextPrimary, {(kWidth - 96) / 4, 0},
                          {(kWidth - 96) / 2, 60}, {.weight = ui::Weight::Bold, .align = TextAlign::Right});
        if (i < 3) ui::MakeDivider(rows, std::string("Rule") + std::to_string(i), {0, y - 50}, kWidth - 96);
    }

    Node* actions = ui::MakeNodeFromTopLeft(page, "Actions", 48, 900, kWidth, 500);
    // Two half-width cards with 24 between them: for a width of 1000, half is 488 and the centres
    // are at -256 and 256, so the cards span -500 to -12 and 12 to 500. The rows below step down
    // by 150 with cards 130 high, leaving 20 between them.
    float half = kWidth / 2 - 12;
    Button* add =
        MakeAction(actions, "AddCashButton", "Add Cash", Icon::Store, {-half / 2 - 12, 185}, {half, 130}, C::Success);
    Button* withdraw =
        MakeAction(actions, "WithdrawEntry", "Withdraw", Icon::Bank, {half / 2 + 12, 185}, {half, 130}, C::Primary);
    Button* history =
        MakeAction(actions, "TransactionsEntry", "Transactions", Icon::Info, {0, 35}, {kWidth, 130}, C::AccentDark);
    Button* kyc = MakeAction(actions, "VerifyEntry", "Verify your identity (KYC)", Icon::Shield, {0, -115},
                             {kWidth, 130}, C::Success);
    // To the store tab, whatever the scene named it: the tab whose page holds the store.
    wallet->wiring += add->onClick.Connect([wallet] {
        // Read at the tap, not captured, so a tab bar set on the controller later is the one used.
        // Without one the tap does nothing.
        TabGroup* tabs = wallet->TabBar;
        if (!tabs) return;
        // Pages and tabs are paired by index, so the loop stops at the end of the shorter list.
        // Entries without a page node are skipped.
        for (size_t i = 0; i < tabs->pages.size() && i < tabs->tabs.size(); ++i)
            if (Node* page = tabs->pages[i].rectTransform; page && page->GetComponent<StoreController>())
                tabs->onTabSelected(tabs->tabs[i], false);
    });
    // `popovers` is a reference to the component on the canvas, so capturing it by reference stays
    // valid after this function returns; a local copy of the struct would not.
    wallet->wiring += withdraw->onClick.Connect([&popovers] { screens::Open(popovers.withdrawPopover); });
    wallet->wiring += history->onClick.Connect([&popovers] { screens::Open(popovers.transactionsPopover); });
    // The page is read from the holder at the tap, so SetVerificationPage may be called after this
    // page is built.
    wallet->wiring += kyc->onClick.Connect([&popovers] { screens::Open(popovers.verificationPage); });
    return wallet;
}

}  // namespace zt::WalletScreens
