#pragma once
// The lists of past games. GameHistoryPopoverView shows one category handed over by the profile page ("KTitle",
// "KGame", "KData", and "KPlayers" or "KPlayerCounts" for the seats of each game); AllGameHistoryPopover fetches
// every finished game of the player (user/games/) and splits it into Ludo and Rummy by the contest tables.
// GameHistoryCell is one row: prize, entry fee, seat count, date and, when known, won or lost (a lost game shows
// no prize). Owned by their nodes in the main-menu scene; main thread only.
#include <optional>
#include <string>
#include <vector>

#include "core/models/PlayerWin.h"
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"
#include "ui/nav/PopoverView.h"

namespace zt {

class Image;
class Label;
class ScrollRect;

class GameHistoryCell : public Component {
  public:
    static GameHistoryCell* Create(Node* parent, const std::string& name);
    void UpdateData(int players, const PlayerWin& win);
    void UpdateData(int players, double wonCoin, double bet, const std::optional<DateTime>& gameWonDate, bool win);

    Label* winningLabel = nullptr;
    Label* playersLabel = nullptr;
    Label* entryFeeLabel = nullptr;
    Label* gameStatusLabel = nullptr;
    Label* playedOnLabel = nullptr;
    Image* gameStatusParent = nullptr;
};

class GameHistoryPopoverView : public PopoverView {
  public:
    static GameHistoryPopoverView* Create(Node* canvas);
    void Show(const ArgumentList& args) override;
    void Hide() override;
    void OnFocus(bool) override {}

    Label* title = nullptr;
    ScrollRect* scrollView = nullptr;
    std::vector<GameHistoryCell*> ludoCells;
    Node* ludoNoContent = nullptr;
    Node* ludoHeader = nullptr;
    Label* ludoTotalGames = nullptr;
    Node* rummyHeader = nullptr;
    Label* rummyTotalGames = nullptr;
    std::vector<PlayerWin> playerWins;
};

class AllGameHistoryPopover : public PopoverView {
  public:
    static AllGameHistoryPopover* Create(Node* canvas);
    void Show() override;
    void Hide() override;
    void OnFocus(bool) override {}

    Node* loader = nullptr;
    Node* nothingToShowLudo = nullptr;
    ScrollRect* LudoScroll = nullptr;
    std::vector<GameHistoryCell*> LudoCells;
    Node* nothingToShowRummy = nullptr;
    ScrollRect* RummyScroll = nullptr;
    std::vector<GameHistoryCell*> RummyCells;

  private:
    Task<void> UpdateData();
};

}  // namespace zt
