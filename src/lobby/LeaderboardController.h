#pragma once
// The leaderboard tab: the wallet balance, a podium with the avatars of the first three and up to ten ranked rows
// (rank, name, wins), loaded each time the tab shows. Only players with wins are listed, most wins first; the
// position in that order is the rank shown. A failed load is told in the alert sheet and the board says "Nothing
// to Show.". LeaderboardDetailView draws one board; the daily board is the one filled. Owned by their nodes;
// main thread only.
#include <vector>

#include "core/models/LeaderboardItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "ui/nav/PageController.h"

namespace zt {

class Label;
class ProfilePhoto;
class ScrollRect;
struct WalletData;

class LeaderboardCell : public Component {
  public:
    void UpdateData(const LeaderboardItem& data, int index);
    Label* nameLabel = nullptr;
    Label* numLabel = nullptr;
    Label* winLabel = nullptr;
};

class LeaderboardDetailView : public Component {
  public:
    static constexpr const char* kLoading = "Loading....";
    static constexpr const char* kNothing = "Nothing to Show.";
    void UpdateData(const std::vector<LeaderboardItem>& leaderboardItems);
    void Reset();

    std::vector<ProfilePhoto*> top3Photos;
    std::vector<LeaderboardCell*> cells;
    ScrollRect* scrollRect = nullptr;
    Label* nothingToShowLabel = nullptr;
};

class LeaderboardController : public PageController {
  public:
    static constexpr const char* kLoadFailed = "Can not load the data at the moment.\nTry again Later.";
    void OnShown() override;
    Task<void> UpdateData();

    bool isLoaded = false;
    Label* coinLabel = nullptr;
    class ContestsTabGroup* SceneTabGroup = nullptr;
    LeaderboardDetailView* dailyView = nullptr;
    LeaderboardDetailView* weeklyView = nullptr;   // never filled: the server keeps one board
    LeaderboardDetailView* monthlyView = nullptr;  // likewise

  private:
    void OnWalletDataChanged(const WalletData& data);
    Connection wallet_;
};

}  // namespace zt
