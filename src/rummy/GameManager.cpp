#include "rummy/GameManager.h"

#include <algorithm>

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/DeviceHooks.h"
#include "core/ProfilePhotoHelper.h"
#include "core/models/User.h"
#include "net/RummySocketServer.h"
#include "platform/engine/App.h"
#include "platform/engine/Button.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"
#include "platform/log/Log.h"
#include "rummy/DecisionPopup.h"
#include "rummy/FullscreenTextMessage.h"
#include "rummy/PayloadRecords.h"
#include "rummy/PlayerUI.h"
#include "rummy/RoundEndScreen.h"
#include "rummy/ServerAdapter.h"
#include "rummy/SoundManager.h"
#include "rummy/TableLayout.h"
#include "rummy/TableView.h"
#include "rummy/UIManager.h"
#include "rummy/rules/Card.h"
#include "rummy/rules/MeldEvaluator.h"
#include "rummy/rules/SortingBtn.h"
#include "rummy/rules/TableConstants.h"
#include "ui/AlertSlider.h"

namespace Rummy {

namespace {

using zt::RummySocketEvents;
using zt::Vec2;

constexpr int kLocal = RoundState::kLocalSeat;
constexpr int kOpponent = RoundState::kOpponentSeat;

}  // namespace

GameManager* GameManager::Instance() {
    zt::App* app = zt::App::Current();
    return app != nullptr ? app->FindService<GameManager>() : nullptr;
}

GameManager::GameManager()
    : view_(std::make_unique<TableView>(*this)), server_(std::make_unique<ServerAdapter>(*this)) {
    lineIsDown = [this] { return connection_ != nullptr && !connection_->IsConnected(); };
}
GameManager::~GameManager() = default;

void GameManager::Awake() {
    if (zt::App* app = zt::App::Current()) app->RegisterService<GameManager>(this);
    SetUpdateEnabled(true);
    dragHolder_ = std::make_unique<CardHolder>(HolderKind::Area, "CardHolder");
}

void GameManager::OnDestroy() {
    server_->Unsubscribe();
    // The prompt lives above the scenes; its buttons must not reach this table once it is gone.
    if (declarePrompt_ != nullptr) declarePrompt_->Hide();
    declarePrompt_ = nullptr;
    zt::App* app = zt::App::Current();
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

void GameManager::Update(float deltaTime) {
    if (!round_) return;
    SyncLine();
    round_->Update(deltaTime);
    Pump();
    if (!round_) return;
    view_->Update();
    ClosePromptWhenTooLate();
}

// --- starting and closing -------------------------------------------------------------------------------------

void GameManager::StartNewGame(GameType gameType, Bid bid, GameData gameData, const zt::PlayerCardsReponce& cardsData,
                               zt::RummySocketServer* connection) {
    // What came after the first deal, before this start, is kept for the deal.
    const bool keepHeld = awaitingFirstDeal_;
    if (!IsClosed()) CloseThisGame();
    if (!keepHeld) server_->DropHeld();
    ++gameCounter_;
    ++seatsCounter_;
    serverSettledTurns_ = 0;
    pendingDeal_.reset();
    matchEnd_.reset();
    prize_.reset();
    const std::optional<MatchDeal> matchDeal = ToMatchDeal(cardsData);
    match_ = matchDeal ? std::make_unique<MatchState>(*matchDeal) : nullptr;
    roundEndLayout_ = false;
    handLocked_ = false;
    dragged_ = nullptr;
    gameType_ = gameType;
    bid_ = bid;
    gameData_ = std::move(gameData);
    connection_ = connection;
    if (nodes_.roundEndScreen != nullptr) nodes_.roundEndScreen->Hide();

    // Seats first: the table's hands are named after them.
    playerList_.clear();
    const DealMessage deal = ToDeal(cardsData);
    std::string localId;
    if (auto* users = zt::UserDataContext::Existing(); users != nullptr && users->UserData) {
        localId = users->UserData->_id.value_or("");
    }
    std::string opponentId;
    if (MatchData && MatchData->players) {
        for (const std::string& id : *MatchData->players) {
            if (id != localId) {
                opponentId = id;
                break;
            }
        }
    }
    if (opponentId.empty()) {
        // Without a match record the deal names the other seat.
        for (const DealPlayer& player : deal.players) {
            if (player.playerId != localId) {
                opponentId = player.playerId;
                break;
            }
        }
    }

    view_->Bind({});
    round_.reset();
    table_ = std::make_unique<CardTable>(localId, opponentId);
    round_ = std::make_unique<RoundState>(localId, opponentId);
    sortingBtn_ = std::make_unique<SortingBtn>(table_->playerHand);
    view_->Bind(table_->pool.GetCards());

    InitPlayers();
    ShowMatchScores();
    server_->Unsubscribe();
    if (connection_ != nullptr) server_->Subscribe(*connection_);
    StartNewMatch(cardsData);
    awaitingFirstDeal_ = false;
    server_->ReleaseHeld();  // nothing while the deal is being laid out; all of it when no deal could start
}

void GameManager::AwaitFirstDeal(zt::RummySocketServer& connection) {
    awaitingFirstDeal_ = true;
    server_->Subscribe(connection);
}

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
    const std::string id = playerList_[kOpponent].playerId;
    const uint64_t game = seatsCounter_;
    node()->StartRoutine([](GameManager* self, std::string playerId, uint64_t forGame) -> zt::Task<void> {
        std::optional<zt::User> user = co_await zt::APIServices::Instance().GetAsync<zt::User>(
            std::string{zt::APIEndpoints::getUser} + playerId, std::nullopt, true);
        if (forGame != self->seatsCounter_) co_return;
        if (!user || !user->success || !user->data) {
            zt::DeviceHooks::ShowToast(user && user->message ? *user->message : "Could not load the opponent");
            co_return;
        }
        self->SetPlayerRecord(kOpponent, user->data->username.value_or(""), user->data->profilePhotoIndex);
    }(this, id, game));
}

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

void GameManager::StartNewMatch(const zt::PlayerCardsReponce& cardsData) {
    const DealMessage dealMessage = ToDeal(cardsData);
    round_->SetServerSettlesTimeouts(dealMessage.settlesTimeouts);
    round_->StartNewGame();
    Pump();
    if (round_->gamePhase() == GamePhase::GameEnded) return;
    table_->StartRound(gameData_);
    if (nodes_.stock != nullptr) nodes_.stock->SetActive(true);
    view_->ShowAllAtRest();
    DealResult deal = table_->Deal(dealMessage);
    dealing_ = true;
    node()->StopRoutine(dealRoutine_);
    dealRoutine_ = node()->StartRoutine(DealRoutine(std::move(deal)));
}

zt::Task<void> GameManager::DealRoutine(DealResult deal) {
    // Every dealt card waits on the stock until its turn to fly.
    const Vec2 stockTop = TableLayout::kStock;
    for (const CardMove& move : deal.moves) {
        if (CardView* view = ViewOf(move.card)) {
            view->SnapTo(CardPose{stockTop, TableLayout::kPileScale, 0}, Facing::Down);
        }
    }
    co_await zt::Wait(TableLayout::TIME_BETWEEN_DEAL_CARD);
    for (const CardMove& move : deal.moves) {
        CardView* view = ViewOf(move.card);
        if (view == nullptr) continue;
        if (auto* sound = SoundManager::Instance()) sound->PlayPickCardSound();
        view->MoveCard(view_->PoseOf(*move.card), TableLayout::DEAL_ANIM_TIME, FacingOf(*move.card));
        co_await zt::Wait(TableLayout::TIME_BETWEEN_DEAL_CARD);
    }
    co_await zt::Wait(TableLayout::DEAL_ANIM_TIME);
    dealing_ = false;
    table_->OnDealFinished();
    if (nodes_.sortingButtonText != nullptr) nodes_.sortingButtonText->text = std::string{sortingBtn_->GetLabel()};
    round_->OnDealFinished();
    Pump();
    // What the server said about this round while its deal was being laid out is taken now.
    server_->ReleaseHeld();
}

void GameManager::CloseThisGame() {
    OnGameFinishedCB.Emit();
    node()->StopRoutine(dealRoutine_);
    awaitingFirstDeal_ = false;
    server_->DropHeld();
    node()->StopRoutine(automaticRoutine_);
    dealing_ = false;
    if (dragged_ != nullptr) dragged_->ForceStopDrag();
    if (round_) {
        round_->CloseThisGame();
        Pump();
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
    // A finished table stays finished: no message of this game reaches it any more, and the server, seeing the
    // line closed on purpose, counts the player out.
    server_->Unsubscribe();
    if (connection_ != nullptr) connection_->Disconnect();
    connection_ = nullptr;
}

// --- what the round asks for ----------------------------------------------------------------------------------

void GameManager::Send(RummySocketEvents event, std::optional<zt::TextMap> data) {
    if (sendEvent) {
        sendEvent(event, std::move(data));
        return;
    }
    if (connection_ == nullptr) return;
    zt::RummySocketServer* connection = connection_;
    node()->StartRoutine([](zt::RummySocketServer* socket, RummySocketEvents name,
                            std::optional<zt::TextMap> payload) -> zt::Task<void> {
        co_await socket->SendEvent(name, std::move(payload));
    }(connection, event, std::move(data)));
}

void GameManager::Pump() {
    // Handlers may call into the round again; their events join the queue and are applied in order here.
    if (pumping_) return;
    pumping_ = true;
    while (round_) {
        std::vector<RoundEvent> events = round_->TakeEvents();
        if (events.empty()) break;
        for (const RoundEvent& event : events) Apply(event);
    }
    pumping_ = false;
}

void GameManager::Apply(const RoundEvent& event) {
    switch (event.kind) {
        case RoundEventKind::Send:
            SendRoundMessage(event.message);
            break;
        case RoundEventKind::PhaseChanged:
            OnPhaseChanged(event.phase);
            break;
        case RoundEventKind::AutomaticAction:
            OnAutomaticAction(event.action);
            break;
        case RoundEventKind::ShakePiles:
            if (event.shakeStock) TableView::Shake(nodes_.stock);
            if (event.shakeDiscardPile) TableView::Shake(nodes_.discardPile);
            break;
        case RoundEventKind::RoundEnded:
            EndThisGame();
            break;
    }
}

void GameManager::SendRoundMessage(const OutgoingMessage& message) {
    const auto withCode = [&] { return zt::TextMap{{"cardCode", message.cardCode}}; };
    switch (message.event) {
        case RoundMessage::cards_received:
            Send(RummySocketEvents::cards_received);
            break;
        case RoundMessage::request_card:
            Send(RummySocketEvents::request_card);
            break;
        case RoundMessage::card_taken_from_discard:
            Send(RummySocketEvents::card_taken_from_discard, withCode());
            break;
        case RoundMessage::drop_card:
            Send(RummySocketEvents::drop_card, withCode());
            break;
        case RoundMessage::end_turn:
            Send(RummySocketEvents::end_turn);
            break;
        case RoundMessage::game_ended:
            Send(RummySocketEvents::game_ended, withCode());
            break;
    }
}

void GameManager::OnPhaseChanged(GamePhase phase) {
    if (nodes_.passBtn != nullptr) nodes_.passBtn->SetActive(false);
    if (table_ && round_) {
        table_->deck.FadeDeckCards(round_->IsStockGreyed());
        // The card just taken from the discard pile keeps its grey in the hand; the pile's own cards follow.
        table_->discardPile.FadeDiscardCards(round_->IsDiscardPileGreyed());
    }
    view_->UpdateDiscardButton();
    gameStateUpdated.Emit(phase);
}

void GameManager::OnAutomaticAction(AutomaticAction action) {
    if (action == AutomaticAction::None) return;
    if (dragged_ != nullptr) dragged_->ForceStopDrag();
    UnzoomAll();
    handLocked_ = true;
    node()->StopRoutine(automaticRoutine_);
    automaticRoutine_ = node()->StartRoutine(AutomaticRoutine(action));
}

zt::Task<void> GameManager::AutomaticRoutine(AutomaticAction action) {
    const uint64_t game = gameCounter_;
    co_await zt::Wait(TableConstants::AUTOTURN_DELAY);
    const auto gone = [this, game] {
        return game != gameCounter_ || IsClosed() || round_->gamePhase() == GamePhase::RoundEnded;
    };
    // Held while the line is down: once it is back, the replay of what was missed comes first, and when the server
    // settled this turn meanwhile (ServerPlayedLocalTurn) this routine is stopped before it plays.
    co_await zt::WaitUntil([this, gone] { return gone() || !round_->LocalSeatHeld(); });
    if (gone()) co_return;
    switch (action) {
        case AutomaticAction::TakeFromDiscardPile:
            if (!table_->discardPile.IsEmpty()) {
                TakeCard(Pile::DiscardPile);
                break;
            }
            [[fallthrough]];  // nothing to take there: the stock instead
        case AutomaticAction::TakeFromStock:
            // The stock's top card is the server's only once this turn's card_fetched is in.
            co_await zt::WaitUntil(
                [this, gone] { return gone() || (round_->HasFetchedCard() && !round_->LocalSeatHeld()); });
            if (gone()) co_return;
            TakeCard(Pile::Stock);
            break;
        case AutomaticAction::DiscardRandomCard: {
            Card* card = round_->ChooseRandomDiscard(kLocal, table_->playerHand);
            if (card != nullptr) {
                DiscardSelectedCard(*card);
            } else {
                handLocked_ = false;
            }
            break;
        }
        case AutomaticAction::None:
            break;
    }
}

void GameManager::SyncLine() {
    if (round_) round_->SetLineDown(lineIsDown && lineIsDown());
}

// --- the server's word ----------------------------------------------------------------------------------------

void GameManager::StartTurn(const std::string& playerId) {
    if (!round_) return;
    UnzoomAll();
    SyncLine();
    round_->StartTurn(playerId);
    Pump();
}

void GameManager::NextTurn(const std::string& playerId) {
    if (!round_) return;
    UnzoomAll();
    SyncLine();
    round_->NextTurn(playerId);
    Pump();
}

void GameManager::CardFetched(const WireCard& card) {
    if (!round_) return;
    std::vector<CardMove> swaps;
    table_->CardFetched(card, &swaps);
    view_->SnapIntoPlace(swaps);
    round_->CardFetched();
}

void GameManager::TurnPassed() {
    if (round_) round_->TurnPassed();
}

void GameManager::AnimateMoveOf(int seat, const CardMove& move, float time) {
    const uint64_t game = gameCounter_;
    const int turn = round_->turnNumber();
    view_->Animate(move, time, [this, game, seat, turn] {
        // A move that lands after its turn is over (the server settled it) plays nothing on.
        if (game != gameCounter_ || !round_ || turn != round_->turnNumber()) return;
        if (seat == kLocal) handLocked_ = false;
        round_->FinishMove(seat, turn);
        Pump();
    });
}

void GameManager::OpponentTookFromStock(const std::string& cardCode) {
    if (!round_) return;
    auto move = table_->OpponentTookFromDeck(cardCode);
    if (!move) return;
    round_->TakeCard(kOpponent, Pile::Stock, move->card->cardCode());
    if (table_->deck.cachedCard && table_->deck.cachedCard->code == move->card->cardCode()) {
        // The card fetched for the local player is gone with the opponent: its next draw waits for a new one.
        table_->deck.cachedCard.reset();
        round_->ForgetFetchedCard();
    }
    AnimateMoveOf(kOpponent, *move, TableLayout::DEAL_ANIM_TIME);
}

void GameManager::OpponentDiscarded(const std::string& cardCode) {
    if (!round_) return;
    std::vector<CardMove> swaps;
    auto move = table_->DiscardFromHand(table_->opponentHand, cardCode, &swaps);
    view_->SnapIntoPlace(swaps);
    if (!move) return;
    round_->DiscardCard(kOpponent, cardCode);
    AnimateMoveOf(kOpponent, *move, TableLayout::MOVE_ANIM_TIME);
}

void GameManager::OpponentTookFromDiscardPile() {
    if (!round_) return;
    Card* top = table_->discardPile.GetFirstAvailableCard();
    round_->TakeCard(kOpponent, Pile::DiscardPile, top ? std::optional<std::string>{top->cardCode()} : std::nullopt);
    auto move = table_->OpponentTookFromDiscardPile();
    if (!move) {
        zt::Log::Warning("Rummy card_taken_from_discard_confirm with an empty discard pile; ignored");
        return;
    }
    AnimateMoveOf(kOpponent, *move, TableLayout::DEAL_ANIM_TIME);
}

void GameManager::TakeServerTurn(const std::vector<std::string>& hand, const std::vector<std::string>& discard,
                                 const std::string& cardCode) {
    if (!round_ || !table_ || round_->IsOver()) return;
    // Whatever this table was playing in that turn stops first: a card being dragged goes back into the hand, an
    // automatic move waiting for its delay never runs.
    node()->StopRoutine(automaticRoutine_);
    if (dragged_ != nullptr) dragged_->ForceStopDrag();
    UnzoomAll();
    const auto moves = table_->TakeServerTurn(hand, discard);
    if (!moves) return;
    view_->SnapIntoPlace(*moves);
    handLocked_ = false;
    ++serverSettledTurns_;
    zt::Log::Info("Rummy: the server played this seat's turn (" + cardCode + " discarded); the table follows");
    round_->SettleLocalTurnByServer();
    Pump();
}

void GameManager::ShufflePile(const std::string& topCode) {
    if (!table_) return;
    for (const CardMove& move : table_->ShufflePile(topCode)) view_->Animate(move, TableLayout::DEAL_ANIM_TIME);
}

void GameManager::EndedEarly() {
    // The game is over for this table: nothing more is played or sent while the alert shows.
    CloseThisGame();
    LeaveServer();
    onGameEndedEarly.Emit();
    zt::AlertSlider::Instance()
        ->Show("Other Player Disconnected.\nEnding the Game.", "OK", "")
        ->LockBackdrop()
        ->OnPrimaryAction([] {
            if (zt::App* app = zt::App::Current()) app->Scenes().LoadScene(static_cast<int>(zt::Scenes::MainMenu));
        });
}

void GameManager::EndRound(const RoundEnd& end) {
    LeaveServer();
    if (!round_ || !table_) return;
    if (match_ && !match_->IsOver()) {
        // The match's end: the round-end screen's standings turn into it.
        MatchEnd result;
        if (end.winnerId) result.winnerSeat = round_->SeatOf(*end.winnerId);
        result.reason = end.reason;
        result.prize = end.prize;
        result.settlement = end.settlement;
        matchEnd_ = result;
        match_->EndMatch();
        pendingDeal_.reset();
    }
    if (round_->IsOver()) return;
    prize_ = end.prize;
    ShowRoundEnd(end.winnerId, end.reason, end.finishCode, end.hands);
}

void GameManager::ShowRoundEnd(const std::optional<std::string>& winnerId, EndReason reason,
                               const std::string& finishCode, const std::vector<DealPlayer>& hands) {
    // Both tables lay out the same hands: the finish card the server names and, when it reveals them, its hands.
    std::vector<CardMove> swaps;
    const std::vector<CardMove> moves = table_->ShowEnd(finishCode, hands, swaps);
    view_->SnapIntoPlace(swaps);
    view_->SnapIntoPlace(moves);
    std::optional<int> winner;
    if (winnerId) {
        winner = round_->SeatOf(*winnerId);
        if (!winner) zt::Log::Warning("Rummy round end names " + *winnerId + ", neither seat");
    }
    round_->GameEndged(winner, reason);
    Pump();
}

void GameManager::RoundEnded(const RoundResult& result) {
    if (!round_ || !table_) return;
    if (!match_) {
        zt::Log::Warning("Rummy on_round_ended in a game of one round; ignored");
        return;
    }
    if (!match_->EndRound(result)) return;
    prize_.reset();
    if (!round_->IsOver()) ShowRoundEnd(result.winnerId, result.reason, result.finishCode, result.hands);
}

void GameManager::DealNextRound(const zt::PlayerCardsReponce& deal) {
    if (!round_ || !match_) return;  // a game of one round plays its one deal only
    const std::optional<MatchDeal> next = ToMatchDeal(deal);
    if (pendingDeal_ || !next || !match_->IsNextDeal(*next)) return;
    pendingDeal_ = deal;
}

void GameManager::StartPendingRound() {
    if (!pendingDeal_ || !round_ || !table_) return;
    const zt::PlayerCardsReponce deal = std::move(*pendingDeal_);
    pendingDeal_.reset();
    const std::optional<MatchDeal> next = ToMatchDeal(deal);
    if (!next || !match_ || !match_->AcceptDeal(*next)) return;
    // What the last round left running (a landing, an automatic move, the pile locks) plays nothing in this one.
    ++gameCounter_;
    node()->StopRoutine(automaticRoutine_);
    if (dragged_ != nullptr) dragged_->ForceStopDrag();
    dragged_ = nullptr;
    handLocked_ = false;
    roundEndLayout_ = false;
    prize_.reset();
    if (nodes_.roundEndScreen != nullptr) nodes_.roundEndScreen->Hide();
    StartNewMatch(deal);
    ShowMatchScores();
}

void GameManager::ShowMatchScores() {
    if (!match_) return;
    for (const Player& player : playerList_) {
        if (player.playerUI != nullptr) {
            player.playerUI->SetScore(match_->MatchScoreOf(player.playerId),
                                      match_->IsPool() ? match_->poolLimit() : 0);
        }
    }
}

void GameManager::EndThisGame() {
    OnGameFinishedCB.Emit();
    node()->StopRoutine(automaticRoutine_);
    if (dragged_ != nullptr) dragged_->ForceStopDrag();
    UnzoomAll();
    table_->playerHand.LockHand();
    table_->opponentHand.LockHand();
    roundEndLayout_ = true;
    if (nodes_.discardButton != nullptr) nodes_.discardButton->node()->SetActive(false);
    if (nodes_.roundEndScreen != nullptr) nodes_.roundEndScreen->EndRound(*this);
}

// --- local moves ----------------------------------------------------------------------------------------------

void GameManager::TakeCard(Pile from) {
    const bool fromStock = from == Pile::Stock;
    Hand& hand = table_->playerHand;
    CardHolder& pile = fromStock ? static_cast<CardHolder&>(table_->deck) : table_->discardPile;
    Card* top = pile.GetFirstAvailableCard();
    if (fromStock && top != nullptr && table_->deck.cachedCard && top->cardCode() != table_->deck.cachedCard->code) {
        zt::Log::Warning("Rummy stock take: the top card " + top->cardCode() + " is not the fetched " +
                         table_->deck.cachedCard->code);
    }
    round_->TakeCard(kLocal, from, top ? std::optional<std::string>{top->cardCode()} : std::nullopt);
    Pump();
    RunLockCooldown();
    if (top == nullptr) {
        // An empty pile gives nothing; the seat stays in action until a later move of its own lands.
        zt::Log::Warning(std::string{"Rummy take: the "} + (fromStock ? "stock" : "discard pile") + " is empty");
        return;
    }
    auto move = fromStock ? table_->deck.TakeCard(hand) : table_->discardPile.TakeCard(hand);
    if (!move) return;
    if (!fromStock) move->card->DisableColorCard();
    handLocked_ = true;
    AnimateMoveOf(kLocal, *move, TableLayout::DEAL_ANIM_TIME);
}

void GameManager::DiscardSelectedCard(Card& card) {
    if (!IsValidDiscard(card)) return;
    UnzoomAll();
    handLocked_ = true;
    for (Card* held : table_->playerHand.GetCardsFromZone()) held->NormalColorCard();
    const std::string code = card.cardCode();
    CardMove move = table_->discardPile.Receive(card);
    card.NormalColorCard();
    round_->DiscardCard(kLocal, code);
    Pump();
    AnimateMoveOf(kLocal, move, TableLayout::MOVE_ANIM_TIME);
}

void GameManager::DeclareLocal(Card& card) {
    UnzoomAll();
    handLocked_ = true;
    CardMove move = table_->Declare(card);
    round_->DeclareCard(card.cardCode());
    Pump();
    AnimateMoveOf(kLocal, move, TableLayout::MOVE_ANIM_TIME);
}

void GameManager::AskBeforeDeclaring(CardView& view) {
    // The card goes back to the hand while the player decides; the choice is checked again when made.
    ReturnDraggedCard(view);
    Card* card = view.card();
    const uint64_t game = gameCounter_;
    // Only the two buttons close it (the table closes it too when the moment to declare has passed).
    declarePrompt_ = zt::AlertSlider::Instance()
                         ->Show("Your hand is not complete: declaring now loses the game.", "Declare", "Cancel")
                         ->LockBackdrop()
                         ->OnSecondaryAction([this] { declarePrompt_ = nullptr; })
                         ->OnPrimaryAction([this, game, card] {
                             declarePrompt_ = nullptr;
                             if (game != gameCounter_ || !round_ || card == nullptr) return;
                             if (!IsValidTimeToDiscard() || round_->seat(kLocal).inAction || !IsValidDiscard(*card)) {
                                 return;
                             }
                             if (card->GetHolder() != &table_->playerHand || handLocked_ || dragged_ != nullptr) return;
                             DeclareLocal(*card);
                         });
}

const Card* GameManager::DeclarationHint() const {
    if (!table_ || !round_ || !IsValidTimeToDiscard() || table_->playerHand.Count() != 14) return nullptr;
    return MeldEvaluator::DeclarationCard(table_->playerHand.GetCardsFromZone(),
                                          round_->seat(kLocal).cardTakenFromDiscard);
}

void GameManager::ClosePromptWhenTooLate() {
    if (declarePrompt_ == nullptr || IsValidTimeToDiscard()) return;
    // The turn moved on (the time ran out, the game ended): the choice is gone.
    declarePrompt_->Hide();
    declarePrompt_ = nullptr;
}

void GameManager::RunLockCooldown() {
    table_->deck.lockTakeCard = true;
    table_->discardPile.lockTakeCard = true;
    const uint64_t game = gameCounter_;
    zt::App::Current()->Tweens().Delay(node(), TableConstants::LOCK_HAND_TIME).OnComplete([this, game] {
        if (game != gameCounter_ || !table_) return;
        table_->deck.lockTakeCard = false;
        table_->discardPile.lockTakeCard = false;
    });
}

// --- the table's input ----------------------------------------------------------------------------------------

void GameManager::OnPileTapped(HolderKind pile) {
    SyncLine();
    if (!round_ || !table_ || dealing_ || roundEndLayout_) return;
    if (pile == HolderKind::Stock) {
        if (table_->deck.lockTakeCard || !round_->CanTakeFromStock() || round_->seat(kLocal).inAction) return;
        TakeCard(Pile::Stock);
        return;
    }
    if (pile != HolderKind::DiscardPile || table_->discardPile.lockTakeCard) return;
    if (round_->CanTakeFromDiscardPile() && !round_->seat(kLocal).inAction) {
        if (table_->discardPile.IsEmpty()) return;
        TakeCard(Pile::DiscardPile);
        return;
    }
    if (round_->IsValidTimeToDiscard()) {
        if (CardView* selected = selectedCard()) TryDiscardCard(*selected->card());
    }
}

void GameManager::OnDropOnPile(HolderKind pile, CardView& view) {
    SyncLine();
    if (dragged_ != &view || !round_) return;
    Card& card = *view.card();
    if (!IsValidTimeToDiscard() || !IsValidDiscard(card) || round_->seat(kLocal).inAction) return;
    dragged_ = nullptr;
    if (pile == HolderKind::DiscardPile) {
        DiscardSelectedCard(card);
    } else if (pile == HolderKind::FinishPile) {
        if (MeldEvaluator::DeclarationHolds(table_->playerHand.GetCardsFromZone(), card)) {
            DeclareLocal(card);
        } else {
            AskBeforeDeclaring(view);
        }
    } else {
        dragged_ = &view;  // not a drop zone after all
    }
}

void GameManager::OnCardTapped(CardView& view) {
    SyncLine();
    if (!table_ || view.card() == nullptr || view.card()->GetHolder() != &table_->playerHand) return;
    if (handLocked_ || !table_->playerHand.takesPointerInput()) return;
    for (CardView* other : view_->cardViews()) {
        if (other != &view) other->SetZoomed(false);
    }
    Player& me = playerList_[kLocal];
    if (view.isCardZoomed()) {
        view.SetZoomed(false);
        me.zoomedCard = nullptr;
        TryDiscardCard(*view.card());
        return;
    }
    if (IsValidTimeToDiscard() && IsValidDiscard(*view.card()) && !round_->seat(kLocal).inAction)
        TryAddThisCardAsThisPlayerZoomedCard(&view);
}

void GameManager::TryAddThisCardAsThisPlayerZoomedCard(CardView* view) {
    view->SetZoomed(true);
    playerList_[kLocal].zoomedCard = view;
}

void GameManager::UnzoomAll() {
    for (CardView* view : view_->cardViews()) view->SetZoomed(false);
    if (!playerList_.empty()) playerList_[kLocal].zoomedCard = nullptr;
}

CardView* GameManager::selectedCard() const {
    if (playerList_.empty()) return nullptr;
    CardView* view = playerList_[kLocal].zoomedCard;
    return view != nullptr && view->isCardZoomed() ? view : nullptr;
}

bool GameManager::OnCardBeginDrag(CardView& view) {
    SyncLine();
    if (!table_ || dealing_ || roundEndLayout_ || handLocked_ || dragged_ != nullptr) return false;
    Card* card = view.card();
    if (card == nullptr || card->GetHolder() != &table_->playerHand || !table_->playerHand.takesPointerInput()) {
        return false;
    }
    UnzoomAll();
    placeHolderSiblingIndex_ = table_->playerHand.IndexOf(card).value_or(0);
    dragged_ = &view;
    dragHolder_->Receive(*card);  // the hand lets it go and finds its melds without it
    if (auto* sound = SoundManager::Instance()) sound->PlayPickCardSound();
    return true;
}

void GameManager::OnCardDrag(CardView& view) {
    if (dragged_ != &view) return;
    placeHolderSiblingIndex_ = view_->PlaceholderSlotAt(view.node()->anchoredPosition.x);
}

void GameManager::OnCardEndDrag(CardView& view) {
    if (dragged_ != &view) return;  // a pile took it
    ReturnDraggedCard(view);
}

void GameManager::ReturnDraggedCard(CardView& view) {
    dragged_ = nullptr;
    Card& card = *view.card();
    table_->playerHand.Receive(card, placeHolderSiblingIndex_);
    view.MoveCard(view_->PoseOf(card), TableLayout::MOVE_ANIM_TIME, FacingOf(card));
}

void GameManager::OnSortingButton() {
    if (!sortingBtn_ || !table_ || !table_->playerHand.gameIsStarted() || dragged_ != nullptr) return;
    sortingBtn_->OnPress();
    if (nodes_.sortingButtonText != nullptr) nodes_.sortingButtonText->text = std::string{sortingBtn_->GetLabel()};
}

void GameManager::DiscardCard() {
    CardView* selected = selectedCard();
    UnzoomAll();
    if (selected != nullptr) TryDiscardCard(*selected->card());
}

bool GameManager::IsThisGamePlayerAndTimeIsNotOver() const {
    return round_ && round_->IsThisGamePlayerAndTimeIsNotOver();
}

bool GameManager::IsValidTimeToDiscard() const {
    return round_ && round_->IsValidTimeToDiscard();
}

bool GameManager::IsValidDiscard(const Card& card) const {
    return round_ && round_->IsValidDiscard(kLocal, card.cardCode());
}

void GameManager::TryDiscardCard(Card& card) {
    if (!IsValidTimeToDiscard() || round_->seat(kLocal).inAction || !IsValidDiscard(card)) return;
    if (card.GetHolder() != &table_->playerHand) return;
    DiscardSelectedCard(card);
}

bool GameManager::IsBusy() const {
    if (dealing_ || dragged_ != nullptr || handLocked_) return true;
    if (round_ && round_->seat(kLocal).inAction) return true;
    const auto& views = view_->cardViews();
    return std::any_of(views.begin(), views.end(), [](const CardView* view) { return view->IsMoving(); });
}

}  // namespace Rummy
