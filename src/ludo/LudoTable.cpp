#include "ludo/LudoTable.h"

#include <chrono>
#include <string>
#include <utility>

#include "core/Constants.h"
#include "ludo/DiceDrawerView.h"
#include "ludo/EmojiReactionManager.h"
#include "ludo/LudoArt.h"
#include "ludo/LudoAudio.h"
#include "ludo/LudoBoardView.h"
#include "ludo/LudoTableReport.h"
#include "ludo/PlayerSeatView.h"
#include "ludo/QuitConfirmation.h"
#include "ludo/TableLayout.h"
#include "ludo/rules/BoardColorsUtils.h"
#include "ludo/rules/TableSetup.h"
#include "platform/art/IconArt.h"
#include "platform/art/ShapeArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"
#include "platform/log/Log.h"
#include "platform/random/SodiumRandom.h"
#include "table/CalledOffNotice.h"
#include "table/ConnectionOverlay.h"
#include "ui/AlertSlider.h"
#include "ui/Widgets.h"

namespace zt::ludo {
namespace {

constexpr ui::TextStyle kBold{.weight = ui::Weight::Bold};

using L = TableLayout;
constexpr int kGameOverScene = static_cast<int>(Scenes::GameOver);
constexpr int kMainMenuScene = static_cast<int>(Scenes::MainMenu);

// A full-screen panel with a message and a big number or text line, hidden and transparent until shown.
Node* MakePanel(Node* parent, const std::string& name, const std::string& title, Label** line) {
    Node* panel = ui::MakeScrim(parent, name, Theme::Ludo::PanelScrim)->node();
    panel->AddComponent<CanvasGroup>(0.0f);
    Node* card = ui::MakeNode(panel, "Card", {0, 0}, L::kPanelCardSize);
    ui::AddRoundedPanel(card, Theme::Colors::Surface, Theme::Radius::Large);
    ui::MakeLabel(card, "Title", title, Theme::Fonts::Heading, Theme::Colors::TextPrimary, L::kPanelTitle,
                  L::kPanelTitleSize, kBold);
    *line = ui::MakeLabel(card, "Label", "", Theme::Fonts::Display, Theme::Colors::Primary, L::kPanelLine,
                          L::kPanelLineSize, kBold);
    panel->SetActive(false);
    return panel;
}

}  // namespace

LudoTable::LudoTable() = default;
LudoTable::~LudoTable() = default;

PlayerSeatView* LudoTable::SeatView(int seat) const {
    const int section = SectionOf(seat);
    return section < 0 ? nullptr : seatViews_[section];
}

int LudoTable::SectionOf(int seat) const {
    if (!rules_ || seat < 0 || seat >= rules_->SeatCount()) return -1;
    return rules_->Seat(seat).section;
}

bool LudoTable::IsLocal(int seat) const {
    return rules_ && seat >= 0 && seat < rules_->SeatCount() && rules_->Seat(seat).hasAuthority;
}

// ------------------------------------------------------------------------------------------------------------
// Building

void LudoTable::Build(Node& root) {
    root_ = &root;
    Node* backdrop = root.CreateChild("Backdrop");
    backdrop->Stretch();
    Image* backdropImage = backdrop->AddComponent<Image>(
        ShapeArt::VerticalGradient(Theme::Colors::BackgroundTop, Theme::Colors::Background));
    backdropImage->raycastTarget = false;

    boardNode_ = root.CreateChildAt("Board", L::kBoardCentre, {L::kBoardSize, L::kBoardSize});
    boardGroup_ = boardNode_->AddComponent<CanvasGroup>(0.0f);
    board_ = boardNode_->AddComponent<LudoBoardView>();
    connections_ += board_->onTokenClicked.Connect([this](int section, int id) { OnTokenClicked(section, id); });
    connections_ += board_->onHomeReached.Connect([this](int section) {
        if (rules_ && config_.mode != GameMode::Classic && section == rules_->Seat(0).section) ShowDoublePointsNotice();
    });

    for (int s = 0; s < kSectionCount; ++s) {
        Node* panel = root.CreateChildAt("PlayerControls" + std::to_string(s), L::kPanelCentre[s], L::kPanelSize);
        seatViews_[s] = panel->AddComponent<PlayerSeatView>();
    }

    // Header: back, mode, prize, game timer, reactions.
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
    timeLeftNoti_ = root.CreateChildAt("TimeLeftNoti", L::kTimeLeftNotice, L::kTimeLeftNoticeSize);
    ui::AddLabel(timeLeftNoti_, "1 minute left!", Theme::Fonts::Heading, Theme::Colors::Danger, kBold);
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
    RefreshAudioToggles();

    doubleXpNoti_ = root.CreateChildAt("DoubleXpNoti", L::kBoardCentre, L::kDoublePointsSize);
    ui::AddLabel(doubleXpNoti_, "Double Points!", Theme::Fonts::Display, Theme::Colors::Accent, kBold);
    doubleXpNoti_->AddComponent<CanvasGroup>(0.0f);
    doubleXpNoti_->SetActive(false);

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
    verdictLabel_ = ui::AddLabel(verdict->CreateChildAt("Text", L::kVerdictSize * 0.5f, L::kVerdictSize), "",
                                 Theme::Fonts::Body, Theme::Colors::TextOnDark, kBold);
    verdict->SetActive(false);

    overlay_ = root.CreateChild("Overlay");
    overlay_->Stretch();

    Node* emoji = root.CreateChildAt("EmojiButton", L::kEmojiButton, L::kEmojiButtonSize);
    reactions_ = emoji->AddComponent<EmojiReactionManager>();
    reactions_->Build(
        overlay_,
        [this](int value) {
            onSend.Emit(LudoOutgoing{LudoEmojiSent{config_.localId, value}});
        },
        [this](const std::string& id) { return SeatPosition(id); });
    emoji->SetActive(false);

    Node* quit = overlay_->CreateChild("QuitConfirmation");
    quitSheet_ = quit->AddComponent<QuitConfirmation>();
    quitSheet_->Build([this] {
        onQuit.Emit();
        EndGameAndLoad(kMainMenuScene);
    });
    connections_ += App::Current()->onBackKey.Connect([this] {
        if (!ending_ && !quitSheet_->Showing()) quitSheet_->Show();
    });

    failToStart_ = MakePanel(overlay_, "FailToStart", "Players could not be connected.\nThe match is cancelled.",
                             &failToStartLabel_);
    disconnected_ = MakePanel(overlay_, "PlayerDisconnected", "A player has left the game.", &disconnectionLabel_);

    cover_ = overlay_->CreateChild("LoadingScreen");
    cover_->Stretch();
    cover_->AddComponent<Image>(Theme::Colors::Background);
    coverGroup_ = cover_->AddComponent<CanvasGroup>(1.0f);
    loadingLabel_ = ui::AddLabel(cover_->CreateChildAt("LoadingLabel", L::kLoadingLabel, L::kLoadingLabelSize),
                                 "Loading", Theme::Fonts::Heading, Color::White(), kBold);

    errorPanel_ = overlay_->CreateChild("SetupError");
    errorPanel_->Stretch();
    errorPanel_->AddComponent<Image>(Theme::Colors::Background);
    errorLabel_ = ui::AddLabel(errorPanel_->CreateChildAt("Message", L::kErrorMessage, L::kErrorMessageSize), "",
                               Theme::Fonts::Heading, Color::White(), kBold);
    Button* menuButton = ui::MakeButton(errorPanel_, "MainMenuButton", "Back to Main Menu", L::kErrorButton,
                                        {L::kErrorButtonWidth, Theme::Sizes::ButtonHeight});
    connections_ += menuButton->onClick.Connect([this] { EndGameAndLoad(kMainMenuScene); });
    errorPanel_->SetActive(false);

    SetUpdateEnabled(true);
}

// ------------------------------------------------------------------------------------------------------------
// Set-up

void LudoTable::SetupTable(const LudoTableConfig& config, std::unique_ptr<IUniformRandom> random) {
    config_ = config;
    random_ = random ? std::move(random) : std::make_unique<SodiumRandom>();
    rules_ = std::make_unique<LudoRules>(LudoRulesConfig{config.mode, config.devMode, TotalNumberMoved}, *random_);
    const std::vector<int> sections = TableSetup::SeatSections(config.playerCount);
    const auto colors = TableSetup::SectionColors(config.localColor, config.playerCount);
    for (int seat = 0; seat < static_cast<int>(sections.size()); ++seat) {
        const std::string id = seat == 0 ? config.localId : std::to_string(seat);
        rules_->AddSeat(id, colors[sections[seat]], sections[seat], seat == 0 ? SeatOwner::Local : SeatOwner::Remote);
    }
    board_->Build(rules_->Board(), colors, sections, config.mode);
    for (int s = 0; s < kSectionCount; ++s) {
        const bool seated = rules_->SeatOfSection(s).has_value();
        seatViews_[s]->Build(LudoArt::ToColor(colors[s]), s >= 2 ? PanelSide::PhotoRight : PanelSide::PhotoLeft);
        seatViews_[s]->node()->SetActive(seated);
    }
    connections_ += seatViews_[0]->onDicePressed.Connect([this] { OnLocalDicePressed(); });
    gameModeLabel_->text = std::string(TableSetup::GameModeName(config.mode));
    if (config.mode == GameMode::Timer) {
        gameTimerLabel_->node()->SetActive(true);
        gameTimerLabel_->color = Color::White();
    }
    if (!connection_) {
        // On the scene root, so that when shown it lies above everything of the table, the reaction button too.
        connection_ = ConnectionOverlay::Create(*root_, config.matchId, config.localId);
        connections_ += connection_->onLost.Connect([this] {
            ending_ = true;
            onQuit.Emit();  // leave the game server: nothing of this game comes back
        });
        connections_ += connection_->onMainMenu.Connect([this] { LeaveLostGame(); });
    }
}

// ------------------------------------------------------------------------------------------------------------
// The line to the game server

namespace {
double RealSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void LudoTable::OnLineDown() {
    if (!rules_ || ending_) return;
    rules_->SetLine(Line::Down);
    if (lineDownAt_ < 0) lineDownAt_ = RealSeconds();
    connection_->LineDown();
}

void LudoTable::OnLineUp(bool recovered) {
    if (!rules_ || ending_) return;
    rules_->SetLine(Line::Up);
    // Before the start a new session loses nothing: the server counts the seat as it was.
    connection_->LineUp(recovered || !rules_->IsStarted());
    if (lineDownAt_ >= 0) lineUpAt_ = RealSeconds();
    Pump();
}

void LudoTable::OnLineLost(const std::string& why) {
    if (!rules_ || ending_) return;
    connection_->LineLost(why);
}

void LudoTable::TrackCatchUp() {
    // Caught up: the replay has been applied and nothing it started is still being shown.
    if (lineUpAt_ < 0 || rules_->PendingInbox() > 0 || pendingAnimations_ > 0) return;
    const double now = RealSeconds();
    outages_.push_back({lineUpAt_ - lineDownAt_, now - lineUpAt_});
    Log::Info("Ludo table: line back after " + std::to_string(lineUpAt_ - lineDownAt_) + " s; caught up in " +
              std::to_string(now - lineUpAt_) + " s");
    lineDownAt_ = -1;
    lineUpAt_ = -1;
}

void LudoTable::LeaveLostGame() {
    LudoTableReport report = MakeReport();
    report.connectionLost = "The connection to the game was lost.";
    report.resultShown = connection_->ResultText();
    LudoTableReport::Last() = report;
    onLeavingLostGame.Emit(report);
    App::Current()->Scenes().LoadScene(kMainMenuScene);
}

void LudoTable::SetSeatId(int seat, const std::string& id) {
    if (rules_) rules_->SetSeatId(seat, id);
}

void LudoTable::SetMatchOrder(const std::vector<std::string>& players) {
    if (rules_) rules_->SetMatchOrder(players);
}

void LudoTable::SetSeatProfile(int seat, const std::string& name, SpritePtr photo, std::optional<Color> backdrop) {
    PlayerSeatView* view = SeatView(seat);
    if (!view) return;
    view->SetName(name);
    view->SetPhoto(std::move(photo));
    if (backdrop) view->SetBackdrop(*backdrop);
}

void LudoTable::SetPrize(const std::string& text) {
    winningLabel_->text = text;
}

void LudoTable::RevealBoard() {
    CanvasGroup* group = boardGroup_;
    node()->StartRoutine([](CanvasGroup* g) -> Task<void> {
        co_await NextFrame();
        App::Current()->Tweens().Fade(g, 1.0f, 0.1f);
    }(group));
}

void LudoTable::PlaceTokens() {
    rules_->CompleteSetup();
    if (config_.mode == GameMode::Turbo) {
        drawer_->node()->SetActive(true);
        drawer_->Build(rules_->Drawer().Values(), overlay_);
        drawer_->UpdateMoves(rules_->Drawer().totalMoves);
    }
    Pump();
    board_->Layout();
    if (config_.mode == GameMode::Classic) board_->PopInTokens();
    if (config_.mode == GameMode::Timer) gameTimerLabel_->text = rules_->Clock().LabelText();
}

bool LudoTable::StartMatch(const std::string& firstPlayerId) {
    if (!rules_) return false;
    const bool started = rules_->Initialize(firstPlayerId);
    Pump();
    PlayMusic("BG");
    reactions_->node()->SetActive(true);
    reactions_->Initialize();
    return started;
}

// ------------------------------------------------------------------------------------------------------------
// Panels

void LudoTable::SetLoadingText(const std::string& text) {
    loadingLabel_->text = text;
}

void LudoTable::HideLoadingCover() {
    Node* cover = cover_;
    App::Current()->Tweens().Fade(coverGroup_, 0.0f, 0.2f).OnComplete([cover] { cover->SetActive(false); });
}

void LudoTable::ShowFailToStart(std::function<void()> then) {
    failToStart_->SetActive(true);
    failToStart_->SetAsLastSibling();
    App::Current()->Tweens().Fade(failToStart_->GetComponent<CanvasGroup>(), 1.0f, 0.2f);
    node()->StartRoutine([](LudoTable* self, std::function<void()> next) -> Task<void> {
        co_await Wait(0.3);
        co_await self->Countdown(self->failToStartLabel_, std::move(next));
    }(this, std::move(then)));
}

void LudoTable::ShowSetupError(const std::string& message) {
    Log::Warning("Ludo table: " + message);
    errorLabel_->text = message;
    errorPanel_->SetActive(true);
    errorPanel_->SetAsLastSibling();
}

void LudoTable::ShowCalledOff(int players) {
    if (!rules_ || rules_->CalledOff() || ending_) return;
    rules_->CallOff();
    Pump();
    ending_ = true;
    quitSheet_->onNoPressed();
    Log::Info("Ludo table: the match was called off; every fee is refunded");
    // The notice stands alone: no "Connecting Players" count behind it for a match nobody waits for any more.
    loadingLabel_->node()->SetActive(false);
    onQuit.Emit();  // nothing of this match comes back: leave the game server
    ShowCalledOffNotice(*root_, players > 0 ? players : config_.playerCount, [this, life = node()->LifeToken()] {
        if (!life.expired()) EndGameAndLoad(kMainMenuScene);
    });
}

Task<void> LudoTable::Countdown(Label* label, std::function<void()> then) {
    for (int n = 3; n >= 1; --n) {
        label->text = std::to_string(n);
        co_await Wait(1.0);
    }
    if (then) then();
}

// ------------------------------------------------------------------------------------------------------------
// The frame

void LudoTable::Update(float deltaTime) {
    if (!rules_) return;
    if (connection_ && connection_->State() == ConnectionOverlay::LineState::Lost) return;  // nothing is played
    rules_->Advance(deltaTime);
    Pump();
    TrackCatchUp();
    for (int seat = 0; seat < rules_->SeatCount(); ++seat) {
        const SeatState& state = rules_->Seat(seat);
        if (state.timer.IsRunning()) seatViews_[state.section]->ShowTimer(state.timer.Fill());
    }
    if (config_.mode == GameMode::Timer) gameTimerLabel_->text = rules_->Clock().LabelText();
}

void LudoTable::Pump() {
    if (!rules_) return;
    // Showing an event may call back into the rules (a roll or move that ends at once), which queues more.
    for (int round = 0; round < 64; ++round) {
        std::vector<LudoEvent> events = rules_->TakeEvents();
        if (events.empty()) return;
        for (const LudoEvent& event : events) Apply(event);
    }
}

void LudoTable::Apply(const LudoEvent& event) {
    PlayerSeatView* seat = event.seat >= 0 ? SeatView(event.seat) : nullptr;
    const int section = SectionOf(event.seat);
    switch (event.kind) {
        case LudoEventKind::TurnStarted:
            board_->HighlightSection(section);
            seat->ShowHand();
            seat->ResetDice();
            seat->SetDicePressable(IsLocal(event.seat) && config_.mode != GameMode::Turbo);
            break;
        case LudoEventKind::TurnEnded:
            board_->StopHighlight(section);
            seat->HideHand();
            seat->SetDicePressable(false);
            break;
        case LudoEventKind::TimerStarted:
            seat->ShowTimer(0.0f);
            break;
        case LudoEventKind::TimerStopped:
            seat->HideTimer();
            break;
        case LudoEventKind::TimerWarning:
            PlayEffect("Warning", 3);
            break;
        case LudoEventKind::RollStarted: {
            const int index = event.seat;
            ++pendingAnimations_;
            seat->SetDicePressable(false);
            seat->PlayRoll(event.value, [this, index] {
                --pendingAnimations_;
                rules_->RollFinished(index);
                Pump();
            });
            break;
        }
        case LudoEventKind::TokensActivated:
            seat->HideHand();
            board_->ActivateTokens(section, event.tokens, IsLocal(event.seat) ? TokenTaps::Taken : TokenTaps::Ignored);
            break;
        case LudoEventKind::TokensDeactivated:
            board_->DeactivateTokens(section);
            break;
        case LudoEventKind::DiceReset:
            seat->ResetDice();
            break;
        case LudoEventKind::MoveStarted: {
            const int index = event.seat;
            ++pendingAnimations_;
            board_->AnimateMove(*event.move, [this, index] {
                --pendingAnimations_;
                rules_->MoveFinished(index);
                Pump();
            });
            break;
        }
        case LudoEventKind::ExtraRoll:
            PlayEffect("Extra_Roll");
            break;
        case LudoEventKind::MissCounted:
            PlayEffect("Beep");
            seat->SetMisses(event.value);
            break;
        case LudoEventKind::PointsChanged:
            board_->UpdatePoints(section, event.value, event.amount);
            break;
        case LudoEventKind::DrawerAdvanced:
            drawer_->ShowCurrent(event.value);
            break;
        case LudoEventKind::DrawerDealt:
            drawer_->ShowValues(rules_->Drawer().Values());
            drawer_->ShowCurrent(rules_->Drawer().currentMove);
            break;
        case LudoEventKind::RollLanded:
            seat->LandRoll(event.value);
            break;
        case LudoEventKind::RollAbandoned:
            seat->AbandonRoll();
            --pendingAnimations_;
            break;
        case LudoEventKind::MovesLeftChanged:
            drawer_->UpdateMoves(event.value);
            break;
        case LudoEventKind::OneMinuteLeft: {
            gameTimerLabel_->color = Theme::Ludo::ClockLow;
            TweenManager& tweens = App::Current()->Tweens();
            Node* noti = timeLeftNoti_;
            noti->SetActive(true);
            const Vec2 rest = noti->anchoredPosition;
            tweens.Fade(noti->GetComponent<CanvasGroup>(), 1.0f, 0.5f);
            tweens.MoveAnchored(noti, rest - Vec2{0, L::kTimeLeftDrop}, 0.5f).OnComplete([noti, rest] {
                TweenManager& t = App::Current()->Tweens();
                t.MoveAnchored(noti, rest, 0.5f).SetDelay(3.0f);
                t.Fade(noti->GetComponent<CanvasGroup>(), 0.0f, 0.5f).SetDelay(3.0f);
            });
            break;
        }
        case LudoEventKind::SeatDisconnected:
            seat->ShowDisconnected();
            break;
        case LudoEventKind::DisconnectionView:
            if (!ending_) node()->StartRoutine(DisconnectionView());
            break;
        case LudoEventKind::TimeRunout:
            Log::Info("Ludo table: time is up; this client names seat " + std::to_string(event.seat));
            break;
        case LudoEventKind::GameEnded:
            if (!ending_) node()->StartRoutine(GameFinishedView());
            break;
        case LudoEventKind::BoardAdopted:
            board_->Layout();
            break;
        case LudoEventKind::Send:
            onSend.Emit(event.message);
            break;
    }
}

void LudoTable::OnTokenClicked(int section, int id) {
    if (!rules_ || section != rules_->Seat(0).section) return;
    rules_->OnLocalTokenPressed(id);
    Pump();
}

void LudoTable::RefreshAudioToggles() {
    const AudioManager& audio = AudioManager::Instance();
    musicToggle_->sprite = IconArt::Get(audio.IsMusicMuted() ? Icon::MusicOff : Icon::MusicOn);
    soundToggle_->sprite = IconArt::Get(audio.IsSFXMuted() ? Icon::SoundOff : Icon::SoundOn);
}

void LudoTable::ShowDoublePointsNotice() {
    // Transparent, then after 0.5 s fades in over 0.5 s rising 200 units, stays 2 s, fades out going back.
    TweenManager& tweens = App::Current()->Tweens();
    Node* noti = doubleXpNoti_;
    CanvasGroup* group = noti->GetComponent<CanvasGroup>();
    tweens.Kill(noti);
    const Vec2 rest = L::kBoardCentre;
    noti->anchoredPosition = rest;
    group->alpha = 0.0f;
    noti->SetActive(true);
    tweens.Fade(group, 1.0f, 0.5f).SetDelay(0.5f);
    tweens.MoveAnchored(noti, rest + Vec2{0, L::kDoublePointsRise}, 0.5f).SetDelay(0.5f);
    tweens.Fade(group, 0.0f, 0.5f).SetDelay(3.0f);
    tweens.MoveAnchored(noti, rest, 0.5f).SetDelay(3.0f);
    tweens.Delay(noti, 3.5f).OnComplete([noti] { noti->SetActive(false); });
}

void LudoTable::OnLocalDicePressed() {
    if (!rules_) return;
    rules_->OnLocalDicePressed();
    Pump();
}

void LudoTable::OnEmojiReaction(const std::string& playerId, int value) {
    if (ending_) return;
    reactions_->Receive(playerId, value);
}

std::optional<Vec2> LudoTable::SeatPosition(const std::string& playerId) const {
    if (!rules_) return std::nullopt;
    const std::optional<int> seat = rules_->SeatOf(playerId);
    if (!seat) return std::nullopt;
    return L::kPanelCentre[rules_->Seat(*seat).section];
}

// ------------------------------------------------------------------------------------------------------------
// The end

std::string LudoTable::VerdictText(const ServerVerdict& verdict, GameMode mode,
                                   const std::function<std::string(const std::string&)>& nameOf) {
    std::string text;
    for (std::size_t i = 0; i < verdict.order.size(); ++i) {
        if (!text.empty()) text += '\n';
        text += std::to_string(i + 1) + ". " + nameOf(verdict.order[i]);
        if (i < verdict.points.size()) text += "  " + std::to_string(verdict.points[i]);
    }
    if (mode == GameMode::Timer && verdict.Tie()) {
        text += "\nA tie on points: the earlier player in the match order wins.";
    }
    return text;
}

LudoTableReport LudoTable::MakeReport() const {
    LudoTableReport report;
    report.matchId = config_.matchId;
    report.mode = std::string(TableSetup::GameModeName(config_.mode));
    report.outages = outages_;
    if (!rules_) return report;
    const ServerVerdict& verdict = rules_->Verdict();
    report.reason = verdict.reason;
    for (std::size_t i = 0; i < verdict.order.size(); ++i) {
        report.standings.push_back({verdict.order[i], i < verdict.points.size() ? verdict.points[i] : -1});
    }
    report.tie = config_.mode == GameMode::Timer && verdict.Tie();
    report.calledOff = rules_->CalledOff();
    for (const SeatState& seat : rules_->Seats()) {
        LudoPlayerReport player;
        player.id = seat.id;
        for (int id = 0; id < kTokensPerPlayer; ++id) {
            const TokenState* token = rules_->Board().Token(seat.section, id);
            player.tokens.push_back(token ? token->index : 0);
        }
        player.points = rules_->Board().CalculatePoints(seat.section);
        player.moves = seat.moves;
        player.misses = seat.Mistries;
        report.players.push_back(std::move(player));
    }
    return report;
}

void LudoTable::EndGameAndLoad(int scene) {
    ending_ = true;
    LudoTableReport::Last() = MakeReport();
    App::Current()->Scenes().LoadScene(scene);
}

Task<void> LudoTable::DisconnectionView() {
    ending_ = true;
    LudoTableReport::Last() = MakeReport();
    TweenManager& tweens = App::Current()->Tweens();
    disconnected_->SetActive(true);
    disconnected_->SetAsLastSibling();
    tweens.Fade(disconnected_->GetComponent<CanvasGroup>(), 1.0f, 0.2f);
    co_await Wait(0.3);
    co_await Countdown(disconnectionLabel_, nullptr);
    Tween fade = tweens.Fade(disconnected_->GetComponent<CanvasGroup>(), 0.0f, 0.2f);
    const Tween* fadePtr = &fade;  // plain pointers in waits: g++ 12 miscounts shared ones
    co_await WaitUntil([fadePtr] { return !fadePtr->IsActive(); });
    EndGameAndLoad(kGameOverScene);
}

Task<void> LudoTable::GameFinishedView() {
    ending_ = true;
    LudoTableReport::Last() = MakeReport();
    if (config_.mode == GameMode::Timer) gameTimerLabel_->text = rules_->Clock().LabelText();
    const std::string verdict = VerdictText(rules_->Verdict(), config_.mode, [this](const std::string& id) {
        const std::optional<int> seat = rules_->SeatOf(id);
        PlayerSeatView* view = seat ? SeatView(*seat) : nullptr;
        return view && view->NameTag() ? view->NameTag()->text : std::string("Player");
    });
    if (!verdict.empty()) {
        verdictLabel_->text = verdict;
        verdictLabel_->node()->Parent()->SetActive(true);
        verdictLabel_->node()->Parent()->SetAsLastSibling();
    }
    gameFinished_->SetActive(true);
    gameFinished_->SetAsLastSibling();
    gameFinished_->localScale = {0.3f, 0.3f, 1};
    App::Current()->Tweens().Scale(gameFinished_, 1.0f, 0.5f).SetEase(Ease::OutBack);
    co_await Wait(5.0);
    EndGameAndLoad(kGameOverScene);
}

void LudoTable::BackButtonPressed() {
    if (ending_) return;
    AlertSlider::Instance()
        ->Show("Are you sure you want to quit the game? You will Loose the Joining Amount.", "Quit", "Cancel")
        ->OnPrimaryAction([this, life = node()->LifeToken()] {
            // The sheet lives above the scenes: the table may be gone by the time "Quit" is pressed.
            if (!life.expired()) QuitTable();
        });
}

void LudoTable::QuitTable() {
    onQuit.Emit();
    EndGameAndLoad(config_.playerCount == 2 ? kGameOverScene : kMainMenuScene);
}

}  // namespace zt::ludo
