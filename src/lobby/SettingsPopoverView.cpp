/*
 * Builds the settings page and the language page, each laid out once by its Create function and
 * brought up to date whenever Show runs. Settings taps go straight to the audio manager, the
 * device or the session, while logout and account deletion first pass through a question in the
 * AlertSlider. Deletion continues as a routine that waits for the server before the session is
 * ended. The language page stores no choice: a tap on a row runs a short hint, and Save just goes
 * back.
 */
#include "lobby/SettingsPopoverView.h"

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/AudioManager.h"
#include "core/Constants.h"
#include "core/Debug.h"
#include "core/DeviceHooks.h"
#include "core/models/SimpleBaseModel.h"
#include "platform/art/IconArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Tween.h"
#include "screens/AppInfo.h"
#include "screens/Session.h"
#include "ui/AlertSlider.h"
#include "ui/PopoverFrame.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/ToggleButton.h"

namespace zt {
namespace {

using C = Theme::Colors;
using namespace ui;
constexpr float kWidth = 1080 - 2 * Theme::Sizes::PageMargin;
// Distance between the centres of neighbouring rows; the panels are 16 lower than this, which is
// the visible gap.
constexpr float kRow = 130;

PopoverViewController* Popovers() {
    return PopoverViewController::Instance();
}

// The whole row is the tap target. The returned button has no handler yet; connecting one is up to
// the caller.
Button* MakeRow(Node* body, const std::string& name, const std::string& caption, float y, Icon icon) {
    Image* row = MakePanel(body, name, C::Surface, {0, y}, {kWidth, kRow - 16}, Theme::Radius::Medium);
    MakeIcon(row->node(), "Icon", icon, {-kWidth / 2 + 70, 0}, 56, C::Primary);
    MakeLabel(row->node(), "Caption", caption, Theme::Fonts::Body, C::TextPrimary, {40, 0}, {kWidth - 240, 60},
              {.align = TextAlign::Left});
    return MakeTappable(row->node());
}

// Unlike MakeRow, only the switch at the right end takes taps, and the panel lets them pass
// through.
ToggleButton* MakeToggleRow(Node* body, const std::string& name, const std::string& caption, float y, Icon on,
                            Icon off) {
    Image* row =
        MakePanel(body, name, C::Surface, {0, y}, {kWidth, kRow - 16}, Theme::Radius::Medium, Hits::PassThrough);
    MakeLabel(row->node(), "Caption", caption, Theme::Fonts::Body, C::TextPrimary, {-100, 0}, {kWidth - 300, 60},
              {.align = TextAlign::Left});
    Node* switchNode = MakeNode(row->node(), "Toggle", {kWidth / 2 - 90, 0}, {100, 100});
    auto* toggle = switchNode->AddComponent<ToggleButton>();
    toggle->image = AddImage(switchNode, nullptr, C::Primary, Hits::Catch);
    toggle->onSprite = IconArt::Get(on, 200);
    toggle->offSprite = IconArt::Get(off, 200);
    toggle->button = MakeTappable(switchNode);
    // A starting value only; Show sets the real state from the audio manager.
    toggle->isON = true;
    return toggle;
}

}  // namespace

// Lays the page out from top to bottom with a running y that is lowered inside the calls
// themselves. The rows land at 780, 650, 520, 390, 260 and 130, so a row added in between moves
// everything after it down.
SettingsPopoverView* SettingsPopoverView::Create(Node* canvas) {
    PopoverFrame frame = MakePageFrame(canvas, "SettingsPopover", "Settings");
    auto* view = frame.root->AddComponent<SettingsPopoverView>();
    Present(view, frame);
    Node* body = frame.body;
    float y = 780;
    view->musicToggleBtn = MakeToggleRow(body, "Music", "Music", y, Icon::MusicOn, Icon::MusicOff);
    view->soundEffectToggleBtn =
        MakeToggleRow(body, "Sound", "Sound effects", y -= kRow, Icon::SoundOn, Icon::SoundOff);
    // The handlers capture the raw view pointer, so their connections are kept in the view's own
    // bag.
    view->connections_ += view->musicToggleBtn->button->onClick.Connect([view] { view->onMusicToggleClicked(); });
    view->connections_ +=
        view->soundEffectToggleBtn->button->onClick.Connect([view] { view->onSoundEffectToggleClicked(); });
    view->connections_ += MakeRow(body, "Language", "Language", y -= kRow, Icon::Info)->onClick.Connect([] {
        auto* p = Popovers();
        if (p && p->ChangeLanguagePopover()) p->Show(p->ChangeLanguagePopover());
    });
    view->connections_ += MakeRow(body, "Help", "Help and support", y -= kRow, Icon::Info)->onClick.Connect([view] {
        view->onHelpButtonPressed();
    });
    view->connections_ +=
        MakeRow(body, "About", "About " + Constants::GameName, y -= kRow, Icon::Trophy)->onClick.Connect([view] {
            view->onAboutButtonPressed();
        });
    // Last of the rows: hidden until the verification screens provide the page.
    view->kycButton = MakeRow(body, "Verification", "Verify your identity (KYC)", y -= kRow, Icon::Shield);
    // The callback is read at the tap, so it can be assigned after the page has been created.
    view->connections_ += view->kycButton->onClick.Connect([view] {
        if (view->openKyc) view->openKyc();
    });
    // Steps 160 instead of 130, from 130 to -30, to set the account buttons apart from the rows;
    // the delete button follows 140 lower at -170.
    view->connections_ +=
        MakeButton(body, "LogoutButton", "Logout", {0, y -= kRow + 30}, {kWidth, 120}, ButtonKind::Secondary)
            ->onClick.Connect([view] { view->onLogoutButtonPressed(); });
    view->deleteButton =
        MakeButton(body, "DeleteButton", "Delete Account", {0, y -= kRow + 10}, {kWidth, 120}, ButtonKind::Danger);
    view->connections_ += view->deleteButton->onClick.Connect([view] { view->onDeleteButtonPressed(); });
    view->versionLabel = MakeLabel(body, "Version", "Version : " + AppInfo::Version(), Theme::Fonts::Caption,
                                   C::TextSecondary, {0, y -= 150}, {kWidth, 50});
    view->companyName = MakeLabel(body, "CompanyName", "© {{companyName}}", Theme::Fonts::Caption, C::TextSecondary,
                                  {0, y -= 60}, {kWidth, 50});
    return view;
}

// Puts the company name into its label on the first showing, then refreshes on every showing
// whatever may have changed since: the verification entry, both switches and the delete button.
void SettingsPopoverView::Show() {
    if (!isLoaded) {
        isLoaded = true;
        std::string& text = companyName->text;
        const std::string tag = "{{companyName}}";
        // The search resumes behind the inserted name, so the loop ends even if that name
        // contained the tag itself.
        for (size_t at = text.find(tag); at != std::string::npos;
             at = text.find(tag, at + Constants::CompanyName.size()))
            text.replace(at, tag.size(), Constants::CompanyName);
    }
    SlideIn();
    kycButton->node()->SetActive(static_cast<bool>(openKyc));
    auto& audio = AudioManager::Instance();
    // The switches show "on" while the audio manager stores "muted", hence the negation.
    musicToggleBtn->updateButton(!audio.IsMusicMuted());
    soundEffectToggleBtn->updateButton(!audio.IsSFXMuted());
    // DeleteAccount disables this button while it waits. Enabling it here cannot start a second
    // request, because the deleting_ check still holds.
    deleteButton->SetInteractable(true);
}

void SettingsPopoverView::OnFocus(bool dataUpdated) {
    Debug::Log(std::string("Focused Back. Data Update : ") + (dataUpdated ? "True" : "False"));
}

// Changes only the audio manager, which Show reads the state back from; the sound effects handler
// does the same.
void SettingsPopoverView::onMusicToggleClicked() {
    AudioManager::Instance().ToggleMusic();
}

void SettingsPopoverView::onSoundEffectToggleClicked() {
    AudioManager::Instance().ToggleSFX();
}

void SettingsPopoverView::onHelpButtonPressed() {
    if (DeviceHooks::OpenMail(Constants::HelpURL)) return;
    // No mail program could start: the address, to write from wherever the player reads mail.
    AlertSlider::Instance()->Show(HelpAddressText(), "OK", "");
}

std::string SettingsPopoverView::HelpAddressText() {
    return "Write to us at " + Constants::ContactEmail + " for help and support.";
}

void SettingsPopoverView::onAboutButtonPressed() {
    DeviceHooks::OpenLink(Constants::AboutUrl);
}

// The session ends only through the primary button's action; no action is attached to Cancel here.
void SettingsPopoverView::onLogoutButtonPressed() {
    AlertSlider::Instance()->Show(kLogoutQuestion, "Logout", "Cancel")->OnPrimaryAction([] { Session::SignOut(); });
}

// The running check sits inside the confirmation, where the request would start, so confirming
// again during a pending deletion does nothing.
void SettingsPopoverView::onDeleteButtonPressed() {
    AlertSlider::Instance()->Show(kDeleteQuestion, "Delete Account", "Cancel")->OnPrimaryAction([this] {
        if (!deleting_.Running()) deleting_ = node()->StartRoutine(DeleteAccount());
    });
}

std::string SettingsPopoverView::DeleteFailedText() {
    return "Your request to delete the account could not be sent.\nPlease try again, or write to us at " +
           Constants::ContactEmail + ".";
}

// The button is off exactly as long as the request is out and comes back on before the result is
// examined, so a failure can be retried.
Task<void> SettingsPopoverView::DeleteAccount() {
    deleteButton->SetInteractable(false);
    auto answer = co_await APIServices::Instance().PostAsync<SimpleBaseModel>(APIEndpoints::deleteAccount, "{}", true);
    deleteButton->SetInteractable(true);
    if (!Succeeded(answer)) {
        AlertSlider::Instance()->Show(DeleteFailedText(), "OK", "");
        co_return;
    }
    // The account is deleted only now that the server has confirmed it; the user is told before the sign-out.
    AlertSlider::Instance()->Show(kDeleteConfirmed, "OK", "")->LockBackdrop()->OnPrimaryAction([] {
        Session::EndLocally();
    });
}

void SettingsPopoverView::Hide() {
    SlideOut();
}

// --- language -------------------------------------------------------------------------------------------------------

ChangeLanguagePopoverView* ChangeLanguagePopoverView::Create(Node* canvas) {
    // The language page is a plain list in which each name serves as both node name and caption.
    PopoverFrame frame = MakePageFrame(canvas, "ChangeLanguagePopover", "Language");
    auto* view = frame.root->AddComponent<ChangeLanguagePopoverView>();
    Present(view, frame);
    const char* languages[] = {"English",        "हिन्दी (Hindi)",   "বাংলা (Bengali)",
                               "తెలుగు (Telugu)", "मराठी (Marathi)", "தமிழ் (Tamil)"};
    float y = 780;
    for (const char* language : languages) {
        Button* row = MakeRow(frame.body, language, language, y, Icon::Info);
        // Every row shares one handler that is not told which language was tapped.
        row->onClick.Connect([view] { view->onLanguageTap(); }).Release();
        y -= kRow;
    }
    // Six rows bring y from 780 down to 0, so the hint sits at -40, below the last row.
    view->errorLabel = MakeLabel(frame.body, "Hint", "More languages are coming soon", Theme::Fonts::Body, C::Danger,
                                 {0, y - 40}, {kWidth, 60});
    // Remembers the visible alpha, because Show sets the label's own to zero and HintSequence
    // needs a value to fade back to.
    view->errorColor = view->errorLabel->color;
    view->errorLabel->node()->SetActive(true);
    Button* save = MakeButton(frame.body, "SaveButton", "Save", {0, -700}, {880, 130}, ButtonKind::Primary);
    save->onClick.Connect([view] { view->onSaveButtonPressed(); }).Release();
    return view;
}

void ChangeLanguagePopoverView::Show() {
    SlideIn();
    errorLabel->color.a = 0;
}

// While a hint is running further taps are ignored, so neither toasts nor fades pile up.
void ChangeLanguagePopoverView::onLanguageTap() {
    if (hint_.Running()) return;
    DeviceHooks::ShowToast("Coming soon");
    hint_ = node()->StartRoutine(HintSequence());
}

// Fades the hint in, holds it and fades it out: 0.2 + 0.5 + 0.2, about 0.9 seconds in which new
// taps have no effect.
Task<void> ChangeLanguagePopoverView::HintSequence() {
    auto& tweens = App::Current()->Tweens();
    co_await tweens.Fade(errorLabel, errorColor.a, 0.2f);
    co_await Wait(0.5);
    co_await tweens.Fade(errorLabel, 0, 0.2f);
}

// Saves nothing; it returns to the previous page and passes true along.
void ChangeLanguagePopoverView::onSaveButtonPressed() {
    if (auto* p = Popovers()) p->GoBack(true);
}

void ChangeLanguagePopoverView::Hide() {
    SlideOut();
}

}  // namespace zt
