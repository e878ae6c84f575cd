#pragma once
// The profile tab: the avatar and masked number (kept current from the user data context), the statistics from
// user/playerProfile refetched on every showing, and the buttons that open the lists of past games (two- and
// four-player Ludo wins, all Ludo games, all Rummy games, each newest first), the all-games page, the profile
// editor and the settings. Owned by its page node; main thread only.
#include <vector>

#include "core/models/PlayerWin.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "ui/nav/PageController.h"

namespace zt {

class Label;
class ProfilePhoto;
struct ProfileData;

class ProfileController : public PageController {
  public:
    void OnShown() override;
    Task<void> FetchData();
    void on2PlayerWinsClicked();
    void on4PlayerWinsClicked();
    void onLudoGamesClicked();
    void onRummyGamesClicked();

    ProfilePhoto* profilePhoto = nullptr;
    Label* nameLabel = nullptr;
    Label* number = nullptr;
    Label* totalEarning = nullptr;
    Label* gameWon = nullptr;
    Label* winRate = nullptr;
    Label* totalGamesPlayed = nullptr;
    Label* ludo2PGamesPlayed = nullptr;  // shows the number of Ludo games
    Label* ludo4PGamesPlayed = nullptr;  // shows the number of Rummy games
    std::vector<PlayerWin> Player2WinData, Player4WinData, player2RummyData, player6RummyData;
    bool isLoaded = false;

  private:
    void ShowProfile(const ProfileData& data);
    void OpenHistory(std::vector<PlayerWin> data, const std::string& title, const std::string& game, int players);
    Connection profile_;
};

}  // namespace zt
