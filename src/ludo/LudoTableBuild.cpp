/*
 * Creates every node of the table once, before a match is known, and keeps pointers to those that
 * other code later fills, shows or hides. Build runs the steps in a fixed order, since creation
 * order is also drawing order and the later steps hang their nodes on the overlay made midway.
 * Text that depends on the match starts empty, and most notices and panels start inactive. Taps
 * and keys are wired here to lambdas that reach the rules, the audio manager, the send signal or
 * the way out to the main menu.
 */
#include "ludo/LudoTable.h"

#include <string>

#include "core/Constants.h"
#include "ludo/DiceDrawerView.h"
#include "ludo/EmojiReactionManager.h"
#include "ludo/LudoAudio.h"
#include "ludo/LudoBoardView.h"
#include "ludo/PlayerSeatView.h"
#include "ludo/QuitConfirmation.h"
#include "ludo/TableLayout.h"
#include "platform/art/IconArt.h"
#include "platform/art/ShapeArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "ui/Widgets.h"

// Building the Ludo table's nodes: the board and the four seat panels, the header, the notices over the board, and
// the overlay with the reactions, the quit sheet, the full-screen panels and the loading cover.

namespace zt::ludo {
namespace {

constexpr ui::TextStyle kBold{.weight = ui::Weight::Bold};

using L = TableLayout;
// EndGameAndLoad takes a plain int, hence the cast from the scoped scene enum.
constexpr int kMainMenuScene = static_cast<int>(Scenes::MainMenu);

// A full-screen panel with a message and a big number or text line, hidden and transparent until shown.
Node* MakePanel(Node* parent, const std::string& name, const std::string& title, Label** line) {
    Node* panel = ui::MakeScrim(parent, name, Theme::Ludo::PanelScrim)->node();
    // Alpha 0 comes on top of the inactive state set below, so showing a panel takes both
    // activating the node and raising this group's alpha.
    panel->AddComponent<CanvasGroup>(0.0f);
    Node* card = ui::MakeNode(panel, "Card", {0, 0}, L::kPanelCardSize);
    ui::AddRoundedPanel(card, Theme::Colors::Surface, Theme::Radius::Large);
    ui::MakeLabel(card, "Title", title, Theme::Fonts::Heading, Theme::Colors::TextPrimary, L::kPanelTitle,
                  L::kPanelTitleSize, kBold);
    *line = ui::MakeLabel(card, "Label", "", Theme::Fonts::Display, Theme::Colors::Primary, L::kPanelLine,
                          L::kPanelLineSize, kBold);
    // Deactivated only after the children are in place. The caller gets the panel to switch on
    // and, through `line`, the label whose text changes while it shows.
    panel->SetActive(false);
    return panel;
}

}  // namespace

void LudoTable::Build(Node& root) {
    root_ = &root;
    BuildBoardAndSeats(root);
    BuildHeader(root);
    BuildBoardNotices(root);
    // Must exist before the next two calls, which parent their nodes to it. Being made after the
    // board, header and notices, it draws over them.
    overlay_ = root.CreateChild("Overlay");
    overlay_->Stretch();
    BuildReactionsAndQuitSheet(root);
    BuildPanels();
    // Switched on last, so the per-frame Update finds the views built.
    SetUpdateEnabled(true);
}

void LudoTable::BuildBoardAndSeats(Node& root) {
    Node* backdrop = root.CreateChild("Backdrop");
    backdrop->Stretch();
    Image* backdropImage = backdrop->AddComponent<Image>(
        ShapeArt::VerticalGradient(Theme::Colors::BackgroundTop, Theme::Colors::Background));
    // The backdrop is only a picture and takes no part in tap hits.
    backdropImage->raycastTarget = false;

    boardNode_ = root.CreateChildAt("Board", L::kBoardCentre, {L::kBoardSize, L::kBoardSize});
    // The group sits on the board's own node, so its alpha fades the board alone; the seat panels
    // are siblings and are not hidden by it.
    boardGroup_ = boardNode_->AddComponent<CanvasGroup>(0.0f);
    board_ = boardNode_->AddComponent<LudoBoardView>();
    // Clicks come with their section, and OnTokenClicked drops those outside seat 0's section
    // before they reach the rules.
    connections_ += board_->onTokenClicked.Connect([this](int section, int id) { OnTokenClicked(section, id); });
    connections_ += board_->onHomeReached.Connect([this](int section) {
        // The connection is made before SetupTable creates the rules, hence the null test first.
        // Seat 0 is the local player: if it sits in section 2, a Turbo token reaching home in
        // section 2 shows the notice, while one in section 1, or any in Classic, does not.
        if (rules_ && config_.mode != GameMode::Classic && section == rules_->Seat(0).section) ShowDoublePointsNotice();
    });

    // Panels are indexed by board section, not by seat, and one is built for each section whatever
    // the player count. Code holding a seat number has to convert it with SectionOf before
    // indexing seatViews_.
    for (int s = 0; s < kSectionCount; ++s) {
        Node* panel = root.CreateChildAt("PlayerControls" + std::to_string(s), L::kPanelCentre[s], L::kPanelSize);
        seatViews_[s] = panel->AddComponent<PlayerSeatView>();
    }
}

// Back, mode, prize, game timer and the music and sound switches.
void LudoTable::BuildHeader(Node& root) {
    Node* back = root.CreateChildAt("BackButton", L::kBackButton, L::kBackButtonSize);
    back->AddComponent<Image>(IconArt::Get(Icon::BackArrow), Color::White());
    backButton_ = back->AddComponent<Button>();
    connections_ += backButton_->onClick.Connect([this] { BackButtonPressed(); });
    gameModeLabel_ = ui::AddLabel(root.CreateChildAt("GameModeLabel", L::kGameModeLabel, L::kHeaderLabelSize), "",
                                  Theme::Fonts::Heading, Color::White(), kBold);
    winningLabel_ = ui::AddLabel(root.CreateChildAt("WinningLabel", L::kWinningLabel, L::kHeaderLabelSize), "",
                                 Theme::Fonts::Body, Theme::Colors::Accent, kBold);
    Node* timer = root.CreateChildAt("GameTimer", L::kGameTimer, L::kGameTimerSize);
    gameTimerLabel_ = ui::AddLabel(timer, "", Theme::Fonts::Heading, Color::White(), kBold);
    timer->SetActive(false);
    // This position is the resting place: ShowOneMinuteLeft reads it from the node, drops the
    // notice from there and returns it.
    timeLeftNoti_ = root.CreateChildAt("TimeLeftNoti", L::kTimeLeftNotice, L::kTimeLeftNoticeSize);
    ui::AddLabel(timeLeftNoti_, "1 minute left!", Theme::Fonts::Heading, Theme::Colors::Danger, kBold);
    // ShowOneMinuteLeft looks this group up with GetComponent to fade it, so it must stay on the
    // notice's own node.
    timeLeftNoti_->AddComponent<CanvasGroup>(0.0f);
    timeLeftNoti_->SetActive(false);

    // Music and sound switches: "on" while not muted; a press flips the mute.
    Node* music = root.CreateChildAt("MusicToggle", L::kMusicToggle, L::kToggleSize);
    musicToggle_ = music->AddComponent<Image>(IconArt::Get(Icon::MusicOn), Color::White());
    connections_ += music->AddComponent<Button>()->onClick.Connect([this] {
        AudioManager::Instance().ToggleMusic();
        RefreshAudioToggles();
    });
    Node* sound = root.CreateChildAt("SoundToggle", L::kSoundToggle, L::kToggleSize);
    soundToggle_ = sound->AddComponent<Image>(IconArt::Get(Icon::SoundOn), Color::White());
    connections_ += sound->AddComponent<Button>()->onClick.Connect([this] {
        AudioManager::Instance().ToggleSFX();
        RefreshAudioToggles();
    });
    // The icons set above are placeholders; this call puts in the real mute state. It needs both
    // images, so it has to follow both switches.
    RefreshAudioToggles();
}

// "Double Points!", the Turbo dice drawer, "Game Over" and the server's verdict, each hidden until its moment.
void LudoTable::BuildBoardNotices(Node& root) {
    // ShowDoublePointsNotice puts the notice back at the same constant before each run, so a new
    // position has to be changed in both places.
    doubleXpNoti_ = root.CreateChildAt("DoubleXpNoti", L::kBoardCentre, L::kDoublePointsSize);
    ui::AddLabel(doubleXpNoti_, "Double Points!", Theme::Fonts::Display, Theme::Colors::Accent, kBold);
    doubleXpNoti_->AddComponent<CanvasGroup>(0.0f);
    doubleXpNoti_->SetActive(false);

    // Built for all modes, because the mode is not known until SetupTable; it stays inactive until
    // needed.
    Node* drawer = root.CreateChildAt("DiceDrawer", L::kDrawer, L::kDrawerSize);
    drawer_ = drawer->AddComponent<DiceDrawerView>();
    drawer->SetActive(false);

    Node* effect = root.CreateChildAt("GameFinishedEffect", L::kBoardCentre, L::kGameFinishedSize);
    ui::AddLabel(effect, "Game Over", Theme::Fonts::Display, Theme::Colors::Accent, kBold);
    effect->SetActive(false);
    gameFinished_ = effect;
    Node* verdict = root.CreateChildAt("Verdict", L::kVerdict, L::kVerdictSize);
    ui::AddImage(verdict, ShapeArt::RoundedRect(Theme::Radius::Medium), Theme::Colors::SurfaceDark.WithAlpha(0.92f))
        ->type = ImageType::Sliced;
    // Only the inner label is kept in a field. The panel that has to be activated with it is its
    // parent node.
    verdictLabel_ = ui::AddLabel(verdict->CreateChildAt("Text", L::kVerdictSize * 0.5f, L::kVerdictSize), "",
                                 Theme::Fonts::Body, Theme::Colors::TextOnDark, kBold);
    verdict->SetActive(false);
}

// The reaction button (its picker and flying reactions in the overlay) and the quit sheet, with the back key.
void LudoTable::BuildReactionsAndQuitSheet(Node& root) {
    Node* emoji = root.CreateChildAt("EmojiButton", L::kEmojiButton, L::kEmojiButtonSize);
    reactions_ = emoji->AddComponent<EmojiReactionManager>();
    // The first callback reads config_.localId when a reaction is sent, not now, so an id set
    // after Build is the one that goes out. The second may return nothing when an id has no place
    // at the table.
    reactions_->Build(
        overlay_,
        [this](int value) {
            onSend.Emit(LudoOutgoing{LudoEmojiSent{config_.localId, value}});
        },
        [this](const std::string& id) { return SeatPosition(id); });
    emoji->SetActive(false);

    Node* quit = overlay_->CreateChild("QuitConfirmation");
    quitSheet_ = quit->AddComponent<QuitConfirmation>();
    // onQuit goes out first, so its listeners can drop the game server connection before the table
    // starts to leave.
    quitSheet_->Build([this] {
        onQuit.Emit();
        EndGameAndLoad(kMainMenuScene);
    });
    connections_ += App::Current()->onBackKey.Connect([this] {
        // The key only opens the sheet: pressing it again while the sheet shows does nothing, nor
        // does it once the game is ending.
        if (!ending_ && !quitSheet_->Showing()) quitSheet_->Show();
    });
}

// The full-screen panels in the overlay: fail to start, a player left, the loading cover, the set-up error.
void LudoTable::BuildPanels() {
    failToStart_ = MakePanel(overlay_, "FailToStart", "Players could not be connected.\nThe match is cancelled.",
                             &failToStartLabel_);
    disconnected_ = MakePanel(overlay_, "PlayerDisconnected", "A player has left the game.", &disconnectionLabel_);

    // Unlike the other panels, the cover starts active and opaque, so the scene opens behind it.
    // It is made after the quit sheet and the two panels above, and so hides them too.
    cover_ = overlay_->CreateChild("LoadingScreen");
    cover_->Stretch();
    cover_->AddComponent<Image>(Theme::Colors::Background);
    coverGroup_ = cover_->AddComponent<CanvasGroup>(1.0f);
    loadingLabel_ = ui::AddLabel(cover_->CreateChildAt("LoadingLabel", L::kLoadingLabel, L::kLoadingLabelSize),
                                 "Loading", Theme::Fonts::Heading, Color::White(), kBold);

    // Made last in the overlay so that a set-up error is readable even while the loading cover is
    // still up.
    errorPanel_ = overlay_->CreateChild("SetupError");
    errorPanel_->Stretch();
    errorPanel_->AddComponent<Image>(Theme::Colors::Background);
    errorLabel_ = ui::AddLabel(errorPanel_->CreateChildAt("Message", L::kErrorMessage, L::kErrorMessageSize), "",
                               Theme::Fonts::Heading, Color::White(), kBold);
    Button* menuButton = ui::MakeButton(errorPanel_, "MainMenuButton", "Back to Main Menu", L::kErrorButton,
                                        {L::kErrorButtonWidth, Theme::Sizes::ButtonHeight});
    // Leaves at once without the quit sheet, and this handler does not raise onQuit itself.
    connections_ += menuButton->onClick.Connect([this] { EndGameAndLoad(kMainMenuScene); });
    errorPanel_->SetActive(false);
}

// The mute state is read from the audio manager each time and not stored here, so the icons cannot
// drift from it as long as this runs after each toggle.
void LudoTable::RefreshAudioToggles() {
    const AudioManager& audio = AudioManager::Instance();
    musicToggle_->sprite = IconArt::Get(audio.IsMusicMuted() ? Icon::MusicOff : Icon::MusicOn);
    soundToggle_->sprite = IconArt::Get(audio.IsSFXMuted() ? Icon::SoundOff : Icon::SoundOn);
}

}  // namespace zt::ludo
