/*
 * Joins the Ludo rules to the widgets of one table. LudoRules holds the state of the game; outside
 * calls and the frame's Update change it, and Pump follows where the table has to react. The order
 * of calls is SetupTable, which creates the rules and seats, then PlaceTokens, then StartMatch,
 * and the widgets must exist before the first of them. Seats and board sections are numbered
 * separately, and seatViews_ goes by section. The ways out raise ending_, which turns away later
 * line events, and store a LudoTableReport before another scene loads.
 */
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
#include "ludo/rules/TableSetup.h"
#include "platform/engine/App.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"
#include "platform/log/Log.h"
#include "platform/random/SodiumRandom.h"
#include "table/CalledOffNotice.h"
#include "table/ConnectionOverlay.h"
#include "ui/AlertSlider.h"

namespace zt::ludo {
namespace {

using L = TableLayout;
constexpr int kGameOverScene = static_cast<int>(Scenes::GameOver);
constexpr int kMainMenuScene = static_cast<int>(Scenes::MainMenu);

}  // namespace

LudoTable::LudoTable() = default;
LudoTable::~LudoTable() = default;

PlayerSeatView* LudoTable::SeatView(int seat) const {
    const int section = SectionOf(seat);
    return section < 0 ? nullptr : seatViews_[section];
}

// Gives -1 before SetupTable and for a seat out of range; SeatView turns that into null, so
// callers must test its result.
int LudoTable::SectionOf(int seat) const {
    if (!rules_ || seat < 0 || seat >= rules_->SeatCount()) return -1;
    return rules_->Seat(seat).section;
}

bool LudoTable::IsLocal(int seat) const {
    return rules_ && seat >= 0 && seat < rules_->SeatCount() && rules_->Seat(seat).hasAuthority;
}

// ------------------------------------------------------------------------------------------------------------
// Set-up

void LudoTable::SetupTable(const LudoTableConfig& config, std::unique_ptr<IUniformRandom> random) {
    config_ = config;
    // The rules are handed the generator by reference, so it is created first and has to live as
    // long as they do.
    random_ = random ? std::move(random) : std::make_unique<SodiumRandom>();
    rules_ = std::make_unique<LudoRules>(LudoRulesConfig{.mode = config.mode, .devMode = config.devMode}, *random_);
    const std::vector<int> sections = TableSetup::SeatSections(config.playerCount);
    const auto colors = TableSetup::SectionColors(config.localColor, config.playerCount);
    // Seat 0 is the local player. The others start with their seat number as a provisional ID:
    // three seats get localId, "1" and "2", until SetSeatId replaces them.
    for (int seat = 0; seat < static_cast<int>(sections.size()); ++seat) {
        const std::string id = seat == 0 ? config.localId : std::to_string(seat);
        rules_->AddSeat(id, colors[sections[seat]], sections[seat], seat == 0 ? SeatOwner::Local : SeatOwner::Remote);
    }
    board_->Build(rules_->Board(), colors, sections, config.mode);
    // Panels are built for empty sections too and then hidden, so every seatViews_ entry can be
    // used without asking who sits there.
    for (int s = 0; s < kSectionCount; ++s) {
        const bool seated = rules_->SeatOfSection(s).has_value();
        seatViews_[s]->Build(LudoArt::ToColor(colors[s]), s >= 2 ? PanelSide::PhotoRight : PanelSide::PhotoLeft);
        seatViews_[s]->node()->SetActive(seated);
    }
    // The index is a section, not a seat: this reaches the local player's dice only while
    // SeatSections puts seat 0 in section 0.
    connections_ += seatViews_[0]->onDicePressed.Connect([this] { OnLocalDicePressed(); });
    gameModeLabel_->text = std::string(TableSetup::GameModeName(config.mode));
    if (config.mode == GameMode::Timer) {
        gameTimerLabel_->node()->SetActive(true);
        gameTimerLabel_->color = Color::White();
    }
    if (!connection_) {
        // On the scene root, so that when shown it lies above everything of the table, the reaction button too.
        connection_ = ConnectionOverlay::Create(*root_, config.matchId, config.localId);
        // ending_ goes up before the signal, so that line events arriving while the server is
        // being left are ignored.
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
// Outages are timed on the steady clock, which does not jump when the system time is changed, and
// not on the frame's deltaTime.
double RealSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void LudoTable::OnLineDown() {
    if (!rules_ || ending_) return;
    rules_->SetLine(Line::Down);
    // A negative value means no outage is being timed. Repeated reports keep the first moment:
    // down at 100 and again at 103 still counts from 100.
    if (lineDownAt_ < 0) lineDownAt_ = RealSeconds();
    connection_->LineDown();
}

void LudoTable::OnLineUp(bool recovered) {
    if (!rules_ || ending_) return;
    rules_->SetLine(Line::Up);
    // Before the start a new session loses nothing: the server counts the seat as it was.
    connection_->LineUp(recovered || !rules_->IsStarted());
    // Without an earlier OnLineDown there is nothing to time, and lineUpAt_ stays negative so that
    // TrackCatchUp records no outage.
    if (lineDownAt_ >= 0) lineUpAt_ = RealSeconds();
    Pump();
}

// Passes the news on without ending the table; ending_ is raised when the overlay emits onLost.
void LudoTable::OnLineLost(const std::string& why) {
    if (!rules_ || ending_) return;
    connection_->LineLost(why);
}

void LudoTable::TrackCatchUp() {
    // Caught up: the replay has been applied and nothing it started is still being shown.
    if (lineUpAt_ < 0 || rules_->PendingInbox() > 0 || pendingAnimations_ > 0) return;
    const double now = RealSeconds();
    // The pair is the time without a line, then the time to catch up: down at 100, up at 110 and
    // caught up at 112 gives 10 and 2.
    outages_.push_back({lineUpAt_ - lineDownAt_, now - lineUpAt_});
    Log::Info("Ludo table: line back after " + std::to_string(lineUpAt_ - lineDownAt_) + " s; caught up in " +
              std::to_string(now - lineUpAt_) + " s");
    // Both marks are cleared together, so this outage is recorded once and the next one starts
    // afresh.
    lineDownAt_ = -1;
    lineUpAt_ = -1;
}

// Does not go through EndGameAndLoad, because that would store a new report without the two fields
// filled in here. Listeners get the report before the scene change is requested.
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

// An unknown seat is ignored, and without a backdrop the panel keeps the one it has.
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
    // The group is a parameter, not a capture: a coroutine copies its parameters into its frame,
    // while captures would vanish with this temporary lambda at the first wait.
    node()->StartRoutine([](CanvasGroup* g) -> Task<void> {
        co_await NextFrame();
        App::Current()->Tweens().Fade(g, 1.0f, 0.1f);
    }(group));
}

void LudoTable::PlaceTokens() {
    // Needs SetupTable to have run, as rules_ is not tested here. The drawer's values and the
    // board's positions are read only after this call.
    rules_->CompleteSetup();
    if (config_.mode == GameMode::Turbo) {
        drawer_->node()->SetActive(true);
        drawer_->Build(rules_->Drawer().Values(), overlay_);
        drawer_->UpdateMoves(rules_->Drawer().totalMoves);
    }
    Pump();
    // Tokens take their places before the Classic pop-in grows them there.
    board_->Layout();
    if (config_.mode == GameMode::Classic) board_->PopInTokens();
    if (config_.mode == GameMode::Timer) gameTimerLabel_->text = rules_->Clock().LabelText();
}

// Returns what Initialize answered, or false when there are no rules yet.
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
    // The cover stays active until the fade is over; switching it off at once would cut the fade
    // short.
    App::Current()->Tweens().Fade(coverGroup_, 0.0f, 0.2f).OnComplete([cover] { cover->SetActive(false); });
}

void LudoTable::ShowFailToStart(std::function<void()> then) {
    failToStart_->SetActive(true);
    failToStart_->SetAsLastSibling();
    App::Current()->Tweens().Fade(failToStart_->GetComponent<CanvasGroup>(), 1.0f, 0.2f);
    node()->StartRoutine([](LudoTable* self, std::function<void()> next) -> Task<void> {
        // Outlasts the 0.2 s fade, so the count starts on a fully visible panel; `then` runs about
        // 3.3 s after the call.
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
    // A repeated call, or one after the table has begun to end, does nothing, so the notice
    // appears once and onQuit is not emitted again from here.
    if (!rules_ || rules_->CalledOff() || ending_) return;
    rules_->CallOff();
    Pump();
    ending_ = true;
    quitSheet_->onNoPressed();
    Log::Info("Ludo table: the match was called off; every fee is refunded");
    // The notice stands alone: no "Connecting Players" count behind it for a match nobody waits for any more.
    loadingLabel_->node()->SetActive(false);
    onQuit.Emit();  // nothing of this match comes back: leave the game server
    // A count of 0 or less falls back to the table's size: 0 at a table for four passes 4.
    ShowCalledOffNotice(*root_, players > 0 ? players : config_.playerCount, [this, life = node()->LifeToken()] {
        if (!life.expired()) EndGameAndLoad(kMainMenuScene);
    });
}

// Shows 3, 2 and 1 for a second each, so `then` runs after three seconds; it may be empty, as
// DisconnectionView passes it.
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
    // Time moves first, Pump then handles what that brought about, and TrackCatchUp looks last, so
    // it sees the inbox and animations as this frame leaves them.
    rules_->Advance(deltaTime);
    Pump();
    TrackCatchUp();
    for (int seat = 0; seat < rules_->SeatCount(); ++seat) {
        const SeatState& state = rules_->Seat(seat);
        if (state.timer.IsRunning()) seatViews_[state.section]->ShowTimer(state.timer.Fill());
    }
    if (config_.mode == GameMode::Timer) gameTimerLabel_->text = rules_->Clock().LabelText();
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
    // One line per player in finishing order. Order A, B with points 30, 12 gives "1. A  30" and
    // "2. B  12"; if the points list is shorter, the remaining lines carry no number.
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
    // Before SetupTable there are no rules to ask, and the report keeps just the fields filled so
    // far.
    if (!rules_) return report;
    const ServerVerdict& verdict = rules_->Verdict();
    report.reason = verdict.reason;
    for (std::size_t i = 0; i < verdict.order.size(); ++i) {
        // -1 marks a player the verdict gives no points for, as distinct from a real score of 0.
        report.standings.push_back({verdict.order[i], i < verdict.points.size() ? verdict.points[i] : -1});
    }
    report.tie = config_.mode == GameMode::Timer && verdict.Tie();
    report.calledOff = rules_->CalledOff();
    for (const SeatState& seat : rules_->Seats()) {
        LudoPlayerReport player;
        player.id = seat.id;
        for (int id = 0; id < kTokensPerPlayer; ++id) {
            const TokenState* token = rules_->Board().Token(seat.section, id);
            // A token the board does not have is entered as 0, so each player lists
            // kTokensPerPlayer values.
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
    // Taken before the load, since it reads the rules, which belong to this table.
    LudoTableReport::Last() = MakeReport();
    App::Current()->Scenes().LoadScene(scene);
}

Task<void> LudoTable::DisconnectionView() {
    ending_ = true;
    // Stored ahead of the waits, so the report is already there during the countdown;
    // EndGameAndLoad makes it again at the end.
    LudoTableReport::Last() = MakeReport();
    TweenManager& tweens = App::Current()->Tweens();
    disconnected_->SetActive(true);
    disconnected_->SetAsLastSibling();
    tweens.Fade(disconnected_->GetComponent<CanvasGroup>(), 1.0f, 0.2f);
    co_await Wait(0.3);
    co_await Countdown(disconnectionLabel_, nullptr);
    // Awaited, so the scene changes only when the panel has faded out, about 3.5 s after the
    // start.
    co_await tweens.Fade(disconnected_->GetComponent<CanvasGroup>(), 0.0f, 0.2f);
    EndGameAndLoad(kGameOverScene);
}

Task<void> LudoTable::GameFinishedView() {
    ending_ = true;
    LudoTableReport::Last() = MakeReport();
    if (config_.mode == GameMode::Timer) gameTimerLabel_->text = rules_->Clock().LabelText();
    // The verdict names players by ID; the name comes from the seat's panel, or is "Player" when
    // no seat or name tag is found.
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
    // Moved last after the verdict panel, so it ends up above it.
    gameFinished_->SetAsLastSibling();
    // Starts small, and OutBack carries it slightly past full size before it settles at 1.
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
    // Emitted while the table still stands, before the load. A table for two goes on to GameOver,
    // a larger one to the main menu.
    onQuit.Emit();
    EndGameAndLoad(config_.playerCount == 2 ? kGameOverScene : kMainMenuScene);
}

}  // namespace zt::ludo
