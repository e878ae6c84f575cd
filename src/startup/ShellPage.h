#pragma once
// ShellPage is a tab page of the main-menu shell until the lobby's own page takes its place: each time it becomes
// the visible tab it asks the data it shows to refresh (the player's profile, the wallet). Owned by the page's node;
// main thread only.
#include "ui/nav/PageController.h"

namespace zt {

class ShellPage : public PageController {
  public:
    void OnShown() override;

    bool refreshUser = false;
    bool refreshWallet = false;
    int timesShown = 0;
};

}  // namespace zt
