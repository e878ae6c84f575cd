#pragma once
// LudoConfirmationPopoverView is the last step before matchmaking, shared by Ludo and Rummy: it shows the mode, the
// entry fee and the prize, and on confirmation refreshes the wallet (a cached one goes stale over a run of games)
// and checks that either balance alone covers the entry (80 points for Rummy Points). Allowed: the match-finding
// sheet opens with the contest id. Short: "Insufficient Balance" with "Add Funds" (to the store tab) and "Cancel".
// No wallet could be read: the player is told the balance could not be checked. Owned by its node in the
// main-menu scene; main thread only.
#include <string>

#include "core/models/TableData.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "ui/nav/PopoverView.h"

namespace zt {

class Label;
class PrimaryButton;
class TabGroup;

class LudoConfirmationPopoverView : public PopoverView {
  public:
    static constexpr const char* kBalanceUnknown =
        "Could not check your balance right now.\nPlease try again in a moment.";

    static LudoConfirmationPopoverView* Create(Node* canvas);

    void Show(const ArgumentList& args) override;
    void Hide() override;
    void OnFocus(bool) override {}
    void OnConfirmationButtonPressed();

    // The text "Insufficient Balance" shows for `contest`.
    [[nodiscard]] static std::string ShortOfMoneyText(const TableData& contest);

    Label* modeLabel = nullptr;
    Label* betAmout = nullptr;
    Label* winAmout = nullptr;
    Label* feeCaption = nullptr;
    Label* prizeCaption = nullptr;
    Label* note = nullptr;
    PrimaryButton* confirmButton = nullptr;
    TabGroup* mainTabBar = nullptr;
    TableData tableData;

  private:
    Task<void> Confirm();
    Connection confirm_;
    RoutineHandle check_;
};

// The static rules sheet of Ludo.
class LudoGameRulesPopover : public PopoverView {
  public:
    static LudoGameRulesPopover* Create(Node* canvas);
    void Show() override { SlideIn(); }
    void Hide() override { SlideOut(); }
    void OnFocus(bool) override {}
};

}  // namespace zt
