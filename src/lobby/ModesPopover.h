#pragma once
// The mode sheets: a list of mode buttons (each opens a contest page with KModeSelect = its mode) and the number of
// players online in the game, kept current from the online-players context. LudoModesPopoverView opens the Ludo
// contest page, RummyModesPopoverView the Rummy one; Rummy::RummyModesPopoverView is the Rummy lobby's second sheet,
// which rises from the bottom, counts Ludo players and opens the Ludo contest page. Owned by their nodes in the
// main-menu scene; main thread only.
#include <string>
#include <vector>

#include "platform/engine/Signal.h"
#include "ui/nav/PopoverView.h"

namespace zt {

class Label;
class ScrollRect;

class ModesPopover : public PopoverView {
  public:
    struct Mode {
        std::string id;       // the KModeSelect text
        std::string title;    // the button's caption
        std::string caption;  // one line under it
    };
    enum class Target { LudoContests, RummyContests };
    enum class Count { Ludo, Rummy };

    // Builds a sheet named `name` with one button per mode.
    static void Build(ModesPopover* view, const std::string& title, const std::vector<Mode>& modes);

    void Show() override;
    void Hide() override;
    void OnFocus(bool) override {}
    void OnButtonClicked(const std::string& mode);

    Label* OnlinePlayersLabel = nullptr;
    ScrollRect* scrollView = nullptr;
    std::vector<std::pair<std::string, Label*>> modeCounts;  // each mode's own online line
    Target target = Target::LudoContests;
    Count count = Count::Ludo;

  private:
    void ShowCounts();
    Connection online_;
};

class LudoModesPopoverView : public ModesPopover {
  public:
    static LudoModesPopoverView* Create(Node* canvas);
};

class RummyModesPopoverView : public ModesPopover {
  public:
    static RummyModesPopoverView* Create(Node* canvas);
};

}  // namespace zt

namespace Rummy {

class RummyModesPopoverView : public zt::ModesPopover {
  public:
    static RummyModesPopoverView* Create(zt::Node* canvas);
};

}  // namespace Rummy
