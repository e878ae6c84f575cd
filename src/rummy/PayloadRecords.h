#pragma once
// The game server's payload models turned into the plain records the Rummy rules read (WireCard, DealPlayer,
// DealMessage, MatchDeal, RoundResult), so that the rules never depend on the JSON layer. Missing members read as
// empty; numbers that are no plain decimal read as missing.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "core/models/CardData.h"
#include "core/models/PlayerCardsReponce.h"
#include "core/models/PlayersData.h"
#include "core/models/RoundEndedData.h"
#include "rummy/rules/MatchState.h"
#include "rummy/rules/WireCard.h"

namespace Rummy {

inline WireCard ToWire(const zt::CardData& data) {
    return WireCard{data.code.value_or(""), data.value.value_or(""), data.suit.value_or("")};
}

inline std::vector<DealPlayer> ToPlayers(const std::optional<std::vector<zt::PlayersData>>& players) {
    std::vector<DealPlayer> entries;
    for (const zt::PlayersData& player : players.value_or(std::vector<zt::PlayersData>{})) {
        DealPlayer entry;
        entry.playerId = player.playerId.value_or("");
        for (const zt::CardData& card : player.cards.value_or(std::vector<zt::CardData>{})) {
            entry.cards.push_back(ToWire(card));
        }
        entry.hiddenCount = static_cast<std::size_t>(std::max(0, player.cardCount.value_or(0)));
        entries.push_back(std::move(entry));
    }
    return entries;
}

// A whole number written in plain decimal ("5", "-3"); none for anything else.
inline std::optional<int> ToInt(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    int value = 0;
    const char* end = text->data() + text->size();
    const auto [at, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc{} || at != end) return std::nullopt;
    return value;
}

inline std::vector<SeatScore> ToScores(const std::optional<std::vector<zt::MatchScore>>& scores) {
    std::vector<SeatScore> seats;
    for (const zt::MatchScore& score : scores.value_or(std::vector<zt::MatchScore>{})) {
        if (!score.playerId) continue;
        SeatScore seat;
        seat.playerId = *score.playerId;
        seat.roundScore = ToInt(score.roundScore).value_or(0);
        seat.matchScore = ToInt(score.matchScore ? score.matchScore : score.score).value_or(0);
        seats.push_back(std::move(seat));
    }
    return seats;
}

// The match a deal belongs to; none for a deal without the match members (an older server's single round) or
// with a round or mode that cannot be read.
inline std::optional<MatchDeal> ToMatchDeal(const zt::PlayerCardsReponce& response) {
    const std::optional<int> round = ToInt(response.round);
    const std::optional<MatchMode> mode = response.mode ? MatchModeFromWire(*response.mode) : std::nullopt;
    if (!round || *round < 1 || !mode) return std::nullopt;
    MatchDeal deal;
    deal.round = *round;
    deal.mode = *mode;
    const bool pool = *mode == MatchMode::Pool101 || *mode == MatchMode::Pool201;
    const int defaultRounds = *mode == MatchMode::Deals ? 2 : (pool ? 0 : 1);
    deal.roundsTotal = std::max(0, ToInt(response.roundsTotal).value_or(defaultRounds));
    const int defaultLimit = *mode == MatchMode::Pool101 ? 101 : (*mode == MatchMode::Pool201 ? 201 : 0);
    deal.poolLimit = std::max(0, ToInt(response.poolLimit).value_or(defaultLimit));
    deal.scores = ToScores(response.matchScores);
    return deal;
}

inline RoundResult ToRoundResult(const zt::RoundEndedData& data) {
    RoundResult result;
    result.round = ToInt(data.round).value_or(0);
    result.roundsTotal = std::max(0, ToInt(data.roundsTotal).value_or(0));
    result.winnerId = data.playerId;
    result.reason = EndReasonFromWire(data.reason.value_or(""));
    result.finishCode = data.cardCode.value_or("");
    result.roundScore = std::max(0, ToInt(data.roundScore).value_or(0));
    result.scores = ToScores(data.scores);
    result.hands = ToPlayers(data.hands);
    result.nextRound = data.nextRound == "true";
    result.nextDealSeconds = ToInt(data.nextDealSeconds).value_or(5);
    return result;
}

inline DealMessage ToDeal(const zt::PlayerCardsReponce& response) {
    DealMessage deal;
    if (response.lastCard) deal.lastCard = ToWire(*response.lastCard);
    deal.players = ToPlayers(response.players);
    deal.hiddenHands = response.hiddenHands.value_or(false);
    deal.settlesTimeouts = response.settlesTimeouts.value_or(false);
    return deal;
}

}  // namespace Rummy
