#include "rummy/GameManager.h"

#include <algorithm>
#include <cmath>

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

constexpr int kLocal = RoundState::kLocalSeat;
constexpr int kOpponent = RoundState::kOpponentSeat;
// How many cards from the top of a pile are drawn (the untidy discard pile shows the edges of a few).
constexpr std::size_t kVisiblePileDepth = 3;

WireCard ToWire(const zt::CardData& data) {
    return WireCard{data.code.value_or(""), data.value.value_or(""), data.suit.value_or("")};
}

DealMessage ToDeal(const zt::PlayerCardsReponce& response) {
    DealMessage deal;
    if (response.lastCard) deal.lastCard = ToWire(*response.lastCard);
    for (const zt::PlayersData& player : response.players.value_or(std::vector<zt::PlayersData>{})) {
        DealPlayer entry;
        entry.playerId = player.playerId.value_or("");
        for (const zt::CardData& card : player.cards.value_or(std::vector<zt::CardData>{})) {
            entry.cards.push_back(ToWire(card));
        }
        deal.players.push_back(std::move(entry));
    }
    return deal;
}

int HolderRank(const Card& card, const CardTable& table) {
    const CardHolder* holder = card.GetHolder();
    if (holder == &table.deck) return 0;
    if (holder == &table.discardPile) return 1;
    if (holder == &table.finishPile) return 2;
    if (holder == &table.opponentHand) return 3;
    if (holder == &table.playerHand) return 4;
    return 5;
}

}  // namespace

GameManager* GameManager::Instance() {
    zt::App* app = zt::App::Current();
    return app != nullptr ? app->FindService<GameManager>() : nullptr;
}

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Awake() {
    if (zt::App* app = zt::App::Current()) app->RegisterService<GameManager>(this);
    SetUpdateEnabled(true);
    dragHolder_ = std::make_unique<CardHolder>(HolderKind::Area, "CardHolder");
}

void GameManager::OnDestroy() {
    subscriptions_.Clear();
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
    if (!IsClosed()) CloseThisGame();
    ++gameCounter_;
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

    for (CardView* view : views_) view->Bind(nullptr, nullptr);
    round_.reset();
    table_ = std::make_unique<CardTable>(localId, opponentId);
    round_ = std::make_unique<RoundState>(localId, opponentId);
    sortingBtn_ = std::make_unique<SortingBtn>(table_->playerHand);
    viewOf_.clear();
    const auto& cards = table_->pool.GetCards();
    for (std::size_t i = 0; i < views_.size() && i < cards.size(); ++i) {
        views_[i]->Bind(cards[i], this);
        viewOf_[cards[i]] = views_[i];
    }

    round_->onSend = [this](const OutgoingMessage& message) { OnRoundMessage(message); };
    round_->gameStateUpdated = [this](GamePhase phase) { OnPhaseChanged(phase); };
    round_->onAutomaticAction = [this](int seat, AutomaticAction action) { OnAutomaticAction(seat, action); };
    round_->onShakeValidDeck = [this](bool stock, bool discardPile) {
        if (stock) Shake(nodes_.stock);
        if (discardPile) Shake(nodes_.discardPile);
    };
    round_->onRoundEnded = [this] { EndThisGame(); };

    InitPlayers();
    subscriptions_.Clear();
    if (connection_ != nullptr) Subscribe(*connection_);
    StartNewMatch(cardsData);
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
    const uint64_t game = gameCounter_;
    node()->StartRoutine([](GameManager* self, std::string playerId, uint64_t forGame) -> zt::Task<void> {
        std::optional<zt::User> user = co_await zt::APIServices::Instance().GetAsync<zt::User>(
            std::string{zt::APIEndpoints::getUser} + playerId, std::nullopt, true);
        if (forGame != self->gameCounter_) co_return;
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
    subscriptions_ += connection.OnGameEnded.Connect([this] { GameEndged(); });
}

void GameManager::StartNewMatch(const zt::PlayerCardsReponce& cardsData) {
    round_->StartNewGame();
    if (round_->gamePhase() == GamePhase::GameEnded) return;
    table_->StartRound(gameData_);
    if (nodes_.stock != nullptr) nodes_.stock->SetActive(true);
    for (CardView* view : views_) {
        view->node()->SetActive(true);
        view->SnapTo(PoseOf(*view->card()), true);
    }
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
        view->MoveCard(PoseOf(*move.card), TableConstants::DEAL_ANIM_TIME, move.card->isReversed());
        co_await zt::Wait(TableConstants::TIME_BETWEEN_DEAL_CARD);
    }
    co_await zt::Wait(TableConstants::DEAL_ANIM_TIME);
    dealing_ = false;
    table_->OnDealFinished();
    if (nodes_.sortingButtonText != nullptr) nodes_.sortingButtonText->text = std::string{sortingBtn_->GetLabel()};
    round_->OnDealFinished();
}

void GameManager::CloseThisGame() {
    OnGameFinishedCB.Emit();
    node()->StopRoutine(dealRoutine_);
    node()->StopRoutine(automaticRoutine_);
    dealing_ = false;
    if (dragged_ != nullptr) dragged_->ForceStopDrag();
    if (round_) round_->CloseThisGame();
    if (table_) {
        table_->playerHand.LockHand();
        table_->opponentHand.LockHand();
    }
    if (nodes_.stock != nullptr) nodes_.stock->SetActive(false);
    if (table_) {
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
            CloseThisGame();
            if (UIManager* ui = UIManager::Instance()) ui->ShowStartScreen();
        },
        nullptr);
}

// --- the server's messages ------------------------------------------------------------------------------------

void GameManager::StartTurn(const std::string& playerId) {
    if (!round_) return;
    UnzoomAll();
    round_->StartTurn(playerId);
}

void GameManager::NextTurn(const std::string& playerId) {
    if (!round_) return;
    UnzoomAll();
    round_->NextTurn(playerId);
}

void GameManager::CardFetched(const zt::FetchedCardData& data) {
    if (!round_ || !data.card || !data.card->code) {
        zt::Log::Warning("Rummy card_fetched without a card code; ignored");
        return;
    }
    table_->CardFetched(ToWire(*data.card));
    round_->CardFetched();
}

void GameManager::CardTakenFromDeck(const zt::CardDropped& data) {
    if (!round_ || !round_->AppliesOpponentMoves()) return;
    if (data.playerId && round_->SeatOf(*data.playerId) != kOpponent) {
        zt::Log::Warning("Rummy card_taken_from_deck names no opponent seat; ignored");
        return;
    }
    const std::string code = data.cardCode.value_or("");
    auto move = table_->OpponentTookFromDeck(code);
    if (!move) return;
    round_->TakeCard(kOpponent, true, move->card->cardCode());
    if (table_->deck.cachedCard && table_->deck.cachedCard->code == move->card->cardCode()) {
        // The card fetched for the local player is gone with the opponent: its next draw waits for a new one.
        table_->deck.cachedCard.reset();
        round_->ForgetFetchedCard();
    }
    const uint64_t game = gameCounter_;
    Animate(*move, TableConstants::DEAL_ANIM_TIME, [this, game] {
        if (game == gameCounter_ && round_) round_->FinishMove(kOpponent);
    });
}

void GameManager::CardDropped(const zt::CardDropped& data) {
    if (!round_ || !round_->AppliesOpponentMoves()) return;
    const auto seat = data.playerId ? round_->SeatOf(*data.playerId) : std::nullopt;
    if (seat != kOpponent || !data.cardCode) {
        zt::Log::Warning("Rummy card_dropped without the opponent's id or a card code; ignored");
        return;
    }
    auto move = table_->DiscardFromHand(table_->opponentHand, *data.cardCode);
    if (!move) return;
    round_->DiscardCard(kOpponent, *data.cardCode);
    const uint64_t game = gameCounter_;
    Animate(*move, TableConstants::MOVE_ANIM_TIME, [this, game] {
        if (game == gameCounter_ && round_) round_->FinishMove(kOpponent);
    });
}

void GameManager::OnCardTakenFromPile(const zt::CardDropped& /*data*/) {
    if (!round_ || !round_->AppliesOpponentMoves()) return;
    Card* top = table_->discardPile.GetFirstAvailableCard();
    round_->TakeCard(kOpponent, false, top ? std::optional<std::string>{top->cardCode()} : std::nullopt);
    auto move = table_->discardPile.TakeCard(table_->opponentHand);
    if (!move) {
        zt::Log::Warning("Rummy card_taken_from_discard_confirm with an empty discard pile; ignored");
        return;
    }
    const uint64_t game = gameCounter_;
    Animate(*move, TableConstants::DEAL_ANIM_TIME, [this, game] {
        if (game == gameCounter_ && round_) round_->FinishMove(kOpponent);
    });
}

void GameManager::turn_passed() {
    if (round_) round_->TurnPassed();
}

void GameManager::OnShufflePile(const zt::PileShuffled& data) {
    if (!table_) return;
    const std::string top = data.topCard && data.topCard->code ? *data.topCard->code : std::string{};
    for (const CardMove& move : table_->ShufflePile(top)) Animate(move, TableConstants::DEAL_ANIM_TIME);
}

void GameManager::GameFinished(const zt::TextMap& /*data*/) {
    onGameEndedEarly.Emit();
    zt::AlertSlider::Instance()
        ->Show("Other Player Disconnected.\nEnding the Game.", "OK", "")
        ->LockBackdrop()
        ->OnPrimaryAction([] {
            if (zt::App* app = zt::App::Current()) app->Scenes().LoadScene(static_cast<int>(zt::Scenes::MainMenu));
        });
}

void GameManager::GameEndged() {
    if (connection_ != nullptr) connection_->Disconnect();
    if (round_) round_->GameEndged();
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

void GameManager::OnRoundMessage(const OutgoingMessage& message) {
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
            Send(RummySocketEvents::game_ended);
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
    UpdateDiscardButton();
    gameStateUpdated.Emit(phase);
}

void GameManager::OnAutomaticAction(int seat, AutomaticAction action) {
    if (seat != kLocal || action == AutomaticAction::None) return;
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
    if (gone()) co_return;
    switch (action) {
        case AutomaticAction::TakeFromDiscardPile:
            if (!table_->discardPile.IsEmpty()) {
                TakeCard(false, true);
                break;
            }
            [[fallthrough]];  // nothing to take there: the stock instead
        case AutomaticAction::TakeFromStock:
            // The stock's top card is the server's only once this turn's card_fetched is in.
            co_await zt::WaitUntil([this, gone] { return gone() || round_->HasFetchedCard(); });
            if (gone()) co_return;
            TakeCard(true, true);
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

// --- local moves ----------------------------------------------------------------------------------------------

void GameManager::TakeCard(bool fromStock, bool automatic) {
    Hand& hand = table_->playerHand;
    CardHolder& pile = fromStock ? static_cast<CardHolder&>(table_->deck) : table_->discardPile;
    Card* top = pile.GetFirstAvailableCard();
    if (fromStock && top != nullptr && table_->deck.cachedCard && top->cardCode() != table_->deck.cachedCard->code) {
        zt::Log::Warning("Rummy stock take: the top card " + top->cardCode() + " is not the fetched " +
                         table_->deck.cachedCard->code);
    }
    round_->TakeCard(kLocal, fromStock, top ? std::optional<std::string>{top->cardCode()} : std::nullopt, automatic);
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
    const uint64_t game = gameCounter_;
    Animate(*move, TableConstants::DEAL_ANIM_TIME, [this, game] {
        if (game != gameCounter_ || !round_) return;
        handLocked_ = false;
        round_->FinishMove(kLocal);
    });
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
    const uint64_t game = gameCounter_;
    Animate(move, TableConstants::MOVE_ANIM_TIME, [this, game] {
        if (game != gameCounter_ || !round_) return;
        handLocked_ = false;
        round_->FinishMove(kLocal);
    });
}

void GameManager::DeclareLocal(Card& card) {
    UnzoomAll();
    handLocked_ = true;
    CardMove move = table_->Declare(card);
    round_->DeclareCard(card.cardCode());
    const uint64_t game = gameCounter_;
    Animate(move, TableConstants::MOVE_ANIM_TIME, [this, game] {
        if (game != gameCounter_ || !round_) return;
        handLocked_ = false;
        round_->FinishMove(kLocal);
    });
}

void GameManager::Animate(const CardMove& move, float time, std::function<void()> onLanded) {
    CardView* view = ViewOf(move.card);
    if (view == nullptr) {
        if (onLanded) onLanded();
        return;
    }
    view->node()->SetActive(true);
    if (auto* sound = SoundManager::Instance()) sound->PlayPickCardSound();
    view->MoveCard(PoseOf(*move.card), time, move.card->isReversed(), [onLanded = std::move(onLanded)] {
        if (auto* sound = SoundManager::Instance()) sound->PlayDropCardSound();
        if (onLanded) onLanded();
    });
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

void GameManager::Shake(zt::Node* pile) {
    if (pile == nullptr) return;
    // A scale shake of 1 s, strength 0.12 with three swings, fading out.
    zt::App::Current()
        ->Tweens()
        .To(
            pile, [] { return 0.0F; },
            [pile](float t) {
                const float s = 1.0F + 0.12F * std::sin(t * 3.0F * 2.0F * 3.14159265F) * (1.0F - t);
                pile->localScale = {s, s, 1};
            },
            1.0F, 1.0F)
        .OnComplete([pile] {
            pile->localScale = {1, 1, 1};
        });
}

// --- the table's input ----------------------------------------------------------------------------------------

void GameManager::OnPileTapped(HolderKind pile) {
    if (!round_ || !table_ || dealing_ || roundEndLayout_) return;
    if (pile == HolderKind::Stock) {
        if (table_->deck.lockTakeCard || !round_->CanTakeFromStock() || round_->seat(kLocal).inAction) return;
        TakeCard(true, false);
        return;
    }
    if (pile != HolderKind::DiscardPile || table_->discardPile.lockTakeCard) return;
    if (round_->CanTakeFromDiscardPile() && !round_->seat(kLocal).inAction) {
        if (table_->discardPile.IsEmpty()) return;
        TakeCard(false, false);
        return;
    }
    if (round_->IsValidTimeToDiscard()) {
        if (CardView* selected = selectedCard()) TryDiscardCard(*selected->card());
    }
}

void GameManager::OnDropOnPile(HolderKind pile, CardView& view) {
    if (dragged_ != &view || !round_) return;
    Card& card = *view.card();
    if (!IsValidTimeToDiscard() || !IsValidDiscard(card) || round_->seat(kLocal).inAction) return;
    dragged_ = nullptr;
    if (pile == HolderKind::DiscardPile) {
        DiscardSelectedCard(card);
    } else if (pile == HolderKind::FinishPile) {
        DeclareLocal(card);
    } else {
        dragged_ = &view;  // not a drop zone after all
    }
}

void GameManager::OnCardTapped(CardView& view) {
    if (!table_ || view.card() == nullptr || view.card()->GetHolder() != &table_->playerHand) return;
    if (handLocked_ || !table_->playerHand.takesPointerInput()) return;
    for (CardView* other : views_) {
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
    for (CardView* view : views_) view->SetZoomed(false);
    if (!playerList_.empty()) playerList_[kLocal].zoomedCard = nullptr;
}

CardView* GameManager::selectedCard() const {
    if (playerList_.empty()) return nullptr;
    CardView* view = playerList_[kLocal].zoomedCard;
    return view != nullptr && view->isCardZoomed() ? view : nullptr;
}

bool GameManager::OnCardBeginDrag(CardView& view) {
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

std::size_t GameManager::PlaceholderSlot(const std::vector<float>& xs, const std::vector<bool>& melded, float cardX) {
    bool passedMeld = false;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const bool isMelded = i < melded.size() && melded[i];
        if (isMelded && passedMeld) continue;
        if (xs[i] > cardX) return i;
        if (isMelded) passedMeld = true;
    }
    return xs.size();
}

void GameManager::OnCardDrag(CardView& view) {
    if (dragged_ != &view) return;
    const Hand& hand = table_->playerHand;
    const float cardX = (view.node()->anchoredPosition.x - TableLayout::kPlayerHand.x) / TableLayout::kPlayerHandScale;
    std::vector<float> xs = hand.cardPositions();
    const auto& cards = hand.GetCardsFromZone();
    if (xs.size() != cards.size()) return;
    std::vector<bool> melded;
    for (const Card* card : cards) melded.push_back(hand.IsInThisHandsSequence(card));
    placeHolderSiblingIndex_ = PlaceholderSlot(xs, melded, cardX);
}

void GameManager::OnCardEndDrag(CardView& view) {
    if (dragged_ != &view) return;  // a pile took it
    ReturnDraggedCard(view);
}

void GameManager::ReturnDraggedCard(CardView& view) {
    dragged_ = nullptr;
    Card& card = *view.card();
    table_->playerHand.Receive(card, placeHolderSiblingIndex_);
    view.MoveCard(PoseOf(card), TableConstants::MOVE_ANIM_TIME, card.isReversed());
}

void GameManager::OnCardLanded(CardView& /*view*/) {}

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
    return std::any_of(views_.begin(), views_.end(), [](const CardView* view) { return view->IsMoving(); });
}

CardView* GameManager::ViewOf(const Card* card) const {
    const auto found = viewOf_.find(card);
    return found == viewOf_.end() ? nullptr : found->second;
}

// --- layout ---------------------------------------------------------------------------------------------------

CardPose GameManager::PoseOf(const Card& card) const {
    if (!table_) return {};
    const CardHolder* holder = card.GetHolder();
    const std::size_t index = holder != nullptr ? holder->IndexOf(&card).value_or(0) : 0;
    const float i = static_cast<float>(index);
    if (holder == &table_->deck) {
        return {TableLayout::kStock + Vec2{0, i * TableLayout::kPileStep}, TableLayout::kPileScale, 0};
    }
    if (holder == &table_->discardPile) {
        // A slightly untidy pile: each card turned a little, by its place.
        const float angle = static_cast<float>(static_cast<int>((index * 37) % 11) - 5);
        return {TableLayout::kDiscardPile + Vec2{0, i * TableLayout::kPileStep}, TableLayout::kPileScale, angle};
    }
    if (holder == &table_->finishPile) {
        return {TableLayout::kFinishPile + Vec2{0, i * TableLayout::kPileStep}, TableLayout::kPileScale, 0};
    }
    if (holder == &table_->opponentHand) {
        const float n = static_cast<float>(holder->Count());
        const float x = (i - (n - 1.0F) / 2.0F) * TableLayout::kEnemyCardStep;
        return {TableLayout::kEnemyHand + Vec2{x, 0}, TableLayout::kEnemyHandScale, 0};
    }
    if (holder == &table_->playerHand) {
        const Hand& hand = table_->playerHand;
        const auto& xs = hand.cardPositions();
        // Before the game starts (while dealing) a card sits at its deal slot: x = 210 x slot - 1260.
        float x = hand.gameIsStarted() && xs.size() == hand.Count() ? xs[index] : 210.0F * i - 1260.0F;
        if (dragged_ != nullptr) {
            // The placeholder keeps an empty slot where the dragged card would go.
            x += (index >= placeHolderSiblingIndex_ ? 1.0F : 0.0F) * TableConstants::CARD_WIDTH / 2.0F -
                 TableConstants::CARD_WIDTH / 4.0F;
        }
        float scale = TableLayout::kPlayerHandScale;
        if (hand.IsInThisHandsSequence(&card)) scale *= TableConstants::SEQUENCED_CARDS_SCALE_FACTOR;
        return {TableLayout::kPlayerHand + Vec2{x * TableLayout::kPlayerHandScale, 0}, scale, 0};
    }
    if (const CardView* view = ViewOf(&card)) return view->targetPose();
    return {};
}

void GameManager::Relayout() {
    if (!table_ || roundEndLayout_) return;
    const bool handInput = table_->playerHand.takesPointerInput() && !handLocked_ && !dealing_;
    for (CardView* view : views_) {
        const Card* card = view->card();
        if (card == nullptr || view->IsMoving() || view->isOnDrag()) continue;
        if (dealing_ && card->GetHolder() != &table_->deck && view->targetPose().position == TableLayout::kStock) {
            continue;  // still waiting on the stock for its turn in the deal
        }
        view->SlideTo(PoseOf(*card), Hand::cardFitSpeed);
        view->SetCatchesInput(handInput && card->GetHolder() == &table_->playerHand && !card->isReversed());
        // A shaking pile shakes its cards with it.
        const CardHolder* holder = card->GetHolder();
        float shake = 1.0F;
        if (holder == &table_->deck && nodes_.stock != nullptr) shake = nodes_.stock->localScale.x;
        if (holder == &table_->discardPile && nodes_.discardPile != nullptr) shake = nodes_.discardPile->localScale.x;
        view->SetShake(shake);
        // Deep in a pile a card is covered by the ones above it: it is not drawn at all.
        if (holder == &table_->deck || holder == &table_->discardPile) {
            const std::size_t depth = holder->Count() - 1 - holder->IndexOf(card).value_or(0);
            const bool visible = depth < kVisiblePileDepth &&
                                 (holder != &table_->deck || nodes_.stock == nullptr || nodes_.stock->ActiveSelf());
            if (view->node()->ActiveSelf() != visible) view->node()->SetActive(visible);
        }
    }
    // Drawing order: piles, then hands, in their own order; moving and dragged cards on top.
    std::vector<CardView*> order = views_;
    std::stable_sort(order.begin(), order.end(), [this](const CardView* a, const CardView* b) {
        const bool aTop = a->IsMoving() || a->isOnDrag();
        const bool bTop = b->IsMoving() || b->isOnDrag();
        if (aTop != bTop) return bTop;
        if (aTop) return a->node()->SiblingIndex() < b->node()->SiblingIndex();
        if (a->card() == nullptr || b->card() == nullptr) return b->card() != nullptr;
        const int ra = HolderRank(*a->card(), *table_);
        const int rb = HolderRank(*b->card(), *table_);
        if (ra != rb) return ra < rb;
        const auto* holder = a->card()->GetHolder();
        if (holder == nullptr) return false;
        return holder->IndexOf(a->card()).value_or(0) < holder->IndexOf(b->card()).value_or(0);
    });
    std::vector<const Card*> now;
    now.reserve(order.size());
    for (const CardView* view : order) now.push_back(view->card());
    if (now == lastOrder_) return;
    lastOrder_ = std::move(now);
    for (std::size_t i = 0; i < order.size(); ++i) order[i]->node()->SetSiblingIndex(static_cast<int>(i));
}

void GameManager::UpdateDiscardButton() {
    if (nodes_.discardButton == nullptr) return;
    nodes_.discardButton->node()->SetActive(IsValidTimeToDiscard() && !roundEndLayout_);
}

void GameManager::RefreshPanels() {
    if (!table_ || !round_) return;
    for (int seat : {kLocal, kOpponent}) {
        if (seat >= static_cast<int>(playerList_.size())) break;
        PlayerUI* ui = playerList_[static_cast<std::size_t>(seat)].playerUI;
        if (ui == nullptr) continue;
        const TurnTimer& timer = round_->seat(seat).turnTimer;
        ui->ShowTimer(timer.isTimerRunning(), timer.GetFill());
    }
    if (nodes_.cardsOnDeckText != nullptr) nodes_.cardsOnDeckText->text = table_->deck.GetCardsCountText();
    if (nodes_.discardCountText != nullptr) {
        const std::size_t count = table_->discardPile.Count();
        nodes_.discardCountText->text = count == 0 ? std::string{} : std::to_string(count);
    }
    if (nodes_.deadwoodStatusTxt != nullptr) {
        nodes_.deadwoodStatusTxt->text = table_->playerHand.deadwood().deadwoodStatusTxt();
    }
    UpdateDiscardButton();
}

void GameManager::Update(float deltaTime) {
    if (!round_) return;
    round_->Update(deltaTime);
    if (!round_) return;
    RefreshPanels();
    Relayout();
}

}  // namespace Rummy
