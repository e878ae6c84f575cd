/*
 * Runs the rounds of a table by standing between three sides: the socket, whose signals Subscribe
 * turns into method calls; the rules state in table_ and round_, whose callbacks come back as
 * messages to send, phase changes and automatic moves; and the card views, which are bound to the
 * pool's cards. StartNewGame rebuilds the state in a fixed order: seats, table and round, views,
 * callbacks, subscriptions, then the deal. The state changes at once and the views catch up in
 * routines. Since a routine can wake after its game is over, routines are stopped through their
 * handles or compare gameCounter_ with the value they started with.
 */
#include "rummy/GameManager.h"
#include "rummy/PayloadRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
#include "rummy/PlayerUI.h"
#include "rummy/RoundEndScreen.h"
#include "rummy/SoundManager.h"
#include "rummy/TableLayout.h"
#include "rummy/UIManager.h"
#include "rummy/rules/Card.h"
#include "rummy/rules/SortingBtn.h"
#include "rummy/rules/TableConstants.h"
#include "ui/AlertSlider.h"

namespace Rummy {

namespace {

using zt::RummySocketEvents;
using zt::Vec2;

// These seat numbers are also indices into playerList_, so InitPlayers has to put the local player
// first.
constexpr int kLocal = RoundState::kLocalSeat;
constexpr int kOpponent = RoundState::kOpponentSeat;

}  // namespace

GameManager* GameManager::Instance() {
    zt::App* app = zt::App::Current();
    return app != nullptr ? app->FindService<GameManager>() : nullptr;
}

GameManager::GameManager() {
    // Reads connection_ at each call, so it follows the connection of the current game. With no
    // connection the line does not count as down, so a table played without a socket is not held
    // by LocalSeatHeld.
    lineIsDown = [this] { return connection_ != nullptr && !connection_->IsConnected(); };
}
GameManager::~GameManager() = default;

void GameManager::Awake() {
    if (zt::App* app = zt::App::Current()) app->RegisterService<GameManager>(this);
    SetUpdateEnabled(true);
    dragHolder_ = std::make_unique<CardHolder>(HolderKind::Area, "CardHolder");
}

void GameManager::OnDestroy() {
    // Cut first, so that no server message can reach the state being taken apart below.
    subscriptions_.Clear();
    // The prompt lives above the scenes; its buttons must not reach this table once it is gone.
    if (declarePrompt_ != nullptr) declarePrompt_->Hide();
    declarePrompt_ = nullptr;
    zt::App* app = zt::App::Current();
    if (app != nullptr && app->FindService<GameManager>() == this) app->UnregisterService(this);
    // The views point at the pool's cards: forget them before the pool goes.
    for (CardView* view : views_) view->Bind(nullptr, nullptr);
    round_.reset();
    table_.reset();
}

void GameManager::SetNodes(const Nodes& nodes) {
    nodes_ = nodes;
    if (nodes_.passBtn != nullptr) nodes_.passBtn->SetActive(false);
    if (nodes_.stock != nullptr) nodes_.stock->SetActive(false);  // hidden until the first deal
    // The views are made once, one for each card of the pool, and rebound for every game; the
    // empty check keeps a second SetNodes from adding another set.
    if (nodes_.cardsLayer != nullptr && views_.empty()) {
        for (std::size_t i = 0; i < CardPool::kCardCount; ++i) {
            CardView* view = CardView::Create(nodes_.cardsLayer);
            view->node()->SetActive(false);
            views_.push_back(view);
        }
    }
}

// --- starting and closing -------------------------------------------------------------------------------------

void GameManager::StartNewGame(GameType gameType, Bid bid, GameData gameData, const zt::PlayerCardsReponce& cardsData,
                               zt::RummySocketServer* connection) {
    // Has to come before anything is overwritten, because closing works on the old round, table
    // and views.
    if (!IsClosed()) CloseThisGame();
    // Makes pending work of earlier games stale. A user request started in game 1 that is answered
    // in game 2 finds 1 != 2 and drops its result.
    ++gameCounter_;
    serverSettledTurns_ = 0;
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
    // The opponent is the first listed id that differs from the local one: with players A and B
    // and the local player B, A is taken.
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

    // Order matters here: the views let go of the old cards before the new table replaces the old
    // one and frees its pool.
    for (CardView* view : views_) view->Bind(nullptr, nullptr);
    round_.reset();
    table_ = std::make_unique<CardTable>(localId, opponentId);
    round_ = std::make_unique<RoundState>(localId, opponentId);
    // Built on this table's hand, so it has to be renewed together with the table.
    sortingBtn_ = std::make_unique<SortingBtn>(table_->playerHand);
    // The old keys point at cards of the freed pool, so the map is emptied before the new cards
    // are entered.
    viewOf_.clear();
    const auto& cards = table_->pool.GetCards();
    for (std::size_t i = 0; i < views_.size() && i < cards.size(); ++i) {
        views_[i]->Bind(cards[i], this);
        viewOf_[cards[i]] = views_[i];
    }

    // All callbacks are set before StartNewMatch starts the round, so nothing it reports on the
    // way is lost. Capturing this is sound because the manager owns the round.
    round_->onSend = [this](const OutgoingMessage& message) { OnRoundMessage(message); };
    round_->gameStateUpdated = [this](GamePhase phase) { OnPhaseChanged(phase); };
    round_->onAutomaticAction = [this](int seat, AutomaticAction action) { OnAutomaticAction(seat, action); };
    round_->onShakeValidDeck = [this](bool stock, bool discardPile) {
        if (stock) Shake(nodes_.stock);
        if (discardPile) Shake(nodes_.discardPile);
    };
    round_->onRoundEnded = [this] { EndThisGame(); };
    round_->localSeatHeld = [this] { return LocalSeatHeld(); };

    InitPlayers();
    // Without clearing first, a second game on the same connection would handle each message
    // twice.
    subscriptions_.Clear();
    if (connection_ != nullptr) Subscribe(*connection_);
    StartNewMatch(cardsData);
}

// Needs table_ and round_ in place: the ids come from the round, and each Player points into the
// table's hands. Those pointers end with the table, so the list is rebuilt for every game.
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
    // The hook replaces the request completely; it is expected to report back through
    // SetPlayerRecord.
    if (loadUserRecord) {
        loadUserRecord(kOpponent);
        return;
    }
    const std::string id = playerList_[kOpponent].playerId;
    const uint64_t game = gameCounter_;
    node()->StartRoutine([](GameManager* self, std::string playerId, uint64_t forGame) -> zt::Task<void> {
        std::optional<zt::User> user = co_await zt::APIServices::Instance().GetAsync<zt::User>(
            std::string{zt::APIEndpoints::getUser} + playerId, std::nullopt, true);
        // Tested before the error branch as well, so a late failure from an earlier game shows no
        // toast and a late success does not rename the new opponent.
        if (forGame != self->gameCounter_) co_return;
        if (!user || !user->success || !user->data) {
            zt::DeviceHooks::ShowToast(user && user->message ? *user->message : "Could not load the opponent");
            co_return;
        }
        self->SetPlayerRecord(kOpponent, user->data->username.value_or(""), user->data->profilePhotoIndex);
    }(this, id, game));
}

void GameManager::SetPlayerRecord(int seat, const std::string& username, int avatarIndex) {
    // Also covers a loader that answers while no one is seated: the list is then empty and every
    // index is out of range.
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

// Every connection goes into subscriptions_, so a single Clear cuts the table off from the server.
// A handler kept outside the bag would go on running against a closed or replaced round.
void GameManager::Subscribe(zt::RummySocketServer& connection) {
    subscriptions_ += connection.OnStartTurn.Connect([this](const std::string& id) { StartTurn(id); });
    subscriptions_ += connection.OnNextTurn.Connect([this](const std::string& id) { NextTurn(id); });
    subscriptions_ += connection.OnCardFetched.Connect([this](const zt::FetchedCardData& d) { CardFetched(d); });
    subscriptions_ +=
        connection.OnCardTakenFromDeck.Connect([this](const zt::CardDropped& d) { CardTakenFromDeck(d); });
    subscriptions_ += connection.OnCardDropped.Connect([this](const zt::CardDropped& d) { CardDropped(d); });
    subscriptions_ +=
        connection.OnCardTakenFromDiscard.Connect([this](const zt::CardDropped& d) { OnCardTakenFromPile(d); });
    subscriptions_ += connection.OnTurnPassed.Connect([this] { turn_passed(); });
    subscriptions_ += connection.OnShufflePile.Connect([this](const zt::PileShuffled& d) { OnShufflePile(d); });
    subscriptions_ += connection.OnGameFinished.Connect([this](const zt::TextMap& d) { GameFinished(d); });
    subscriptions_ += connection.OnGameEnded.Connect([this](const zt::GameEndedData& d) { GameEndged(d); });
}

void GameManager::StartNewMatch(const zt::PlayerCardsReponce& cardsData) {
    round_->StartNewGame();
    // If the round is still in GameEnded after its start, nothing is dealt and the stock stays as
    // it was.
    if (round_->gamePhase() == GamePhase::GameEnded) return;
    table_->StartRound(gameData_);
    if (nodes_.stock != nullptr) nodes_.stock->SetActive(true);
    for (CardView* view : views_) {
        view->node()->SetActive(true);
        // Puts all cards where they lie before the deal, so that the flights start from a full
        // stock.
        view->SnapTo(PoseOf(*view->card()), true);
    }
    // From here on the state already holds the dealt hands; only the picture lags behind, and
    // DealRoutine plays the returned moves.
    DealResult deal = table_->Deal(ToDeal(cardsData));
    dealing_ = true;
    node()->StopRoutine(dealRoutine_);
    dealRoutine_ = node()->StartRoutine(DealRoutine(std::move(deal)));
}

zt::Task<void> GameManager::DealRoutine(DealResult deal) {
    // Every dealt card waits on the stock until its turn to fly.
    for (const CardMove& move : deal.moves) {
        if (CardView* view = ViewOf(move.card)) view->SnapTo(view->targetPose(), true);
    }
    const Vec2 stockTop = TableLayout::kStock;
    for (const CardMove& move : deal.moves) {
        if (CardView* view = ViewOf(move.card)) view->SnapTo(CardPose{stockTop, TableLayout::kPileScale, 0}, true);
    }
    co_await zt::Wait(TableConstants::TIME_BETWEEN_DEAL_CARD);
    for (const CardMove& move : deal.moves) {
        CardView* view = ViewOf(move.card);
        if (view == nullptr) continue;
        if (auto* sound = SoundManager::Instance()) sound->PlayPickCardSound();
        // PoseOf reads the finished deal, so each card flies straight to its final place in the
        // hand or pile.
        view->MoveCard(PoseOf(*move.card), TableConstants::DEAL_ANIM_TIME, move.card->isReversed());
        co_await zt::Wait(TableConstants::TIME_BETWEEN_DEAL_CARD);
    }
    // The last card has so far had only the gap between two cards; this waits out its flight
    // before the deal counts as finished.
    co_await zt::Wait(TableConstants::DEAL_ANIM_TIME);
    dealing_ = false;
    // The table finishes its deal before the round is told, so whatever the round starts next
    // finds the hands ready.
    table_->OnDealFinished();
    if (nodes_.sortingButtonText != nullptr) nodes_.sortingButtonText->text = std::string{sortingBtn_->GetLabel()};
    round_->OnDealFinished();
}

// Ends play but keeps round_ and table_ alive, so queries and views still have cards to point at.
// The null checks allow a call before the first game.
void GameManager::CloseThisGame() {
    // Listeners are told first, while the round and the table are still as play left them.
    OnGameFinishedCB.Emit();
    node()->StopRoutine(dealRoutine_);
    node()->StopRoutine(automaticRoutine_);
    // A stopped DealRoutine never reaches the line that clears this, so it is cleared here.
    dealing_ = false;
    if (dragged_ != nullptr) dragged_->ForceStopDrag();
    if (round_) round_->CloseThisGame();
    if (table_) {
        table_->playerHand.LockHand();
        table_->opponentHand.LockHand();
    }
    if (nodes_.stock != nullptr) nodes_.stock->SetActive(false);
    if (table_) {
        // Hides only the cards still in the stock; those in the hands and on the other piles stay
        // visible.
        for (Card* card : table_->deck.GetCardsFromZone()) {
            if (CardView* view = ViewOf(card)) view->node()->SetActive(false);
        }
    }
    if (nodes_.fullscreenMessage != nullptr) nodes_.fullscreenMessage->CloseWindow();
}

void GameManager::OnLeaveGame() {
    if (nodes_.decisionPopup == nullptr) return;
    nodes_.decisionPopup->Show(
        "Leave the current game? This will count as a loss.",
        [this] {
            // The round closes before the line is cut, because Send needs connection_ for anything
            // still to be reported.
            CloseThisGame();
            LeaveServer();
            if (UIManager* ui = UIManager::Instance()) ui->ShowStartScreen();
        },
        nullptr);
}

void GameManager::LeaveServer() {
    // A finished table stays finished: no message of this game reaches it any more, and the server, seeing the
    // line closed on purpose, counts the player out.
    subscriptions_.Clear();
    if (connection_ != nullptr) connection_->Disconnect();
    // With the pointer gone, later sends return quietly and the default lineIsDown answers false.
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
    // The routine holds its own copy of the socket pointer, so LeaveServer clearing connection_
    // does not affect a send already under way. The caller does not wait and learns nothing of the
    // outcome.
    node()->StartRoutine([](zt::RummySocketServer* socket, RummySocketEvents name,
                            std::optional<zt::TextMap> payload) -> zt::Task<void> {
        co_await socket->SendEvent(name, std::move(payload));
    }(connection, event, std::move(data)));
}

void GameManager::OnRoundMessage(const OutgoingMessage& message) {
    const auto withCode = [&] { return zt::TextMap{{"cardCode", message.cardCode}}; };
    // The switch has no default, so a compiler that checks enum switches can point out a new
    // RoundMessage that is not translated here. Only the three events that concern a certain card
    // carry its code.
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
    // Hidden on each phase change, so a pass offered in one phase does not linger into the next.
    if (nodes_.passBtn != nullptr) nodes_.passBtn->SetActive(false);
    if (table_ && round_) {
        table_->deck.FadeDeckCards(round_->IsStockGreyed());
        // The card just taken from the discard pile keeps its grey in the hand; the pile's own cards follow.
        table_->discardPile.FadeDiscardCards(round_->IsDiscardPileGreyed());
    }
    UpdateDiscardButton();
    // Emitted last, so listeners find the greyed piles and the discard button already up to date.
    gameStateUpdated.Emit(phase);
}

void GameManager::OnAutomaticAction(int seat, AutomaticAction action) {
    // Only the local seat is played from here; the opponent's moves come in as server messages.
    if (seat != kLocal || action == AutomaticAction::None) return;
    if (dragged_ != nullptr) dragged_->ForceStopDrag();
    UnzoomAll();
    // Set after the drag and the raised card are put back, and kept during the delay, so that the
    // hand is marked locked while the automatic move is pending.
    handLocked_ = true;
    node()->StopRoutine(automaticRoutine_);
    automaticRoutine_ = node()->StartRoutine(AutomaticRoutine(action));
}

// All conditions must hold: the server said it settles timeouts, and the line is down. With a
// server that does not settle them, the automatic move is played even while the line is down.
bool GameManager::LocalSeatHeld() const {
    return table_ && table_->serverSettlesTimeouts && lineIsDown && lineIsDown();
}

zt::Task<void> GameManager::AutomaticRoutine(AutomaticAction action) {
    const uint64_t game = gameCounter_;
    co_await zt::Wait(TableConstants::AUTOTURN_DELAY);
    // The order of the tests matters: IsClosed also covers a missing round_, which the last test
    // would otherwise dereference.
    const auto gone = [this, game] {
        return game != gameCounter_ || IsClosed() || round_->gamePhase() == GamePhase::RoundEnded;
    };
    // Held while the line is down: once it is back, the replay of what was missed comes first, and when the server
    // settled this turn meanwhile (ServerPlayedLocalTurn) this routine is stopped before it plays.
    co_await zt::WaitUntil([this, gone] { return gone() || !LocalSeatHeld(); });
    if (gone()) co_return;
    switch (action) {
        case AutomaticAction::TakeFromDiscardPile:
            // Looked at only after the waits, since the pile may have changed since the action was
            // chosen.
            if (!table_->discardPile.IsEmpty()) {
                TakeCard(false, true);
                break;
            }
            [[fallthrough]];  // nothing to take there: the stock instead
        case AutomaticAction::TakeFromStock:
            // The stock's top card is the server's only once this turn's card_fetched is in.
            co_await zt::WaitUntil([this, gone] { return gone() || (round_->HasFetchedCard() && !LocalSeatHeld()); });
            // The second wait can last long enough for the game to end, so the test is repeated
            // before the table is touched. The line may also have dropped again, which is why the
            // wait above includes the hold.
            if (gone()) co_return;
            TakeCard(true, true);
            break;
        case AutomaticAction::DiscardRandomCard: {
            Card* card = round_->ChooseRandomDiscard(kLocal, table_->playerHand);
            if (card != nullptr) {
                DiscardSelectedCard(*card);
            } else {
                // With no card to discard no move follows, so the lock set in OnAutomaticAction
                // has to be lifted here or the hand would stay locked.
                handLocked_ = false;
            }
            break;
        }
        case AutomaticAction::None:
            break;
    }
}

}  // namespace Rummy
