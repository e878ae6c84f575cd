/*
 * Takes the table from its loading cover to a running game. Run loads the match, hands it to the
 * GameManager, hooks up the socket's signals and connects, while WaitingConnection counts down
 * beside it. The deal stops the countdown and leads through StartMatch into the GameManager. The
 * other ways out are a failed load, a countdown that runs out and a match called off by the
 * server, and each of them offers or takes the way back to the main menu. The flag calledOff_ and
 * the signal connections keep these endings from overlapping.
 */
#include "rummy/GameDirector.h"

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/Preferences.h"
#include "net/RummySocketServer.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"
#include "platform/log/Log.h"
#include "platform/store/PrefsStore.h"
#include "rummy/GameManager.h"
#include "table/CalledOffNotice.h"
#include "table/ConnectionOverlay.h"

namespace Rummy {

namespace {

// The id is taken by value so that the coroutine owns it across the wait.
zt::Task<std::optional<zt::Match>> LoadMatchFromServer(std::string matchId) {
    co_return co_await zt::APIServices::Instance().GetAsync<zt::Match>(
        std::string{zt::APIEndpoints::getMatch} + matchId, std::nullopt, true);
}

// The scene's canvases: the table 0, its screens 10, the loading cover 20.
constexpr int kCalledOffCanvasOrder = 30;

void LoadMainMenu() {
    if (zt::App* app = zt::App::Current()) app->Scenes().LoadScene(static_cast<int>(zt::Scenes::MainMenu));
}

}  // namespace

GameDirector* GameDirector::Instance() {
    zt::App* app = zt::App::Current();
    return app != nullptr ? app->FindService<GameDirector>() : nullptr;
}

void GameDirector::Awake() {
    if (zt::App* app = zt::App::Current()) app->RegisterService<GameDirector>(this);
    // A loader set beforehand is kept; the server request is only the default.
    if (!loadMatch) loadMatch = LoadMatchFromServer;
}

void GameDirector::OnDestroy() {
    zt::App* app = zt::App::Current();
    // Unregisters only itself, so a director that has registered in the meantime stays in place.
    if (app != nullptr && app->FindService<GameDirector>() == this) app->UnregisterService(this);
}

void GameDirector::Start() {
    if (backToMenuButton != nullptr) back_ = backToMenuButton->onClick.Connect([] { LoadMainMenu(); });
    if (autoStart) node()->StartRoutine(Run());
}

zt::Task<void> GameDirector::Run() {
    if (loadingScreen != nullptr) loadingScreen->SetActive(true);
    if (loadingGroup != nullptr) loadingGroup->alpha = 1.0F;
    if (failToStartLabel != nullptr) failToStartLabel->text.clear();

    // The match.
    const std::string matchId = zt::Preferences::Encrypted().GetString(zt::Constants::KMatchId);
    std::optional<zt::Match> match;
    // With an empty id or no loader, match stays empty and takes the same failure path as a failed
    // request.
    if (!matchId.empty() && loadMatch) match = co_await loadMatch(matchId);
    if (!zt::Succeeded(match)) {
        // A table without its match cannot be played; say so instead of leaving the cover up for ever.
        ShowLoadFailure(match && match->message ? *match->message : std::string{});
        co_return;
    }
    if (gameManager != nullptr) {
        gameManager->MatchID = matchId;
        gameManager->MatchData = match->data;
        gameManager->ContestID = match->data->tableId.value_or("");
        // Cleared first, so that when no contest matches, the table data of an earlier game does
        // not linger.
        gameManager->tableData.reset();
        if (auto* contests = zt::DataContext::Existing(); contests != nullptr && contests->contestsData) {
            for (const zt::TableData& table : *contests->contestsData) {
                if (table._id && *table._id == gameManager->ContestID) {
                    gameManager->tableData = table;
                    break;
                }
            }
        }
    }

    // The connection, and the wait for the other player.
    zt::RummySocketServer& socket = zt::RummySocketServer::Instance();
    connection_ = &socket;
    // Slashes at the end are stripped so that the path added below does not follow a doubled one.
    std::string base = zt::APIServices::Instance().GetSocketUrl();
    while (!base.empty() && base.back() == '/') base.pop_back();
    socket.Initialize(base + "/rummyserver");
    WatchLine(socket, matchId);
    // The handlers are connected before the connect is awaited, so a deal that arrives during it
    // is not missed.
    dealConnection_ = socket.OnDealCard.Connect([this](const zt::PlayerCardsReponce& data) { onMatchStart(data); });
    calledOffConnection_ = socket.OnMatchCalledOff.Connect([this](const zt::TextMap& data) { OnMatchCalledOff(data); });
    // Runs alongside the connect below, so if that fails or hangs, the countdown still ends in the
    // main menu.
    waitingConnectionRoutine = node()->StartRoutine(WaitingConnection());
    const bool connected = co_await socket.ConnectServer(matchId);
    if (!connected) zt::Log::Warning("Rummy table: the game server did not take the connection");
}

// "Reconnecting…" over the table while the line is down, and a lost connection with the result and the way back.
void GameDirector::WatchLine(zt::RummySocketServer& socket, const std::string& matchId) {
    auto* line =
        zt::ConnectionOverlay::Create(*node()->Root(), matchId, zt::SocketConnection::LoggedInPlayerId().value_or(""));
    lineWatch_ += socket.socket.onLineDown.Connect([line] { line->LineDown(); });
    // Before the deal a new session loses nothing; after it the game's events of the gap would be missing.
    lineWatch_ += socket.socket.onLineUp.Connect(
        [this, line](bool recovered) { line->LineUp(recovered || dealConnection_.Connected()); });
    lineWatch_ += socket.socket.onLineLost.Connect([line](const std::string& why) { line->LineLost(why); });
    lineWatch_ += line->onLost.Connect([&socket] { socket.Disconnect(); });
    lineWatch_ += line->onMainMenu.Connect([] { LoadMainMenu(); });
}

// An empty reason leaves just the general sentence on the cover. The cover stays up, and the
// button becomes the way out.
void GameDirector::ShowLoadFailure(const std::string& why) {
    loadFailed_ = true;
    zt::Log::Warning("Rummy table: the match could not be loaded" + (why.empty() ? std::string{} : ": " + why));
    if (loadingLabel != nullptr) {
        loadingLabel->text = "This game could not be loaded." + (why.empty() ? std::string{} : "\n" + why);
    }
    if (backToMenuButton != nullptr) backToMenuButton->node()->SetActive(true);
}

// Getting past the loop means that no deal came, since onMatchStart and OnMatchCalledOff both stop
// this routine. The ready event goes out when the counter reaches kReadyAt: a count from 60 with
// kReadyAt at 55 would send it after five seconds.
zt::Task<void> GameDirector::WaitingConnection() {
    int counter = kWaitSeconds;
    while (true) {
        if (counter == kReadyAt) Send(zt::RummySocketEvents::player_ready);
        if (counter <= 0) break;
        if (loadingLabel != nullptr)
            loadingLabel->text = "Connecting Players\nPlease Wait : " + std::to_string(counter);
        --counter;
        co_await zt::Wait(1.0);
    }
    // From here a late deal must not start a match that is being cancelled.
    dealConnection_.Disconnect();
    Send(zt::RummySocketEvents::match_cancelled);
    // Send works in a routine of its own, so this pause gives the cancel time to leave before the
    // scene changes.
    co_await zt::Wait(0.3);
    for (int left = 3; left >= 1; --left) {
        if (failToStartLabel != nullptr) failToStartLabel->text = std::to_string(left);
        co_await zt::Wait(1.0);
    }
    LoadMainMenu();
}

void GameDirector::OnMatchCalledOff(const zt::TextMap& data) {
    if (calledOff_) return;
    // Set before anything else, because a StartMatch already under way is not stopped here; it
    // reads this flag after its wait and gives up.
    calledOff_ = true;
    const int players = zt::SocketPayload::Integer(data, "players").value_or(2);
    zt::Log::Info("Rummy table: the server called the match off (" +
                  zt::SocketPayload::Text(data, "reason").value_or("no reason") + ")");
    // Nothing of this match is played or heard any more: no deal, no wait running out, no game events.
    dealConnection_.Disconnect();
    calledOffConnection_.Disconnect();
    node()->StopRoutine(waitingConnectionRoutine);
    lineWatch_.Clear();  // leaving the server now is no lost line
    if (gameManager != nullptr) {
        gameManager->CloseThisGame();
        gameManager->LeaveServer();
    }
    if (connection_ != nullptr) connection_->Disconnect();
    if (loadingLabel != nullptr) loadingLabel->text.clear();
    // Above the loading cover and the table's own screens.
    zt::Node* layer = node()->Root()->CreateChild("CalledOffLayer");
    layer->Stretch();
    layer->AddComponent<zt::Canvas>(kCalledOffCanvasOrder);
    zt::ShowCalledOffNotice(*layer, players, [] { LoadMainMenu(); });
}

void GameDirector::onMatchStart(const zt::PlayerCardsReponce& data) {
    if (calledOff_) return;
    // One deal starts the match; later ones do not come through here. It also tells the line-up
    // handler in WatchLine that the deal is past, so an unrecovered session then counts as a loss.
    dealConnection_.Disconnect();
    // A line that recovers at the deal brings the first turns with it: they wait for the deal at the table.
    if (gameManager != nullptr && connection_ != nullptr) gameManager->AwaitFirstDeal(*connection_);
    node()->StopRoutine(waitingConnectionRoutine);
    node()->StartRoutine(StartMatch(data));
}

// The deal is copied into the coroutine, as the signal's argument need not outlive the handler.
// The first wait lets that handler return before the start goes on.
zt::Task<void> GameDirector::StartMatch(zt::PlayerCardsReponce data) {
    co_await zt::NextFrame();
    if (loadingLabel != nullptr) loadingLabel->text = "All Player Connected";
    co_await zt::Wait(1.0);
    if (calledOff_) co_return;
    if (loadingGroup != nullptr) {
        // A local copy lets the fade's callback work without touching the director. The game below
        // starts at once, while the cover is still fading.
        zt::Node* cover = loadingScreen;
        zt::App::Current()->Tweens().Fade(loadingGroup, 0.0F, 0.2F).OnComplete([cover] {
            if (cover != nullptr) cover->SetActive(false);
        });
    }
    if (gameManager != nullptr) gameManager->StartNewGame(GameType::Quick, Bid{}, GameData{}, data, connection_);
}

// Does not wait for the result. A sendEvent hook, when set, replaces the socket altogether; with
// neither hook nor connection the event is dropped.
void GameDirector::Send(zt::RummySocketEvents event) {
    if (sendEvent) {
        sendEvent(event);
        return;
    }
    if (connection_ == nullptr) return;
    zt::RummySocketServer* socket = connection_;
    node()->StartRoutine([](zt::RummySocketServer* target, zt::RummySocketEvents name) -> zt::Task<void> {
        co_await target->SendEvent(name, std::nullopt);
    }(socket, event));
}

}  // namespace Rummy
