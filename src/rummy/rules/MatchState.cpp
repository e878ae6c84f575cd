/*
 * Reads match modes and rupee amounts from text, and tracks a match from its first deal to its
 * end. Deals and round ends must alternate: EndRound closes the round being played, and only then
 * can AcceptDeal open the next one. Either call returns false and changes nothing when it comes
 * out of turn. Both feed the seats' scores into one list, which the standings texts read.
 */
#include "rummy/rules/MatchState.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "rummy/rules/RoundScore.h"

namespace Rummy {

std::optional<MatchMode> MatchModeFromWire(std::string_view mode) {
    if (mode == "points") return MatchMode::Points;
    if (mode == "pool101") return MatchMode::Pool101;
    if (mode == "pool201") return MatchMode::Pool201;
    if (mode == "deals") return MatchMode::Deals;
    return std::nullopt;
}

// Counts in whole paise and divides once at the end: "7.5" gives 700 + 50 = 750 paise, so 7.5.
// Signs, spaces and an empty whole part (".5") are refused.
std::optional<double> ReadRupees(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals = point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Ten digits at most keep the sum below far from overflowing.
    if (whole.empty() || whole.size() > 10 || !digits(whole) || decimals.size() > 2 || !digits(decimals)) {
        return std::nullopt;
    }
    // "7." gets past the digit checks, because an empty part counts as all digits.
    if (point != std::string_view::npos && decimals.empty()) return std::nullopt;
    long long paise = 0;
    for (char c : whole) paise = paise * 10 + (c - '0');
    paise *= 100;
    if (!decimals.empty()) paise += (decimals[0] - '0') * 10 + (decimals.size() > 1 ? decimals[1] - '0' : 0);
    // Ten digits can still exceed the limit of a billion rupees, which is 100'000'000'000 paise.
    if (paise > 100'000'000'000LL) return std::nullopt;
    return static_cast<double>(paise) / 100.0;
}

namespace {

// "₹7.50": two decimals always, as the wallet shows amounts.
std::string Rupees(double amount) {
    // Rounded, not truncated, since a product such as 7.49999 * 100 would otherwise lose a paisa.
    // A rest below ten needs its own zero: 705 paise read "7.05".
    const long long paise = std::llround(amount * 100.0);
    const long long rest = paise % 100;
    return "\u20b9" + std::to_string(paise / 100) + (rest < 10 ? ".0" : ".") + std::to_string(rest);
}

}  // namespace

std::string MatchEndNote(EndReason reason, const std::optional<PointsSettlement>& settlement,
                         std::optional<double> prize) {
    std::string note = RoundScore::EndReasonText(reason);
    const auto add = [&note](const std::string& part) {
        if (!part.empty()) note += (note.empty() ? "" : "  \u00b7  ") + part;
    };
    if (settlement) {
        const auto held = ReadRupees(settlement->held);
        const auto paid = ReadRupees(settlement->paid);
        const auto returned = ReadRupees(settlement->returned);
        if (held) add("Entry " + Rupees(*held) + " each");
        if (paid && returned) add("Loser paid " + Rupees(*paid) + ", " + Rupees(*returned) + " returned");
        // A prize passed in wins over the settlement's own. Amounts that can't be read just drop
        // out of the note.
        if (!prize) prize = ReadRupees(settlement->prize);
    }
    if (prize && *prize > 0) add("Prize " + Rupees(*prize));
    return note;
}

// The first deal's round counts as being played at once, so a round end must come before any
// further deal is accepted.
MatchState::MatchState(const MatchDeal& first)
    : mode_(first.mode), round_(first.round), roundsTotal_(first.roundsTotal), poolLimit_(first.poolLimit) {
    TakeScores(first.scores);
}

bool MatchState::IsNextDeal(const MatchDeal& deal) const {
    if (NextRoundExpected() && deal.round == round_ + 1) return true;
    zt::Log::Warning("Rummy match: a deal of round " + std::to_string(deal.round) + " after round " +
                     std::to_string(round_) + (NextRoundExpected() ? "" : " with no deal expected") + "; not played");
    return false;
}

bool MatchState::AcceptDeal(const MatchDeal& deal) {
    if (!IsNextDeal(deal)) return false;
    // Mode and pool limit stay as the first deal set them.
    round_ = deal.round;
    roundsTotal_ = deal.roundsTotal;  // a tie after the last deal adds a decider
    roundEnded_ = false;
    nextRound_ = false;
    TakeScores(deal.scores);
    return true;
}

bool MatchState::EndRound(const RoundResult& result) {
    // A repeated round end is refused too, or rounds_ would list that round twice.
    if (result.round != round_ || roundEnded_) {
        zt::Log::Warning("Rummy match: a round end of round " + std::to_string(result.round) + " while round " +
                         std::to_string(round_) + (roundEnded_ ? " has ended" : " is played") + "; ignored");
        return false;
    }
    roundEnded_ = true;
    nextRound_ = result.nextRound;
    nextDealSeconds_ = std::clamp(result.nextDealSeconds, 0, 60);
    roundsTotal_ = result.roundsTotal;
    TakeScores(result.scores);
    lastRound_ = result;
    rounds_.push_back(result);
    return true;
}

// Merges by player id: a seat missing from the list keeps its earlier score, a named one is
// replaced whole, its round score included. Seats stay in the order they were first named.
void MatchState::TakeScores(const std::vector<SeatScore>& scores) {
    for (const SeatScore& score : scores) {
        if (score.playerId.empty()) continue;
        const auto known = std::find_if(scores_.begin(), scores_.end(),
                                        [&](const SeatScore& s) { return s.playerId == score.playerId; });
        if (known == scores_.end()) {
            scores_.push_back(score);
        } else {
            *known = score;
        }
    }
}

int MatchState::MatchScoreOf(std::string_view playerId) const {
    for (const SeatScore& score : scores_) {
        if (score.playerId == playerId) return score.matchScore;
    }
    return 0;
}

std::string MatchState::StandingsTitle() const {
    if (!NextRoundExpected()) return "Match over";
    const int coming = round_ + 1;
    if (IsPool() || roundsTotal_ <= 0) return "Round " + std::to_string(coming);
    // The larger of the two avoids "Round 3 of 2" when a round follows the announced last one.
    return "Round " + std::to_string(coming) + " of " + std::to_string(std::max(roundsTotal_, coming));
}

std::string MatchState::NextDealText(int seconds) {
    if (seconds <= 0) return "Dealing\u2026";
    return "Next deal in " + std::to_string(seconds);
}

std::string MatchState::ScoreText(std::string_view playerId) const {
    const std::string score = std::to_string(MatchScoreOf(playerId));
    return IsPool() && poolLimit_ > 0 ? score + " / " + std::to_string(poolLimit_) : score;
}

}  // namespace Rummy
