#pragma once
// PopoverViewController opens the main menu's popovers over the tab pages and keeps the open ones on a stack: Show
// opens one and pushes it, GoBack closes the top one, GoBackTo closes several, and the popover that comes back
// into view hears through OnFocus whether the closed one changed data. At the scene's start it finds every
// PopoverView of the scene and puts them away, so the stack starts empty although all of them exist.
//
// One per main-menu scene, found through Instance() (a scene single instance: found, never created); it and its
// stack live as long as the scene. The references to the popovers are scene wiring: set once by the scene
// builder with SetReferences, read through the getters. Main thread only; nothing is locked.
#include <memory>
#include <vector>

#include "core/Extentions.h"
#include "platform/engine/Component.h"

namespace zt {

class PopoverView;
class EditProfilePopoverView;
class SettingsPopoverView;
class ChangeLanguagePopoverView;
class CompleteKYCPopoverView;
class PanCardKYCPopoverView;
class DLKYCPopoverView;
class AadharKYCPopoverView;
class LudoModesPopoverView;
class LudoContestPopoverView;
class LudoConfirmationPopoverView;
class LudoMatchFindingPopoverView;
class RummyModesPopoverView;
class RummyContestPopoverView;
class AddNamePopoverView;
class GameHistoryPopoverView;
class AllGameHistoryPopover;
class AutoAADHARKYCPopoverView;
class AutoPANKYCPopover;
class TransactionsPopoverView;
class WithdrawPopoverView;
class AddBankAccPopoverView;
class AddUPIAccPopoverView;
class LudoGameRulesPopover;
class DepositCalcPopover;
class WithdrawCalcPopover;

class PopoverViewController : public Component {
  public:
    static constexpr const char* kTypeName = "PopoverViewController";
    // The controller of the loaded scene, or null when the scene has none.
    static PopoverViewController* Instance();

    // The popovers by name, as the scene wires them.
    struct References {
        EditProfilePopoverView* EditProfilePopover = nullptr;
        SettingsPopoverView* SettingsPopover = nullptr;
        ChangeLanguagePopoverView* ChangeLanguagePopover = nullptr;
        CompleteKYCPopoverView* completeKYCPopover = nullptr;
        PanCardKYCPopoverView* panCardKYCPopover = nullptr;
        DLKYCPopoverView* dLKYCPopoverView = nullptr;
        AadharKYCPopoverView* aadharKYCPopoverView = nullptr;
        LudoModesPopoverView* ludoModesPopover = nullptr;
        LudoContestPopoverView* ludoContestPopover = nullptr;
        LudoConfirmationPopoverView* ludoConfirmationPopover = nullptr;
        LudoMatchFindingPopoverView* ludoMatchFindingPopover = nullptr;
        RummyModesPopoverView* rummyModesPopover = nullptr;
        RummyContestPopoverView* rummyContestPopover = nullptr;
        AddNamePopoverView* addNamePopover = nullptr;
        GameHistoryPopoverView* gameHistoryPopover = nullptr;
        AllGameHistoryPopover* allGameHistoryPopover = nullptr;
        AutoAADHARKYCPopoverView* autoAADHARKYCPopover = nullptr;
        AutoPANKYCPopover* autoPANKYCPopover = nullptr;
        TransactionsPopoverView* transactionsPopover = nullptr;
        WithdrawPopoverView* withdrawPopover = nullptr;
        AddBankAccPopoverView* addBankAccPopover = nullptr;
        AddUPIAccPopoverView* addUPIAccPopover = nullptr;
        LudoGameRulesPopover* ludoGameRules = nullptr;
        DepositCalcPopover* depositCalc = nullptr;
        WithdrawCalcPopover* withdrawCalc = nullptr;
    };

    void Start() override;

    // Opens `view` with the form it takes and pushes it. An open popover is not checked for: showing it twice
    // stacks it twice.
    void Show(PopoverView* view);
    void Show(PopoverView* view, const ArgumentList& args);
    // Closes the top popover; the one under it, if any, gets OnFocus(dataUpdated).
    void GoBack(bool dataUpdated);
    // Closes up to `level` popovers (2: this one and the one under it; 100: all), then focuses as GoBack does.
    void GoBackTo(int level, bool dataUpdated);
    [[nodiscard]] int ViewStackCount() const { return static_cast<int>(viewStack.size()); }
    // The open popovers, bottom first.
    [[nodiscard]] std::vector<PopoverView*> Stack() const;
    [[nodiscard]] const std::vector<PopoverView*>& Views() const { return views; }

    // Scene wiring only.
    void SetReferences(const References& references) { references_ = references; }
    [[nodiscard]] const References& GetReferences() const { return references_; }
    [[nodiscard]] EditProfilePopoverView* EditProfilePopover() const { return references_.EditProfilePopover; }
    [[nodiscard]] SettingsPopoverView* SettingsPopover() const { return references_.SettingsPopover; }
    [[nodiscard]] ChangeLanguagePopoverView* ChangeLanguagePopover() const { return references_.ChangeLanguagePopover; }
    [[nodiscard]] CompleteKYCPopoverView* completeKYCPopover() const { return references_.completeKYCPopover; }
    [[nodiscard]] PanCardKYCPopoverView* panCardKYCPopover() const { return references_.panCardKYCPopover; }
    [[nodiscard]] DLKYCPopoverView* dLKYCPopoverView() const { return references_.dLKYCPopoverView; }
    [[nodiscard]] AadharKYCPopoverView* aadharKYCPopoverView() const { return references_.aadharKYCPopoverView; }
    [[nodiscard]] LudoModesPopoverView* ludoModesPopover() const { return references_.ludoModesPopover; }
    [[nodiscard]] LudoContestPopoverView* ludoContestPopover() const { return references_.ludoContestPopover; }
    [[nodiscard]] LudoConfirmationPopoverView* ludoConfirmationPopover() const {
        return references_.ludoConfirmationPopover;
    }
    [[nodiscard]] LudoMatchFindingPopoverView* ludoMatchFindingPopover() const {
        return references_.ludoMatchFindingPopover;
    }
    [[nodiscard]] RummyModesPopoverView* rummyModesPopover() const { return references_.rummyModesPopover; }
    [[nodiscard]] RummyContestPopoverView* rummyContestPopover() const { return references_.rummyContestPopover; }
    [[nodiscard]] AddNamePopoverView* addNamePopover() const { return references_.addNamePopover; }
    [[nodiscard]] GameHistoryPopoverView* gameHistoryPopover() const { return references_.gameHistoryPopover; }
    [[nodiscard]] AllGameHistoryPopover* allGameHistoryPopover() const { return references_.allGameHistoryPopover; }
    [[nodiscard]] AutoAADHARKYCPopoverView* autoAADHARKYCPopover() const { return references_.autoAADHARKYCPopover; }
    [[nodiscard]] AutoPANKYCPopover* autoPANKYCPopover() const { return references_.autoPANKYCPopover; }
    [[nodiscard]] TransactionsPopoverView* transactionsPopover() const { return references_.transactionsPopover; }
    [[nodiscard]] WithdrawPopoverView* withdrawPopover() const { return references_.withdrawPopover; }
    [[nodiscard]] AddBankAccPopoverView* addBankAccPopover() const { return references_.addBankAccPopover; }
    [[nodiscard]] AddUPIAccPopoverView* addUPIAccPopover() const { return references_.addUPIAccPopover; }
    [[nodiscard]] LudoGameRulesPopover* ludoGameRules() const { return references_.ludoGameRules; }
    [[nodiscard]] DepositCalcPopover* depositCalc() const { return references_.depositCalc; }
    [[nodiscard]] WithdrawCalcPopover* withdrawCalc() const { return references_.withdrawCalc; }

  private:
    struct Entry {
        PopoverView* view;
        std::weak_ptr<void> life;
    };
    // Finds and puts away the scene's popovers once, at Start or at the first call that needs them.
    void CollectViews();
    void PopTop();
    void FocusTop(bool dataUpdated);

    std::vector<Entry> viewStack;
    std::vector<PopoverView*> views;
    References references_;
    bool collected_ = false;
};

}  // namespace zt
