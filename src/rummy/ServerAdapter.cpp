#include "rummy/ServerAdapter.h"

#include <cmath>
#include <cstdlib>

#include "net/RummySocketServer.h"
#include "platform/log/Log.h"
#include "rummy/GameManager.h"
#include "rummy/PayloadRecords.h"

namespace Rummy {

namespace {

constexpr int kLocal = RoundState::kLocalSeat;
constexpr int kOpponent = RoundState::kOpponentSeat;
// A prize beyond any contest's is not believed (nor shown).
constexpr double kMaxPrize = 1e9;
// The cards a hand holds between turns.
constexpr std::size_t kHandSize = 13;

// Decimal text of a sane amount; anything else is no prize.
std::optional<double> ReadPrize(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    char* end = nullptr;
    const double amount = std::strtod(text->c_str(), &end);
    const bool number = end != text->c_str() && *end == '\0' && std::isfinite(amount);
    if (!number || amount < 0 || amount > kMaxPrize) return std::nullopt;
    return amount;
}

}  // namespace

void ServerAdapter::Subscribe(zt::RummySocketServer& connection) {
    subscriptions_.Clear();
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

void ServerAdapter::StartTurn(const std::string& playerId) {
    manager_.StartTurn(playerId);
}

void ServerAdapter::NextTurn(const std::string& playerId) {
    manager_.NextTurn(playerId);
}

void ServerAdapter::CardFetched(const zt::FetchedCardData& data) {
    if (manager_.round() == nullptr || !data.card || !data.card->code) {
        zt::Log::Warning("Rummy card_fetched without a card code; ignored");
        return;
    }
    manager_.CardFetched(ToWire(*data.card));
}

void ServerAdapter::CardTakenFromDeck(const zt::CardDropped& data) {
    const RoundState* round = manager_.round();
    if (round == nullptr || !round->AppliesOpponentMoves()) return;
    if (data.playerId && round->SeatOf(*data.playerId) != kOpponent) {
        zt::Log::Warning("Rummy card_taken_from_deck names no opponent seat; ignored");
        return;
    }
    manager_.OpponentTookFromStock(data.cardCode.value_or(""));
}

void ServerAdapter::CardDropped(const zt::CardDropped& data) {
    if (data.decidedBy) {
        ServerPlayedLocalTurn(data);
        return;
    }
    const RoundState* round = manager_.round();
    if (round == nullptr || !round->AppliesOpponentMoves()) return;
    const auto seat = data.playerId ? round->SeatOf(*data.playerId) : std::nullopt;
    if (seat != kOpponent || !data.cardCode) {
        zt::Log::Warning("Rummy card_dropped without the opponent's id or a card code; ignored");
        return;
    }
    manager_.OpponentDiscarded(*data.cardCode);
}

void ServerAdapter::ServerPlayedLocalTurn(const zt::CardDropped& data) {
    const RoundState* round = manager_.round();
    if (round == nullptr || round->IsOver()) return;
    if (!round->ServerSettlesTimeouts() || data.decidedBy != "server") {
        zt::Log::Warning("Rummy card_dropped decided by \"" + data.decidedBy.value_or("") +
                         "\" from a server that does not settle timeouts; ignored");
        return;
    }
    const auto seat = data.playerId ? round->SeatOf(*data.playerId) : std::nullopt;
    const std::vector<std::string> hand = data.hand.value_or(std::vector<std::string>{});
    const std::vector<std::string> discard = data.discard.value_or(std::vector<std::string>{});
    if (seat != kLocal || hand.size() != kHandSize || discard.empty() || discard.back() != data.cardCode) {
        zt::Log::Warning(
            "Rummy card_dropped decided by the server without the local seat, its hand or its discard "
            "on top of the pile; ignored");
        return;
    }
    manager_.TakeServerTurn(hand, discard, *data.cardCode);
}

void ServerAdapter::OnCardTakenFromPile(const zt::CardDropped& /*data*/) {
    const RoundState* round = manager_.round();
    if (round == nullptr || !round->AppliesOpponentMoves()) return;
    manager_.OpponentTookFromDiscardPile();
}

void ServerAdapter::turn_passed() {
    manager_.TurnPassed();
}

void ServerAdapter::OnShufflePile(const zt::PileShuffled& data) {
    manager_.ShufflePile(data.topCard && data.topCard->code ? *data.topCard->code : std::string{});
}

void ServerAdapter::GameFinished(const zt::TextMap& /*data*/) {
    manager_.EndedEarly();
}

void ServerAdapter::GameEndged(const zt::GameEndedData& data) {
    RoundEnd end;
    end.winnerId = data.playerId;
    end.reason = EndReasonFromWire(data.reason.value_or(""));
    end.finishCode = data.cardCode.value_or("");
    end.hands = ToPlayers(data.hands);
    end.prize = ReadPrize(data.prize);
    manager_.EndRound(end);
}

}  // namespace Rummy
