#pragma once
// One seat's score in a Rummy match of several rounds (Rummy server `deal_cards` `matchScores`, `on_round_ended`
// `scores`): its running match score and, at a round's end, what that round added. The numbers are read as text,
// written either as JSON numbers or as strings.

#include <optional>
#include <string>

#include "platform/json/JsonTypes.h"

namespace zt {

struct MatchScore {
    std::optional<std::string> playerId;
    std::optional<std::string> score;       // deal_cards: the match score before this deal
    std::optional<std::string> roundScore;  // on_round_ended: the round's points for this seat
    std::optional<std::string> matchScore;  // on_round_ended: the match score after the round

    template <class V>
    void Visit(V& v) {
        v("playerId", playerId);
        v("score", score);
        v("roundScore", roundScore);
        v("matchScore", matchScore);
    }

    friend bool operator==(const MatchScore&, const MatchScore&) = default;
};

}  // namespace zt
