#pragma once
// TableReport writes the table as this client sees it as JSON, for the bot's report file: both hands (cards in
// row order, melds, deadwood), the piles, the winner and the scores. The end-to-end test compares the reports of
// two clients of one game. Stateless.
#include <optional>
#include <string>

namespace Rummy {

class GameManager;

struct RoundOutcome {
    std::optional<int> winnerSeat;
    std::string winnerSource;  // "match" (the server's record) or "turn" (the seat whose turn it was)
    int totalScore = 0;
    int scores[2] = {0, 0};
    std::string reason;     // "round_end" or "end_game"
    std::string endReason;  // the server's: "declared", "invalid_declaration", "turn_limit", "player_left"
    double prize = 0;       // what the server said it paid the winner
    // A match of several rounds: false at the end of a round that another follows (the standings show), true once
    // the match (or a game of one round) is over.
    bool matchOver = true;
};

class TableReport {
  public:
    [[nodiscard]] static std::string Build(const GameManager& manager, const RoundOutcome& outcome);
};

}  // namespace Rummy
