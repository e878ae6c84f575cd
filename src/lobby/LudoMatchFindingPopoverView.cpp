/*
 * Runs the wait for opponents as coroutines that share the sheet's fields. Show resets the sheet
 * and starts two of them: Intro, which goes on to start the pictures, the countdown and the status
 * text, and FindMatch, which joins the queue. A found match, a refusal or the end of the countdown
 * decides the outcome, and matchFound is the switch between them: once it is set, the time-out,
 * refusal, back and hide paths give way to OnMatchFound. ResetView returns everything to the
 * starting state and has to run before another search starts.
 */
#include "lobby/LudoMatchFindingPopoverView.h"

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/Extentions.h"
#include "core/ProfilePhotoHelper.h"
#include "core/models/Match.h"
#include "core/models/User.h"
#include "lobby/LobbyRules.h"
#include "net/MultiplayerManager.h"
#include "platform/art/AvatarArt.h"
#include "platform/art/Theme.h"
#include "platform/device/Toast.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"
#include "platform/log/Log.h"
#include "ui/AlertSlider.h"
#include "ui/PopoverFrame.h"
#include "ui/ProfilePhoto.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"

namespace zt {
namespace {

using C = Theme::Colors;
using namespace ui;

constexpr float kSheetHeight = 1250;
constexpr float kPhoto = 220;
// A sheet closed within these three seconds never joins the queue, because Hide stops the search
// routine while it is still waiting.
constexpr double kConnectDelay = 3.0;
constexpr double kTypeStep = 0.005;
// Tries in all, not repeats: three requests with two pauses of one second between them.
constexpr int kLookupAttempts = 3;

PopoverViewController* Popovers() {
    return PopoverViewController::Instance();
}

// A missing or empty user name is shown as "Player".
ProfileData ProfileOf(const UserData& user) {
    auto& helper = ProfilePhotoHelper::Instance();
    const std::string name = user.username.value_or("");
    return {helper.GetProfileSprite(user.profilePhotoIndex), helper.GetBackdropColor(user.backdropIndex),
            name.empty() ? std::string("Player") : name, ""};
}

// Loads the table: "Game" is the Rummy table scene's name in this build, "GameScene" the Ludo table's.
void LoadTable(const std::string& sceneName) {
    App* app = App::Current();
    if (!app) return;
    if (sceneName == "Game")
        app->Scenes().LoadScene(static_cast<int>(Scenes::Rummy));
    else
        app->Scenes().LoadScene(sceneName);
}

}  // namespace

LudoMatchFindingPopoverView* LudoMatchFindingPopoverView::Create(Node* canvas) {
    PopoverFrame frame = MakeSheetFrame(canvas, "LudoMatchFindingPopover", "Finding a match", kSheetHeight);
    auto* view = frame.root->AddComponent<LudoMatchFindingPopoverView>();
    Present(view, frame, [view] { view->OnBackButtonPressed(); });
    view->backButton = frame.back;

    Node* body = frame.body;
    view->statusLabel = MakeLabel(body, "Status", "Loading", Theme::Fonts::Heading, C::TextPrimary, {0, 430}, {900, 80},
                                  {.weight = Weight::Bold});
    view->timerLabel = MakeLabel(body, "Timer", "00:00", Theme::Fonts::Display, C::Primary, {0, 320}, {600, 110},
                                 {.weight = Weight::Bold});

    // The placeholders cycle where the opponent will appear.
    const Vec2 opponentAt{260, 0};
    // The four placeholders use pictures 4, 7, 10 and 13 and lie on the same spot. They start
    // fully transparent, and Cycle fades them in one at a time.
    for (int i = 0; i < 4; ++i) {
        Image* placeholder = MakeImage(body, "Placeholder" + std::to_string(i), AvatarArt::Picture(4 + i * 3),
                                       opponentAt, {kPhoto, kPhoto}, Color::White().WithAlpha(0));
        view->photos.push_back(placeholder);
    }
    view->photo = MakeNode(body, "LocalPhoto", {0, 0}, {kPhoto, kPhoto});
    view->userPhoto = ProfilePhoto::Create(view->photo, kPhoto, ProfilePhoto::NameTag::OnLight);
    view->photo->localScale = {0, 0, 1};

    view->opponentPhoto = ProfilePhoto::Create(MakeNode(body, "OpponentPhoto", opponentAt, {kPhoto, kPhoto}), kPhoto,
                                               ProfilePhoto::NameTag::OnLight);
    view->opponentPhoto->node()->Parent()->SetActive(false);
    for (int i = 0; i < 3; ++i) {
        Node* slot = MakeNode(body, "OpponentPhoto" + std::to_string(i), {-300.f + 300.f * i, -250}, {170, 170});
        view->opponentPhotos.push_back(ProfilePhoto::Create(slot, 170, ProfilePhoto::NameTag::OnLight));
        slot->SetActive(false);
    }
    Image* versus = MakePanel(body, "Versus", C::Accent, {0, 0}, {130, 130}, 65, Hits::PassThrough);
    MakeLabel(versus->node(), "Text", "VS", Theme::Fonts::Heading, C::TextPrimary, {0, 0}, {120, 120},
              {.weight = Weight::Bold});
    view->vs = versus->node();
    view->vs->SetActive(false);
    MakeLabel(body, "Hint", "Stay on this screen: the game starts as soon as your opponents are here.",
              Theme::Fonts::Caption, C::TextSecondary, {0, -450}, {900, 100});
    return view;
}

// Falls back to the Ludo table when the contests are not loaded or none of them has this id.
std::string LudoMatchFindingPopoverView::SceneNameFor(const std::string& contestId) {
    if (const auto* contests = DataContext::Existing(); contests && contests->contestsData)
        for (const auto& table : *contests->contestsData)
            if (table._id && *table._id == contestId)
                return lobby::TextOf(table.game) == "Rummy" ? "Game" : "GameScene";
    return "GameScene";
}

// This form only slides the sheet in with the opponents hidden. It neither resets the sheet nor
// starts a search; the form with arguments does both.
void LudoMatchFindingPopoverView::Show() {
    closing_ = false;
    SlideIn();
    if (opponentPhoto) opponentPhoto->node()->Parent()->SetActive(false);
    for (auto* other : opponentPhotos) other->node()->SetActive(false);
    if (vs) vs->SetActive(false);
}

void LudoMatchFindingPopoverView::Show(const ArgumentList& args) {
    closing_ = false;
    ResetView();
    for (auto* placeholder : photos) placeholder->color.a = 0;
    SlideIn();
    // Has to be set before the search starts: FindMatch hands it to the server, and OnMatchFound
    // uses it to choose the scene. A missing argument gives an empty id.
    contestID = Extentions::GetValueByKey<std::string>(args, Constants::KContestId).value_or("");
    timerLabel->text = lobby::CountdownText(static_cast<int>(timeOut));
    if (const auto* user = UserDataContext::Existing()) userPhoto->UpdateData(user->profileData);
    StartSearch();
}

// Expects the old routines to be stopped already, since their handles are overwritten here. Both
// callers, Show and "Try Again", come through ResetView first.
void LudoMatchFindingPopoverView::StartSearch() {
    if (backButton) backButton->node()->SetActive(true);
    intro_ = node()->StartRoutine(Intro());
    search_ = node()->StartRoutine(FindMatch());
}

// The countdown starts only after the slide and a short pause, so it does not run while the sheet
// is still moving. The picture's growth is not awaited and overlaps with what follows.
Task<void> LudoMatchFindingPopoverView::Intro() {
    co_await Slide();
    co_await Wait(0.1);
    App::Current()->Tweens().Scale(photo, 1.0f, 0.3f).SetEase(Ease::OutBack);
    cycle_ = node()->StartRoutine(Cycle());
    timer_ = node()->StartRoutine(Timer());
    typing_ = node()->StartRoutine(TypeStatus("Finding Opponents"));
}

// Runs until it is stopped from outside. One picture takes 2 + 2.5 + 1.5 + 0.5 = 6.5 seconds, so
// all four take 26. The list must not be empty, as the index is taken modulo its size.
Task<void> LudoMatchFindingPopoverView::Cycle() {
    co_await Wait(2.0);
    auto& tweens = App::Current()->Tweens();
    for (size_t i = 0;; i = (i + 1) % photos.size()) {
        Image* placeholder = photos[i];
        co_await tweens.Fade(placeholder, 1, 2.0f);
        co_await Wait(2.5);
        co_await tweens.Fade(placeholder, 0, 1.5f);
        co_await Wait(0.5);
    }
}

// The text is taken by value because the coroutine goes on after the caller's expression has
// ended; a reference to a temporary string would dangle at the first wait.
Task<void> LudoMatchFindingPopoverView::TypeStatus(std::string text) {
    statusLabel->text.clear();
    // Typed one character (not one byte) at a time.
    for (size_t i = 0; i < text.size();) {
        // In UTF-8 the bytes after a character's first have the form 10xxxxxx. For "…" (E2 80 A6)
        // next moves from i + 1 to i + 3, so all three bytes are added together and no broken
        // character is shown.
        size_t next = i + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        statusLabel->text.append(text, i, next - i);
        i = next;
        co_await Wait(kTypeStep);
    }
}

// With timeOut at 60 the label shows 60 after one second and 1 after sixty, and the time is up
// after 61. The check for a match comes before the check for zero, so a match that arrives in the
// last second beats the time-out.
Task<void> LudoMatchFindingPopoverView::Timer() {
    co_await Wait(1.0);
    for (float left = timeOut;; left -= 1) {
        if (matchFound) co_return;
        if (left <= 0) break;
        timerLabel->text = lobby::CountdownText(static_cast<int>(left));
        co_await Wait(1.0);
    }
    timerLabel->text = "00:00";
    // Has to stay the last step: OnMatchNotFound resets the sheet, and that also stops the routine
    // running here.
    if (!matchFound) OnMatchNotFound();
}

// Creates the manager if there is none, waits, and connects both handlers before joining the
// queue, so that an early answer finds them in place.
Task<void> LudoMatchFindingPopoverView::FindMatch() {
    if (!mManager) mManager = node()->AddComponent<MultiplayerManager>();
    co_await Wait(kConnectDelay);
    MultiplayerManager* manager = mManager;
    if (!manager) co_return;
    matchFoundConnection_ = manager->onMatchFound.Connect([this](const std::string& matchId) {
        // A repeated signal is ignored, so the table is loaded only once.
        if (matchFound) return;
        matchFound = true;
        // From here the fee is taken: the table loads whatever happens to this sheet.
        if (backButton) backButton->node()->SetActive(false);
        // Started on the parent node, not the sheet's own, because this routine must outlast the
        // closing of the sheet.
        found_ = node()->Parent()->StartRoutine(OnMatchFound(matchId));
    });
    refusedConnection_ =
        manager->onMatchRefused.Connect([this](const std::string& message) { OnMatchRefused(message); });
    manager->ConnectServer(APIServices::Instance().GetSocketUrl(), contestID);
}

Task<void> LudoMatchFindingPopoverView::OnMatchFound(std::string matchId) {
    const std::string sceneName = SceneNameFor(contestID);
    if (closing_) {
        // The sheet was closing when the match came: the match is paid for, so the table loads all the same.
        Toast::Show("Match found. Starting the game…");
        co_await Wait(1.0);
        LoadTable(sceneName);
        co_return;
    }
    // Intro is stopped as well as Timer: if it were still running, it would start a new countdown
    // after this point.
    if (intro_.Running()) node()->StopRoutine(intro_);
    if (timer_.Running()) node()->StopRoutine(timer_);
    auto& api = APIServices::Instance();
    std::optional<Match> match;
    // Ends at the first success; the pause comes only before the second and third tries.
    for (int attempt = 0; attempt < kLookupAttempts && !Succeeded(match); ++attempt) {
        if (attempt > 0) co_await Wait(1.0);
        match = co_await api.GetAsync<Match>(APIEndpoints::getMatch + matchId, {}, true);
    }
    if (mManager) mManager->Disconnect();
    if (!Succeeded(match)) {
        Log::Warning("Match finder: the lookup of match " + matchId + " failed");
        AlertSlider::Instance()->Show(kLookupFailed, "OK", "");
    }
    std::vector<std::string> others;
    const std::string self = UserDataContext::Existing() && UserDataContext::Existing()->UserData
                                 ? UserDataContext::Existing()->UserData->_id.value_or("")
                                 : "";
    // After a failed lookup the list stays empty and the animation goes on with the two-player
    // layout.
    if (match && match->data && match->data->players)
        for (const auto& player : *match->data->players)
            if (player != self) others.push_back(player);
    // The player is not in the list, so a match of two leaves one entry and a match of four leaves
    // three.
    const bool twoPlayers = others.size() <= 1;
    for (size_t i = 0; i < others.size(); ++i) {
        // An id that fails this check is not put into a request path. Like a failed profile
        // request, it only leaves that picture without new data and does not hold up the game.
        if (!MultiplayerManager::IsPlainIdentifier(others[i])) continue;
        auto profile = co_await api.GetAsync<User>(APIEndpoints::getUser + others[i], {}, true);
        if (!Succeeded(profile)) continue;
        if (twoPlayers)
            opponentPhoto->UpdateData(ProfileOf(*profile->data));
        else if (i < opponentPhotos.size())
            opponentPhotos[i]->UpdateData(ProfileOf(*profile->data));
    }

    // The found animation.
    if (cycle_.Running()) node()->StopRoutine(cycle_);
    auto& tweens = App::Current()->Tweens();
    for (auto* placeholder : photos) tweens.Fade(placeholder, 0, 0.2f);
    // Longer than the 0.2 second fade, so the placeholders are gone before the opponent appears in
    // the same place.
    co_await Wait(0.5);
    if (twoPlayers) opponentPhoto->node()->Parent()->SetActive(true);
    typing_ = node()->StartRoutine(TypeStatus("Match Found"));
    co_await Wait(0.5);
    if (twoPlayers) {
        tweens.MoveAnchored(photo, {-260, 0}, 0.2f);
        tweens.MoveAnchored(opponentPhoto->node()->Parent(), {260, 0}, 0.2f);
    } else {
        tweens.MoveAnchored(photo, {0, 300}, 0.2f);
        for (auto* other : opponentPhotos) other->node()->SetActive(true);
    }
    vs->SetActive(true);
    // Starts at a hundred times its size and shrinks to normal in 0.2 seconds, like a stamp coming
    // down.
    vs->localScale = {100, 100, 1};
    co_await tweens.Scale(vs, 1.0f, 0.2f);
    co_await Wait(0.5);

    typing_ = node()->StartRoutine(TypeStatus("Starting Game in"));
    // Shows 3, 2 and 1 for a second each. With the pauses before it, the table loads about 4.7
    // seconds after the profiles are in.
    for (int n = 3; n >= 1; --n) {
        timerLabel->text = std::to_string(n);
        co_await Wait(1.0);
    }
    LoadTable(sceneName);
}

void LudoMatchFindingPopoverView::OnMatchNotFound() {
    ResetView();
    AlertSlider::Instance()
        ->Show(kNotFound, "Try Again", "Cancel")
        ->OnPrimaryAction([this] {
            // The reset removed the old manager; the search starts on a new one.
            StartSearch();
        })
        ->OnSecondaryAction([] {
            if (auto* popovers = Popovers()) popovers->GoBackTo(2, false);
        });
}

// A refusal that comes after a match is ignored, so it cannot reset a sheet that is about to load
// the table.
void LudoMatchFindingPopoverView::OnMatchRefused(const std::string& message) {
    if (matchFound) return;
    ResetView();
    AlertSlider::Instance()->Show(message, "OK", "")->OnPrimaryAction([] {
        if (auto* popovers = Popovers()) popovers->GoBackTo(2, false);
    });
}

void LudoMatchFindingPopoverView::OnBackButtonPressed() {
    if (matchFound) return;
    if (auto* popovers = Popovers()) popovers->GoBackTo(2, false);
}

// The list leaves out found_: a found match has to run on to its table.
void LudoMatchFindingPopoverView::StopRoutines() {
    for (auto* handle : {&intro_, &cycle_, &timer_, &search_, &typing_})
        if (handle->Running()) node()->StopRoutine(*handle);
}

// The order matters. The handlers are cut first, so that disconnecting cannot call back into this
// sheet, and mManager is cleared so that the next FindMatch creates a new manager instead of using
// the one about to go.
void LudoMatchFindingPopoverView::DropManager() {
    matchFoundConnection_ = {};
    refusedConnection_ = {};
    MultiplayerManager* manager = mManager;
    mManager = nullptr;
    if (!manager) return;
    manager->Disconnect();
    // Destroyed a moment later, as the connection's own handlers may still be on the stack.
    node()->Parent()->StartRoutine([](std::weak_ptr<void> life, Node* owner, MultiplayerManager* old) -> Task<void> {
        // The lambda takes arguments and captures nothing, because the lambda object is gone after
        // the call while its coroutine still waits; arguments are kept in the coroutine, captures
        // would dangle.
        co_await Wait(0.1);
        // If the sheet's node was destroyed during the wait, owner no longer points to anything
        // and must not be touched.
        if (!life.expired()) owner->RemoveComponent(old);
    }(node()->LifeToken(), node(), manager));
}

// Routines and tweens are stopped before the fields are written; a fade or move still running
// would overwrite the values set here.
void LudoMatchFindingPopoverView::ResetView() {
    StopRoutines();
    App* app = App::Current();
    for (auto* placeholder : photos) {
        if (app) app->Tweens().Kill(placeholder->node());
        placeholder->color.a = 0;
    }
    if (app) app->Tweens().Kill(photo);
    photo->anchoredPosition = {0, 0};
    photo->localScale = {0, 0, 1};
    Node* opponentSlot = opponentPhoto->node()->Parent();
    opponentSlot->anchoredPosition = {260, 0};
    opponentSlot->SetActive(false);
    for (auto* other : opponentPhotos) other->node()->SetActive(false);
    vs->SetActive(false);
    matchFound = false;
    timerLabel->text = "00:00";
    statusLabel->text = "Loading";
    DropManager();
}

// Closing has two stages. The routines stop at once, but the manager keeps listening while the
// sheet slides out. A match in that time sets matchFound, and OnMatchFound sees closing_ and goes
// straight to the table.
void LudoMatchFindingPopoverView::Hide() {
    if (matchFound) {
        // The table is loading; the sheet stays as it is until the scene changes.
        return;
    }
    closing_ = true;
    StopRoutines();
    // The manager stays until the sheet is down: a match_found in that moment is still honoured.
    SlideOut([this] {
        // A reset here would clear matchFound and drop the manager, although the table is already
        // on its way.
        if (!matchFound) ResetView();
        closing_ = false;
    });
}

}  // namespace zt
