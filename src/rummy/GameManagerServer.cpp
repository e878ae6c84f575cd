// The round controller's side of the game server: one handler per message the server sends.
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

// Server messages are checked, applied to the table's holders and passed on to the round, and the
// cards then fly or snap to their new places. Opponent moves are animated and end in FinishMove,
// unless the game has changed meanwhile. Corrections, a turn the server played for the local seat
// and the final layout are placed at once. Messages that do not fit the seats or lack needed data
// are mostly logged and dropped.
constexpr int kLocal = RoundState::kLocalSeat;
constexpr int kOpponent = RoundState::kOpponentSeat;
// A prize beyond any contest's is not believed (nor shown).
constexpr double kMaxPrize = 1e9;
// The cards a hand holds between turns.
constexpr std::size_t kHandSize = 13;

}  // namespace

// --- the server's messages ------------------------------------------------------------------------------------

void GameManager::StartTurn(const std::string& playerId) {
    if (!round_) return;
    // A card zoomed in the previous turn must not stay selected, or the next tap on it would count
    // as the second one and throw it.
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
    // Collects the cards the table exchanges to agree with the fetched one. They are put in place
    // without a flight, and only then is the round told.
    std::vector<CardMove> swaps;
    table_->CardFetched(ToWire(*data.card), &swaps);
    SnapIntoPlace(swaps);
    round_->CardFetched();
}

void GameManager::CardTakenFromDeck(const zt::CardDropped& data) {
    if (!round_ || !round_->AppliesOpponentMoves()) return;
    // A missing id is accepted here, but an id that is not the opponent's is refused, one that
    // belongs to neither seat included. CardDropped is stricter and requires the id.
    if (data.playerId && round_->SeatOf(*data.playerId) != kOpponent) {
        zt::Log::Warning("Rummy card_taken_from_deck names no opponent seat; ignored");
        return;
    }
    const std::string code = data.cardCode.value_or("");
    auto move = table_->OpponentTookFromDeck(code);
    if (!move) return;
    // Passes the code of the card that really moved, which need not be the one in the message,
    // since that may carry none.
    round_->TakeCard(kOpponent, true, move->card->cardCode());
    if (table_->deck.cachedCard && table_->deck.cachedCard->code == move->card->cardCode()) {
        // The card fetched for the local player is gone with the opponent: its next draw waits for a new one.
        table_->deck.cachedCard.reset();
        round_->ForgetFetchedCard();
    }
    const uint64_t game = gameCounter_;
    Animate(*move, TableConstants::DEAL_ANIM_TIME, [this, game] {
        // Only the opponent's move is finished; handLocked_ belongs to the local seat and is not
        // touched.
        if (game == gameCounter_ && round_) round_->FinishMove(kOpponent);
    });
}

void GameManager::CardDropped(const zt::CardDropped& data) {
    // Comes before the opponent checks, because such a message is about the local seat's own turn.
    if (data.decidedBy) {
        ServerPlayedLocalTurn(data);
        return;
    }
    if (!round_ || !round_->AppliesOpponentMoves()) return;
    const auto seat = data.playerId ? round_->SeatOf(*data.playerId) : std::nullopt;
    // An unknown or missing id leaves the seat empty, which also differs from the opponent's seat,
    // so one comparison covers every case.
    if (seat != kOpponent || !data.cardCode) {
        zt::Log::Warning("Rummy card_dropped without the opponent's id or a card code; ignored");
        return;
    }
    std::vector<CardMove> swaps;
    auto move = table_->DiscardFromHand(table_->opponentHand, *data.cardCode, &swaps);
    // Done even when the discard fails, since the swaps have already changed the holders and the
    // views must follow them.
    SnapIntoPlace(swaps);
    if (!move) return;
    round_->DiscardCard(kOpponent, *data.cardCode);
    const uint64_t game = gameCounter_;
    Animate(*move, TableConstants::MOVE_ANIM_TIME, [this, game] {
        if (game == gameCounter_ && round_) round_->FinishMove(kOpponent);
    });
}

void GameManager::ServerPlayedLocalTurn(const zt::CardDropped& data) {
    if (!round_ || !table_ || round_->IsOver()) return;
    // Both are needed: a table whose server settles timeouts, and a message that names the server
    // as the one who decided.
    if (!table_->serverSettlesTimeouts || data.decidedBy != "server") {
        zt::Log::Warning("Rummy card_dropped decided by \"" + data.decidedBy.value_or("") +
                         "\" from a server that does not settle timeouts; ignored");
        return;
    }
    const auto seat = data.playerId ? round_->SeatOf(*data.playerId) : std::nullopt;
    const std::vector<std::string> hand = data.hand.value_or(std::vector<std::string>{});
    const std::vector<std::string> discard = data.discard.value_or(std::vector<std::string>{});
    // Taken whole or not at all: 13 cards in hand and a discard pile whose last entry, its top, is
    // the named card. A missing card code fails the comparison too, so the code read further down
    // has a value.
    if (seat != kLocal || hand.size() != kHandSize || discard.empty() || discard.back() != data.cardCode) {
        zt::Log::Warning(
            "Rummy card_dropped decided by the server without the local seat, its hand or its discard "
            "on top of the pile; ignored");
        return;
    }
    // Whatever this table was playing in that turn stops first: a card being dragged goes back into the hand, an
    // automatic move waiting for its delay never runs.
    node()->StopRoutine(automaticRoutine_);
    if (dragged_ != nullptr) dragged_->ForceStopDrag();
    UnzoomAll();
    const auto moves = table_->TakeServerTurn(hand, discard);
    if (!moves) return;
    SnapIntoPlace(*moves);
    // A local move cut short by the server may still hold the lock, and the hand must not stay
    // shut into later turns.
    handLocked_ = false;
    ++serverSettledTurns_;
    zt::Log::Info("Rummy: the server played this seat's turn (" + *data.cardCode + " discarded); the table follows");
    // Comes last, so the round moves on with the hand and the pile already as the server described
    // them.
    round_->SettleLocalTurnByServer();
}

void GameManager::OnCardTakenFromPile(const zt::CardDropped& /*data*/) {
    if (!round_ || !round_->AppliesOpponentMoves()) return;
    // The top card is read before the table moves it, because the round is told its code first.
    Card* top = table_->discardPile.GetFirstAvailableCard();
    round_->TakeCard(kOpponent, false, top ? std::optional<std::string>{top->cardCode()} : std::nullopt);
    auto move = table_->OpponentTookFromDiscardPile();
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
    // These flights carry no callback: a reshuffle is no seat's move, so there is nothing to
    // finish when the cards land.
    for (const CardMove& move : table_->ShufflePile(top)) Animate(move, TableConstants::DEAL_ANIM_TIME);
}

void GameManager::GameFinished(const zt::TextMap& /*data*/) {
    // The game is over for this table: nothing more is played or sent while the alert shows.
    CloseThisGame();
    LeaveServer();
    onGameEndedEarly.Emit();
    // With the backdrop locked and no second button, OK is the only way on, and it leads to the
    // main menu.
    zt::AlertSlider::Instance()
        ->Show("Other Player Disconnected.\nEnding the Game.", "OK", "")
        ->LockBackdrop()
        ->OnPrimaryAction([] {
            if (zt::App* app = zt::App::Current()) app->Scenes().LoadScene(static_cast<int>(zt::Scenes::MainMenu));
        });
}

void GameManager::GameEndged(const zt::GameEndedData& data) {
    // Stands before the checks, so the server is left even when this round is already over and the
    // rest is skipped.
    LeaveServer();
    if (!round_ || !table_ || round_->IsOver()) return;
    // Cleared first, so a missing or unreadable amount does not leave an earlier prize standing.
    prize_ = std::nullopt;
    if (data.prize) {
        // Decimal text; anything else shows no prize.
        char* end = nullptr;
        const double amount = std::strtod(data.prize->c_str(), &end);
        // The whole text must be a number: "12.50" passes, while "12x" stops before its end and
        // "inf" is read but is not finite.
        const bool number = end != data.prize->c_str() && *end == '\0' && std::isfinite(amount);
        if (number && amount >= 0 && amount <= kMaxPrize) prize_ = amount;
    }
    // Both tables lay out the same hands: the finish card the server names and, when it reveals them, its hands.
    std::vector<CardMove> swaps;
    // The hands are laid out before the round hears of the end, because Relayout no longer
    // corrects the cards once roundEndLayout_ is set.
    const std::vector<CardMove> moves = table_->ShowEnd(data.cardCode.value_or(""), ToPlayers(data.hands), swaps);
    SnapIntoPlace(swaps);
    SnapIntoPlace(moves);
    std::optional<int> winner;
    if (data.playerId) {
        // An id that fits neither seat still ends the game, with no winner given, just as when the
        // message names nobody.
        winner = round_->SeatOf(*data.playerId);
        if (!winner) zt::Log::Warning("Rummy on_game_ended names " + *data.playerId + ", neither seat");
    }
    round_->GameEndged(winner, EndReasonFromWire(data.reason.value_or("")));
}

void GameManager::SnapIntoPlace(const std::vector<CardMove>& moves) {
    // Call it after all holder changes are done: a pose depends on the card's index and the size
    // of its hand, so a later move could make it wrong. Cards without a view are skipped.
    for (const CardMove& move : moves) {
        if (CardView* view = ViewOf(move.card)) view->SnapTo(PoseOf(*move.card), move.card->isReversed());
    }
}

void GameManager::EndThisGame() {
    OnGameFinishedCB.Emit();
    node()->StopRoutine(automaticRoutine_);
    // The drag is stopped before the hands are locked and before roundEndLayout_ is set, so the
    // card is no longer in the air when the final layout begins.
    if (dragged_ != nullptr) dragged_->ForceStopDrag();
    UnzoomAll();
    table_->playerHand.LockHand();
    table_->opponentHand.LockHand();
    // From here on Relayout moves no cards and pile taps and new drags are refused; the round end
    // screen is started after that and is handed this object.
    roundEndLayout_ = true;
    if (nodes_.discardButton != nullptr) nodes_.discardButton->node()->SetActive(false);
    if (nodes_.roundEndScreen != nullptr) nodes_.roundEndScreen->EndRound(*this);
}

}  // namespace Rummy
