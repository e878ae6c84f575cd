#pragma once
// The builders of the wallet's pages in the main-menu scene: the store tab and the wallet tab, each one call from
// the scene builder. The first of them also builds, once per scene, every money popover (the deposit and
// withdrawal sheets, the withdrawal, transactions and add-account screens) on the scene's canvas; they join the
// scene's PopoverViewController when it starts. Main thread only.

namespace zt {

class Node;
class PopoverView;
class StoreController;
class TabGroup;
class WalletController;
struct MoneyPopovers;

namespace WalletScreens {

// Fills the store tab's page and puts the StoreController on it (in place of any stand-in page controller);
// `tabs` is the main tab bar (found from the page when not given).
StoreController* BuildStorePage(Node* page, TabGroup* tabs = nullptr);
// Fills the wallet tab's page and puts the WalletController on it.
WalletController* BuildWalletPage(Node* page, TabGroup* tabs = nullptr);
// The scene's money popovers, built on first use under the canvas that holds `anyNode`.
MoneyPopovers& Popovers(Node* anyNode);
// The verification page the wallet and withdrawal pages open.
void SetVerificationPage(Node* anyNode, PopoverView* page);

}  // namespace WalletScreens
}  // namespace zt
