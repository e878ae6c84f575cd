#pragma once
// MatchState follows a Rummy match of several rounds on this table: the contest's mode, which round is being
// played, how many the match has (Points 1, Deals 2 and a decider after a tie, pools until a seat reaches the
// limit), each seat's match score, the last round's result and whether another deal follows. The server decides all
// of it (each deal names its round and the scores before it, each round end the scores after it); this class keeps
// what the server said, answers which deal comes next, and words the standings shown between rounds. A deal without
// the match members comes from a server that plays one round a game: then there is no MatchState at all.
// Owner: the round controller (or a test). Main thread only.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rummy/rules/RummyTypes.h"
#include "rummy/rules/WireCard.h"

namespace Rummy {

enum class MatchMode { Points, Pool101, Pool201, Deals };

// "points", "pool101", "pool201", "deals"; none for anything else.
[[nodiscard]] std::optional<MatchMode> MatchModeFromWire(std::string_view mode);

struct SeatScore {
    std::string playerId;
    int roundScore = 0;  // what the round added (round ends only)
    int matchScore = 0;
};

// What a deal says about the match: its round and the scores before it.
struct MatchDeal {
    int round = 1;
    MatchMode mode = MatchMode::Points;
    int roundsTotal = 1;  // 0: until the pool limit
    int poolLimit = 0;
    std::vector<SeatScore> scores;
};

// What the server says at the end of a round of such a match.
struct RoundResult {
    int round = 1;
    int roundsTotal = 1;
    std::optional<std::string> winnerId;
    EndReason reason = EndReason::Declared;
    std::string finishCode;
    int roundScore = 0;
    std::vector<SeatScore> scores;
    std::vector<DealPlayer> hands;
    bool nextRound = false;
    int nextDealSeconds = 5;
};

// What a match settled by points did with the entries it held, in rupees as the server words them ("20.00"): the
// entry held from each player, what the loser paid, the part of its entry returned to it, and what the winner
// received on top of its own entry.
struct PointsSettlement {
    std::string held, paid, returned, prize;
};

// A plain amount of rupees as text: digits with at most two decimals ("7.5", "12.50"), at most a billion; none for
// anything else.
[[nodiscard]] std::optional<double> ReadRupees(std::string_view text);

// The line under a match's result: why it ended and, for a match settled by points, what became of the entries
// ("Entry ₹20.00 each  ·  Loser paid ₹7.50, ₹12.50 returned  ·  Prize ₹6.75"); else the prize alone.
[[nodiscard]] std::string MatchEndNote(EndReason reason, const std::optional<PointsSettlement>& settlement,
                                       std::optional<double> prize);

class MatchState {
  public:
    explicit MatchState(const MatchDeal& first);

    // Whether a later deal is the one expected next: the round after the last one that ended, after a round end
    // that announced it (logged when not; such a deal is not played).
    [[nodiscard]] bool IsNextDeal(const MatchDeal& deal) const;
    // The next round starts with `deal`: false (nothing changes) when it is not the one expected next.
    bool AcceptDeal(const MatchDeal& deal);
    // The round end; false (logged) when it names another round than the one being played.
    bool EndRound(const RoundResult& result);
    // The match is over (the server's on_game_ended came): no deal is expected any more.
    void EndMatch() { over_ = true; }

    [[nodiscard]] MatchMode mode() const { return mode_; }
    [[nodiscard]] int round() const { return round_; }
    [[nodiscard]] int roundsTotal() const { return roundsTotal_; }
    [[nodiscard]] int poolLimit() const { return poolLimit_; }
    [[nodiscard]] bool IsPool() const { return mode_ == MatchMode::Pool101 || mode_ == MatchMode::Pool201; }
    // The current round has ended (its round end came) and the next deal has not.
    [[nodiscard]] bool BetweenRounds() const { return roundEnded_; }
    // The last round end said another deal follows, and the match is not over.
    [[nodiscard]] bool NextRoundExpected() const { return roundEnded_ && nextRound_ && !over_; }
    [[nodiscard]] bool IsOver() const { return over_; }
    [[nodiscard]] int nextDealSeconds() const { return nextDealSeconds_; }
    [[nodiscard]] const std::optional<RoundResult>& lastRound() const { return lastRound_; }
    // Every round end of the match so far, in order.
    [[nodiscard]] const std::vector<RoundResult>& rounds() const { return rounds_; }
    // The seat's match score (0 for a seat the server never named).
    [[nodiscard]] int MatchScoreOf(std::string_view playerId) const;

    // The standings' title between rounds: the coming round, "Round 2 of 2" (or "Round 3" in a pool, which has no
    // fixed length); "Match over" once no deal follows.
    [[nodiscard]] std::string StandingsTitle() const;
    // "Next deal in 5"; "Dealing…" once the time is up.
    [[nodiscard]] static std::string NextDealText(int seconds);
    // A seat's line of the standings: its match score, and in a pool the limit ("41 / 101").
    [[nodiscard]] std::string ScoreText(std::string_view playerId) const;

  private:
    void TakeScores(const std::vector<SeatScore>& scores);

    MatchMode mode_;
    int round_;
    int roundsTotal_;
    int poolLimit_;
    std::vector<SeatScore> scores_;
    std::optional<RoundResult> lastRound_;
    std::vector<RoundResult> rounds_;
    bool roundEnded_ = false;
    bool nextRound_ = false;
    bool over_ = false;
    int nextDealSeconds_ = 5;
};

}  // namespace Rummy
