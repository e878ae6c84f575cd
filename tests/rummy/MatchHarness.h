#pragma once
// The server's messages of a match of several rounds, for the table tests: a deal that names its round and the
// match so far, a round's end with each seat's scores, and the match's end. The seats are "me" and "them".
#include <optional>
#include <string>

#include "TableHarness.h"

namespace Rummy::Testing {

// Round 2's hands: other cards than round 1's.
inline constexpr const char* kMine2 = "AH 2H 3H 5S 5D 5C 8S 9D 0H JH KC 4S 6D";
inline constexpr const char* kTheirs2 = "AC 2C 4D 6H 7C 8H 9H 0S JS QS KH 3D 2D";
inline constexpr const char* kFirst2 = "QC";

inline zt::MatchScore Score(const std::string& id, int match, std::optional<int> round = std::nullopt) {
    zt::MatchScore score;
    score.playerId = id;
    if (round) {
        score.roundScore = std::to_string(*round);
        score.matchScore = std::to_string(match);
    } else {
        score.score = std::to_string(match);
    }
    return score;
}

inline zt::PlayerCardsReponce MatchDeal(int round, const std::string& mode, int roundsTotal, int mine, int theirs,
                                        const std::string& me = kMine, const std::string& them = kTheirs,
                                        const std::string& last = kFirstDiscard) {
    zt::PlayerCardsReponce deal = MakeDeal(me, them, last);
    deal.round = std::to_string(round);
    deal.mode = mode;
    deal.roundsTotal = std::to_string(roundsTotal);
    deal.poolLimit = mode == "pool101" ? "101" : (mode == "pool201" ? "201" : "0");
    deal.matchScores = std::vector<zt::MatchScore>{Score("me", mine), Score("them", theirs)};
    deal.settlesTimeouts = true;
    return deal;
}
// `mine` and `theirs` are the match scores after the round; the round's score goes to the winner's, or in a pool
// (`loserGains`) to the loser's.
inline zt::RoundEndedData RoundEnd(int round, int roundsTotal, const std::string& winner, const std::string& reason,
                                   int roundScore, int mine, int theirs, bool nextRound, bool loserGains = false) {
    zt::RoundEndedData end;
    end.round = std::to_string(round);
    end.roundsTotal = std::to_string(roundsTotal);
    end.playerId = winner;
    end.reason = reason;
    end.roundScore = std::to_string(roundScore);
    const std::string gainer = loserGains ? (winner == "me" ? "them" : "me") : winner;
    end.scores = std::vector<zt::MatchScore>{Score("me", mine, gainer == "me" ? roundScore : 0),
                                             Score("them", theirs, gainer == "them" ? roundScore : 0)};
    end.nextRound = nextRound ? "true" : "false";
    end.nextDealSeconds = "5";
    return end;
}
inline zt::GameEndedData MatchEnd(const std::string& winner, const std::string& reason, const std::string& prize) {
    zt::GameEndedData end;
    end.playerId = winner;
    end.reason = reason;
    end.prize = prize;
    return end;
}

}  // namespace Rummy::Testing
