#pragma once
// The lobby's part of the main-menu scene: the home, profile and leaderboard tab pages and every popover of the
// lobby, built into the scene's canvas and wired to the popover controller. The store and wallet tab pages are
// built by the scene itself. Main thread only, at scene build.
#include "ui/nav/PopoverViewController.h"

namespace zt {

class Node;
class TabGroup;

namespace lobby {

// Content of the page nodes (stretched over the page area between the header and the tab bar; `pageTop` is the
// page's half height, its top edge's y).
void BuildHomePage(Node* page, float pageTop);
void BuildProfilePage(Node* page, float pageTop);
void BuildLeaderboardPage(Node* page, float pageTop);

// Creates the lobby's popovers under `canvas` (drawn over the pages, the header and the tab bar) and returns
// their references for the controller; `tabs` is the main tab bar ("Add Funds" switches it to the store).
PopoverViewController::References BuildPopovers(Node* canvas, TabGroup* tabs);

}  // namespace lobby
}  // namespace zt
