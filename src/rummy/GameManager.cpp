/*
 * Runs the table from seating to closing. A new game closes a running one, seats the two players,
 * subscribes to the server and lays out the deal; messages that arrive before the cards are down
 * wait in the adapter until the deal routine releases them. Update then drives the round each
 * frame. A round end either closes the match or leaves room for a held deal, which starts the next
 * round on the same seats and table. Work left over from an earlier game or round is told apart by
 * two counters.
 */
#include "rummy/GameManager.h"

#include <algorithm>

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/DeviceHooks.h"
#include "core/ProfilePhotoHelper.h"
#include "core/models/User.h"
#include "platform/engine/App.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/log/Log.h"
#include "rummy/DecisionPopup.h"
#include "rummy/FullscreenTextMessage.h"
#include "rummy/HandInput.h"
#include "rummy/PayloadRecords.h"
#include "rummy/PlayerUI.h"
#include "rummy/RoundEndScreen.h"
#include "rummy/ServerAdapter.h"
#include "rummy/TableView.h"
#include "rummy/TurnController.h"
#include "rummy/UIManager.h"
#include "rummy/rules/SortingBtn.h"
#include "ui/AlertSlider.h"

namespace Rummy {

namespace {

// These index playerList_ as well as the round's seats, so InitPlayers must keep the order local,
// then opponent.
constexpr int kLocal = RoundState::kLocalSeat;
constexpr int kOpponent = RoundState::kOpponentSeat;

}  // namespace

// Null when there is no current app, so callers must check the result.
GameManager* GameManager::Instance() {
    zt::App* app = zt::App::Current();
    return app != nullptr ? app->FindService<GameManager>() : nullptr;
}

GameManager::GameManager()
    : view_(std::make_unique<TableView>(*this)),
      server_(std::make_unique<ServerAdapter>(*this)),
      turns_(std::make_unique<TurnController>(*this)),
      input_(std::make_unique<HandInput>(*this)) {}
// Defined here because the header only forward-declares the helpers, and unique_ptr needs their
// complete types to delete them.
GameManager::~GameManager() = default;

void GameManager::Awake() {
    if (zt::App* app = zt::App::Current()) app->RegisterService<GameManager>(this);
    SetUpdateEnabled(true);
}

void GameManager::OnDestroy() {
    server_->Unsubscribe();
    input_->CloseQuestion();
    zt::App* app = zt::App::Current();
    // Another table may have registered itself in the meantime; only this one's own registration
    // is removed.
    if (app != nullptr && app->FindService<GameManager>() == this) app->UnregisterService(this);
    // The views point at the pool's cards: forget them before the pool goes.
    view_->Bind({});
    round_.reset();
    table_.reset();
}

void GameManager::SetNodes(const Nodes& nodes) {
    nodes_ = nodes;
    if (nodes_.passBtn != nullptr) nodes_.passBtn->SetActive(false);
    if (nodes_.stock != nullptr) nodes_.stock->SetActive(false);  // hidden until the first deal
    view_->CreateCards(nodes_.cardsLayer);
}

CardView* GameManager::ViewOf(const Card* card) const {
    return view_->ViewOf(card);
}

const std::vector<CardView*>& GameManager::cardViews() const {
    return view_->cardViews();
}

// Does nothing until a game has been seated. round_ is tested again after Pump, because what Pump
// sets off may take the round away.
void GameManager::Update(float deltaTime) {
    if (!round_) return;
    turns_->SyncLine();
    round_->Update(deltaTime);
    turns_->Pump();
    if (!round_) return;
    view_->Update();
    input_->CloseQuestionWhenTooLate();
}

// --- starting and closing -------------------------------------------------------------------------------------

void GameManager::StartNewGame(GameType gameType, Bid bid, GameData gameData, const zt::PlayerCardsReponce& cardsData,
                               zt::RummySocketServer* connection) {
    // What came after the first deal, before this start, is kept for the deal.
    const bool keepHeld = awaitingFirstDeal_;
    if (!IsClosed()) CloseThisGame();
    if (!keepHeld) server_->DropHeld();
    // gameCounter_ goes up for each game and each later round, seatsCounter_ only for a new game.
    // Over a first game of three rounds gameCounter_ runs 1, 2, 3 while seatsCounter_ stays 1, so
    // an opponent record that arrives in round 2 is still accepted.
    ++gameCounter_;
    ++seatsCounter_;
    turns_->NewGame();
    input_->Reset();
    pendingDeal_.reset();
    matchEnd_.reset();
    prize_.reset();
    // A deal that describes no match leaves match_ null, and that null is how the other methods
    // recognise a game of one round.
    const std::optional<MatchDeal> matchDeal = ToMatchDeal(cardsData);
    match_ = matchDeal ? std::make_unique<MatchState>(*matchDeal) : nullptr;
    gameType_ = gameType;
    bid_ = bid;
    gameData_ = std::move(gameData);
    server_->UseConnection(connection);
    if (nodes_.roundEndScreen != nullptr) nodes_.roundEndScreen->Hide();

    // Seats first: the table's hands are named after them.
    SeatPlayers(ToDeal(cardsData));
    InitPlayers();
    ShowMatchScores();
    // AwaitFirstDeal may already have subscribed this table, so the old subscription goes before a
    // new one is made.
    server_->Unsubscribe();
    if (connection != nullptr) server_->Subscribe(*connection);
    StartNewMatch(cardsData);
    // Cleared only after StartNewMatch has had its chance to set dealing_, so WaitsForDeal stays
    // true without a gap from the first deal's arrival until the cards are down.
    awaitingFirstDeal_ = false;
    server_->ReleaseHeld();  // nothing while the deal is being laid out; all of it when no deal could start
}

// Replaces the round, table and sorting button with new ones for this pair of players. The
// opponent is the first id in the match record that differs from the local one: with players "a"
// and "b" and the local user "b", it is "a". The deal is consulted only when the record yields no
// id.
void GameManager::SeatPlayers(const DealMessage& deal) {
    playerList_.clear();
    std::string localId;
    if (auto* users = zt::UserDataContext::Existing(); users != nullptr && users->UserData) {
        localId = users->UserData->_id.value_or("");
    }
    std::string opponentId;
    if (MatchData && MatchData->players) {
        const auto other = std::find_if(MatchData->players->begin(), MatchData->players->end(),
                                        [&](const std::string& id) { return id != localId; });
        if (other != MatchData->players->end()) opponentId = *other;
    }
    if (opponentId.empty()) {
        // Without a match record the deal names the other seat.
        const auto other = std::find_if(deal.players.begin(), deal.players.end(),
                                        [&](const DealPlayer& player) { return player.playerId != localId; });
        if (other != deal.players.end()) opponentId = other->playerId;
    }

    // The views point at cards in the old table's pool, so they are unbound before that pool is
    // replaced and bound to the new one at the end.
    view_->Bind({});
    round_.reset();
    table_ = std::make_unique<CardTable>(localId, opponentId);
    round_ = std::make_unique<RoundState>(localId, opponentId);
    // Made for this table's hand, so it has to be renewed whenever table_ is.
    sortingBtn_ = std::make_unique<SortingBtn>(table_->playerHand);
    view_->Bind(table_->pool.GetCards());
}

// The flag is set before subscribing, so that even the first message finds WaitsForDeal true.
void GameManager::AwaitFirstDeal(zt::RummySocketServer& connection) {
    awaitingFirstDeal_ = true;
    server_->Subscribe(connection);
}

// Needs SeatPlayers to have run: the ids come from round_, and myHand points into table_, so these
// entries are only good as long as that table.
void GameManager::InitPlayers() {
    Player local;
    local.playerId = round_->seat(kLocal).playerId;
    local.myHand = &table_->playerHand;
    local.playerUI = nodes_.playerUI;
    Player opponent;
    opponent.playerId = round_->seat(kOpponent).playerId;
    opponent.myHand = &table_->opponentHand;
    opponent.playerUI = nodes_.enemyUI;
    playerList_ = {local, opponent};
    for (Player& player : playerList_) {
        if (player.playerUI != nullptr) player.playerUI->InitPlayerUI("");
    }
    if (auto* users = zt::UserDataContext::Existing(); users != nullptr && users->UserData) {
        SetPlayerRecord(kLocal, users->UserData->username.value_or(""), users->UserData->profilePhotoIndex);
    }
    if (loadUserRecord) {
        loadUserRecord(kOpponent);
        return;
    }
    LoadOpponentRecord();
}

void GameManager::LoadOpponentRecord() {
    const std::string id = playerList_[kOpponent].playerId;
    const uint64_t game = seatsCounter_;
    // The lambda takes its values as parameters, not captures: parameters are copied into the
    // coroutine's frame, while captures would die with the temporary lambda at the first
    // suspension.
    node()->StartRoutine([](GameManager* self, std::string playerId, uint64_t forGame) -> zt::Task<void> {
        std::optional<zt::User> user = co_await zt::APIServices::Instance().GetAsync<zt::User>(
            std::string{zt::APIEndpoints::getUser} + playerId, std::nullopt, true);
        // A new game may have been seated during the request; its opponent must not get this
        // record.
        if (forGame != self->seatsCounter_) co_return;
        // On failure the seat stays as InitPlayers left it and the game goes on.
        if (!zt::Succeeded(user)) {
            zt::DeviceHooks::ShowToast(user && user->message ? *user->message : "Could not load the opponent");
            co_return;
        }
        self->SetPlayerRecord(kOpponent, user->data->username.value_or(""), user->data->profilePhotoIndex);
    }(this, id, game));
}

// A seat outside the list is ignored. The record is stored even when the seat has no UI, and the
// avatar is left alone when no profile pictures are loaded.
void GameManager::SetPlayerRecord(int seat, const std::string& username, int avatarIndex) {
    if (seat < 0 || seat >= static_cast<int>(playerList_.size())) return;
    Player& player = playerList_[static_cast<std::size_t>(seat)];
    player.username = username;
    // A user who never chose a name is shown as the seat.
    player.name = !username.empty() ? username : (seat == kLocal ? "You" : "Opponent");
    player.avatarID = avatarIndex;
    if (player.playerUI == nullptr) return;
    player.playerUI->nameLabel->text = player.name;
    if (auto* photos = zt::ProfilePhotoHelper::Existing(); photos != nullptr && !photos->sprites.empty()) {
        player.playerUI->SetAvatar(photos->GetProfileSprite(avatarIndex), photos->GetBackdropColor(avatarIndex));
    }
}

// Shared by a game's first deal and each later round, so it expects seats, table and round to
// exist already.
void GameManager::StartNewMatch(const zt::PlayerCardsReponce& cardsData) {
    const DealMessage dealMessage = ToDeal(cardsData);
    round_->SetServerSettlesTimeouts(dealMessage.settlesTimeouts);
    round_->StartNewGame();
    turns_->Pump();
    // The round can be over as soon as its events are pumped. Then no cards are dealt and dealing_
    // stays false.
    if (round_->gamePhase() == GamePhase::GameEnded) return;
    table_->StartRound(gameData_);
    if (nodes_.stock != nullptr) nodes_.stock->SetActive(true);
    view_->ShowAllAtRest();
    DealResult deal = table_->Deal(dealMessage);
    // From here IsBusy and WaitsForDeal are true, until DealRoutine finishes or the game is
    // closed.
    dealing_ = true;
    // An earlier deal still being animated must not finish on top of this one.
    node()->StopRoutine(dealRoutine_);
    dealRoutine_ = node()->StartRoutine(DealRoutine(std::move(deal)));
}

zt::Task<void> GameManager::DealRoutine(DealResult deal) {
    co_await view_->PlayDeal(deal.moves);
    // Must be cleared before ReleaseHeld below, since WaitsForDeal reads it. The table and the
    // round are told next, so held messages meet a round that is already in play.
    dealing_ = false;
    table_->OnDealFinished();
    ShowSortingLabel();
    round_->OnDealFinished();
    turns_->Pump();
    // What the server said about this round while its deal was being laid out is taken now.
    server_->ReleaseHeld();
}

void GameManager::ShowSortingLabel() {
    if (nodes_.sortingButtonText != nullptr && sortingBtn_) {
        nodes_.sortingButtonText->text = std::string{sortingBtn_->GetLabel()};
    }
}

// Stops what is running but keeps the round and table objects, so they can still be queried
// afterwards. It also works when no game was ever seated, as both are checked.
void GameManager::CloseThisGame() {
    // Emitted first, while the round and table are still as the game left them.
    OnGameFinishedCB.Emit();
    // A deal routine left running would later report its deal finished to a closed round.
    node()->StopRoutine(dealRoutine_);
    awaitingFirstDeal_ = false;
    server_->DropHeld();
    turns_->StopAutomaticMove();
    dealing_ = false;
    input_->CancelDrag();
    if (round_) {
        round_->CloseThisGame();
        turns_->Pump();
    }
    if (table_) {
        table_->playerHand.LockHand();
        table_->opponentHand.LockHand();
    }
    if (nodes_.stock != nullptr) nodes_.stock->SetActive(false);
    view_->HideStock();
    if (nodes_.fullscreenMessage != nullptr) nodes_.fullscreenMessage->CloseWindow();
}

void GameManager::OnLeaveGame() {
    if (nodes_.decisionPopup == nullptr) return;
    nodes_.decisionPopup->Show(
        "Leave the current game? This will count as a loss.",
        [this] {
            CloseThisGame();
            LeaveServer();
            if (UIManager* ui = UIManager::Instance()) ui->ShowStartScreen();
        },
        nullptr);
}

void GameManager::LeaveServer() {
    // A finished table stays finished: no message of this game reaches it any more.
    server_->Leave();
}

// --- the server's word about the game -------------------------------------------------------------------------

void GameManager::EndedEarly() {
    // The game is over for this table: nothing more is played or sent while the alert shows.
    CloseThisGame();
    // Follows the close, so the server is left only once the table has stopped playing.
    LeaveServer();
    onGameEndedEarly.Emit();
    zt::AlertSlider::Instance()
        ->Show("Other Player Disconnected.\nEnding the Game.", "OK", "")
        ->LockBackdrop()
        ->OnPrimaryAction([] {
            if (zt::App* app = zt::App::Current()) app->Scenes().LoadScene(static_cast<int>(zt::Scenes::MainMenu));
        });
}

// Leaves the server even when no round exists. In a match it first records the match's end, then
// shows the round's end only if that round is not already over.
void GameManager::EndRound(const RoundEnd& end) {
    LeaveServer();
    if (!round_ || !table_) return;
    if (match_ && !match_->IsOver()) {
        // The match's end: the round-end screen's standings turn into it.
        MatchEnd result;
        // Without a named winner the seat stays empty.
        if (end.winnerId) result.winnerSeat = round_->SeatOf(*end.winnerId);
        result.reason = end.reason;
        result.prize = end.prize;
        result.settlement = end.settlement;
        matchEnd_ = result;
        match_->EndMatch();
        // A next round already held must not start once the match is over.
        pendingDeal_.reset();
    }
    // When on_round_ended has already finished this round, its end is not shown twice; the match's
    // prize is then found in matchEnd_, not in prize_.
    if (round_->IsOver()) return;
    prize_ = end.prize;
    turns_->ShowRoundEnd(end.winnerId, end.reason, end.finishCode, end.hands);
}

void GameManager::RoundEnded(const RoundResult& result) {
    if (!round_ || !table_) return;
    if (!match_) {
        zt::Log::Warning("Rummy on_round_ended in a game of one round; ignored");
        return;
    }
    // A result the match does not accept changes nothing on the table.
    if (!match_->EndRound(result)) return;
    prize_.reset();
    if (!round_->IsOver()) turns_->ShowRoundEnd(result.winnerId, result.reason, result.finishCode, result.hands);
}

// Keeps at most one deal: a second one is ignored while the first waits. IsNextDeal only tests it
// here; AcceptDeal takes it in StartPendingRound.
void GameManager::DealNextRound(const zt::PlayerCardsReponce& deal) {
    if (!round_ || !match_) return;  // a game of one round plays its one deal only
    const std::optional<MatchDeal> next = ToMatchDeal(deal);
    if (pendingDeal_ || !next || !match_->IsNextDeal(*next)) return;
    pendingDeal_ = deal;
}

void GameManager::StartPendingRound() {
    if (!pendingDeal_ || !round_ || !table_) return;
    const zt::PlayerCardsReponce deal = std::move(*pendingDeal_);
    // Emptied before the checks, so a deal is used once at most, even if it is then refused.
    pendingDeal_.reset();
    const std::optional<MatchDeal> next = ToMatchDeal(deal);
    if (!next || !match_ || !match_->AcceptDeal(*next)) return;
    // What the last round left running (a landing, an automatic move, the pile locks) plays nothing in this one.
    ++gameCounter_;
    turns_->NewRound();
    input_->Reset();
    prize_.reset();
    if (nodes_.roundEndScreen != nullptr) nodes_.roundEndScreen->Hide();
    // SeatPlayers is not called again, so players, hands and views carry over from the last round.
    StartNewMatch(deal);
    ShowMatchScores();
}

void GameManager::ShowMatchScores() {
    if (!match_) return;
    for (const Player& player : playerList_) {
        if (player.playerUI != nullptr) {
            // The second value is the pool limit, or 0 outside a pool: a score of 40 with a limit
            // of 101 is passed as 40 and 101, otherwise as 40 and 0.
            player.playerUI->SetScore(match_->MatchScoreOf(player.playerId),
                                      match_->IsPool() ? match_->poolLimit() : 0);
        }
    }
}

// The flags are tried before the scan over the card views. Only the local seat's inAction counts;
// an opponent's move shows up through its moving cards.
bool GameManager::IsBusy() const {
    if (dealing_ || input_->draggedCard() != nullptr || turns_->HandLocked()) return true;
    if (round_ && round_->seat(kLocal).inAction) return true;
    const auto& views = view_->cardViews();
    return std::any_of(views.begin(), views.end(), [](const CardView* view) { return view->IsMoving(); });
}

}  // namespace Rummy
