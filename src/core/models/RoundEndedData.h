#pragma once
// The end of one round of a Rummy match of several rounds (Rummy server `on_round_ended`): the round's number and
// the match's length (0: until the pool limit), the round's winner and why it ended, the card on the finish pile,
// the round's score, every seat's round and match score, every hand, whether another deal follows and after how
// many seconds. The numbers and `nextRound` are read as text, written either as JSON values or as strings.

#include <optional>
#include <string>
#include <vector>

#include "core/models/MatchScore.h"
#include "core/models/PlayersData.h"
#include "platform/json/JsonTypes.h"

namespace zt {

struct RoundEndedData {
    std::optional<std::string> round;
    std::optional<std::string> roundsTotal;
    std::optional<std::string> playerId;
    std::optional<std::string> reason;
    std::optional<std::string> cardCode;
    std::optional<std::string> roundScore;
    std::optional<std::vector<MatchScore>> scores;
    std::optional<std::vector<PlayersData>> hands;
    std::optional<std::string> nextRound;
    std::optional<std::string> nextDealSeconds;

    template <class V>
    void Visit(V& v) {
        v("round", round);
        v("roundsTotal", roundsTotal);
        v("playerId", playerId);
        v("reason", reason);
        v("cardCode", cardCode);
        v("roundScore", roundScore);
        v("scores", scores);
        v("hands", hands);
        v("nextRound", nextRound);
        v("nextDealSeconds", nextDealSeconds);
    }

    friend bool operator==(const RoundEndedData&, const RoundEndedData&) = default;
};

}  // namespace zt
