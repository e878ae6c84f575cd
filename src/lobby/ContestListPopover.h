#pragma once
// ContestListPopover is what the Ludo and the Rummy contest pages share: the header of the chosen mode with its
// online count, one list page per seat count (two and four players for Ludo, two and six for Rummy) switched by the
// player-count buttons, each list a fixed pool of contest cells whose first cell is kept for a free contest, and
// the step to the shared confirmation. The two games differ in their mode filter, their seat counts and, for Ludo,
// the colour choice. Owned by its node in the main-menu scene; main thread only.
#include <array>
#include <string>
#include <vector>

#include "core/models/TableData.h"
#include "lobby/LobbyRules.h"
#include "platform/art/IconArt.h"
#include "platform/engine/Signal.h"
#include "ui/nav/PopoverView.h"

namespace zt {

class Label;
class LudoContestButton;
class MultiToggleButton;
class PlayersSelectButton;
class ScrollRect;
class TabTransitionManager;
namespace ui {
struct PopoverFrame;
}

struct GameModeData {
    std::string id;         // the mode text, e.g. "Classic"
    std::string game;       // the header's game title
    std::string titleName;  // the mode's display name
    Icon icon = Icon::Trophy;
};

class ContestListPopover : public PopoverView {
  public:
    static constexpr int kCellsPerPage = 8;

    ~ContestListPopover() override;
    void Show(const ArgumentList& args) override;
    void Hide() override;
    void OnFocus(bool) override {}

    void ContestSelected(LudoContestButton* selectedButton);
    void OnPlayerChoiceButtonSelected(MultiToggleButton* button);

    [[nodiscard]] const GameModeData* ModeFor(const std::string& mode) const;

    Label* GameTitle = nullptr;
    Label* ModelTitle = nullptr;
    Label* OnlinePlayersLabel = nullptr;
    std::array<ScrollRect*, 2> scrollViews{};
    std::array<Node*, 2> pages{};
    std::array<std::vector<LudoContestButton*>, 2> cellPools;  // TwoPlayerCells, then the other pool
    std::array<Node*, 2> nothingToShow{};
    std::array<PlayersSelectButton*, 2> playerChoiceButtons{};
    PlayersSelectButton* playerChoiceSelection = nullptr;
    std::vector<GameModeData> modes;
    std::string selectedMode;
    std::unique_ptr<TabTransitionManager> transitionManager;

  protected:
    // The game's differences.
    [[nodiscard]] virtual lobby::Game GameKind() const = 0;
    [[nodiscard]] virtual std::array<std::string, 2> GameTypes() const = 0;
    [[nodiscard]] virtual std::string ModeFilter(const std::string& mode) const = 0;
    virtual void OnFirstShow() {}
    virtual void ResetChoices() {}
    virtual void BeforeConfirmation() {}

    // Builds the shared parts into `frame` (header, player-count buttons, the two lists), the lists starting
    // `listTop` below the top of the body.
    void BuildLists(const ui::PopoverFrame& frame, const std::array<std::string, 2>& captions, float listTop);
    void FillLists();
    void ShowOnlineCounts();

  private:
    ConnectionBag connections_;
    Connection online_;
};

class LudoContestPopoverView : public ContestListPopover {
  public:
    static LudoContestPopoverView* Create(Node* canvas);
    void OnColorChoiceButtonSelected(MultiToggleButton* button);

    std::vector<class ColorSelectionButton*> colorSelectionButtons;
    ColorSelectionButton* colorSelection = nullptr;

  protected:
    [[nodiscard]] lobby::Game GameKind() const override { return lobby::Game::Ludo; }
    [[nodiscard]] std::array<std::string, 2> GameTypes() const override { return {"2 Player", "4 Player"}; }
    [[nodiscard]] std::string ModeFilter(const std::string& mode) const override { return lobby::LudoModeFilter(mode); }
    void OnFirstShow() override;
    void ResetChoices() override;
    void BeforeConfirmation() override;

  private:
    ConnectionBag colorConnections_;
};

class RummyContestPopoverView : public ContestListPopover {
  public:
    static RummyContestPopoverView* Create(Node* canvas);

  protected:
    [[nodiscard]] lobby::Game GameKind() const override { return lobby::Game::Rummy; }
    [[nodiscard]] std::array<std::string, 2> GameTypes() const override { return {"2 Player", "6 Player"}; }
    [[nodiscard]] std::string ModeFilter(const std::string& mode) const override {
        return lobby::RummyModeFilter(mode);
    }
};

}  // namespace zt
