#pragma once
// The builders of the wallet's pages in the main-menu scene: the store tab and the wallet tab, each one call from
// the scene builder. The first of them also builds, once per scene, every money and verification popover (deposit
// and withdrawal sheets, the withdrawal, transactions and add-account screens, the KYC page and its sheets) on the
// scene's canvas, and wires them into the scene's PopoverViewController. Main thread only.

namespace zt {

class Node;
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

}  // namespace WalletScreens
}  // namespace zt
