#pragma once
// The settings page and its language page. Settings shows the version and the operator's name, switches music
// and sound effects, opens the mail program for help (or shows the address when none starts) and the about page,
// and signs out: "Logout" after a question; "Delete Account"
// after a question sends the deletion request (user/deleteAccount) and signs out only once the server confirmed,
// otherwise it says the request failed and names the support address. The language page answers "Coming soon".
// An identity-verification entry shows when `openKyc` is set (the main menu's builder sets it when the verification
// screens are there). Owned by their
// nodes in the main-menu scene; main thread only.
#include <functional>

#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "platform/engine/Tween.h"
#include "ui/nav/PopoverView.h"

namespace zt {

class Button;
class Label;
class ToggleButton;

class SettingsPopoverView : public PopoverView {
  public:
    static constexpr const char* kLogoutQuestion = "Are you sure you want to Logout ?";
    static constexpr const char* kDeleteQuestion =
        "Are you sure you want to Delete your Account ? \nThis Action is irreversible. Your Account will be deleted "
        "in 15 Days.";
    static constexpr const char* kDeleteConfirmed = "Your account will be deleted in 15 days.\nYou are now signed out.";

    static SettingsPopoverView* Create(Node* canvas);
    void Show() override;
    void Hide() override;
    void OnFocus(bool dataUpdated) override;
    void onHelpButtonPressed();
    void onAboutButtonPressed();
    void onLogoutButtonPressed();
    void onDeleteButtonPressed();
    void onMusicToggleClicked();
    void onSoundEffectToggleClicked();
    [[nodiscard]] static std::string DeleteFailedText();
    // Shown when no mail program could be started for "Help and support".
    [[nodiscard]] static std::string HelpAddressText();

    Label* versionLabel = nullptr;
    Label* companyName = nullptr;
    ToggleButton* soundEffectToggleBtn = nullptr;
    ToggleButton* musicToggleBtn = nullptr;
    Button* kycButton = nullptr;
    Button* deleteButton = nullptr;
    // Opens the identity-verification page; empty hides the entry.
    std::function<void()> openKyc;

  private:
    Task<void> DeleteAccount();
    ConnectionBag connections_;
    RoutineHandle deleting_;
};

class ChangeLanguagePopoverView : public PopoverView {
  public:
    static ChangeLanguagePopoverView* Create(Node* canvas);
    void Show() override;
    void Hide() override;
    void OnFocus(bool) override {}
    void onLanguageTap();
    void onSaveButtonPressed();

    Label* errorLabel = nullptr;
    Color errorColor;
    bool isDataUpdated = true;

  private:
    Task<void> HintSequence();
    RoutineHandle hint_;
};

}  // namespace zt
