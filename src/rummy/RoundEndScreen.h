#pragma once
// RoundEndScreen is the table's round-end screen: it lays both hands out face up (melds with gaps between them,
// deadwood apart), counts each side's deadwood with flying score bubbles, names and scores the winner (the
// loser's deadwood minus the winner's, plus 25 for a gin), and then closes the game and returns to the main
// menu. The winner is the first entry of the match's `winner` list when the server has recorded it (read again
// with getMatch), otherwise the seat whose turn it was. The score shows this client's view of the hands; the
// contest's result is the server's. In a match of several rounds the screen then shows the standings (the coming
// round, each seat's match score, the countdown to the server's next deal) instead of closing the game, and the
// held deal starts the next round; the match's end shows the winner of the match, why it ended and the prize, and
// only then does the table close and return to the main menu. A scene-wide screen of the Rummy scene. Main thread
// only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "rummy/ScoreBall.h"
#include "rummy/TableReport.h"

namespace zt {
class Image;
class Label;
class Node;
}  // namespace zt

namespace Rummy {

class GameManager;
class Card;
class FullscreenTextMessage;

class RoundEndScreen : public zt::Component {
  public:
    static RoundEndScreen* Create(zt::Node* parent);
    static RoundEndScreen* Instance();

    void Awake() override;
    void OnDestroy() override;

    // Shows the screen and runs the round-end sequence for the manager's two hands (local first).
    void EndRound(GameManager& manager);
    void Hide();

    // The winner recorded for the match (the first entry of its `winner` list), or none. The default asks the REST
    // server (getMatch); tests replace it.
    std::function<zt::Task<std::optional<std::string>>(std::string matchId)> loadRecordedWinner;
    // Whether to load the main menu at the end (the bot's report is written first either way).
    bool returnToMainMenu = true;

    // Raised once the round is scored, with the outcome. In a match of several rounds: at each round end that
    // another round follows (`matchOver` false), and once at the match's end (`matchOver` true; the bot writes its
    // report from that one).
    zt::Signal<const RoundOutcome&> onRoundScored;

    [[nodiscard]] int totalScore() const { return totalScore_; }
    [[nodiscard]] const RoundOutcome& outcome() const { return outcome_; }
    [[nodiscard]] bool Showing() const;
    // Area-local slot x of each card laid in a row, for tests: [seat][0 melds, 1 deadwood].
    [[nodiscard]] const std::vector<Card*>& AreaCards(int seat, int row) const { return areaCards_[seat][row]; }
    [[nodiscard]] int GapCount(int seat) const { return gaps_[seat]; }

    // The winner's name followed by " Won", as shown.
    [[nodiscard]] const std::string& winnerText() const { return winnerText_; }
    // Why the round ended (when not by a declaration) and the prize, as shown under the title.
    [[nodiscard]] const std::string& detailText() const { return detailText_; }
    // The standings panel, shown between the rounds of a match and at its end.
    [[nodiscard]] bool StandingsShown() const;

    // The standings' texts, as shown: the title, each seat's name and score, the line under them and the note.
    zt::Node* standings = nullptr;
    zt::Label* standingsTitle = nullptr;
    zt::Label* standingsNames[2] = {nullptr, nullptr};
    zt::Label* standingsScores[2] = {nullptr, nullptr};
    zt::Label* standingsLine = nullptr;
    zt::Label* standingsNote = nullptr;

    FullscreenTextMessage* fullscreenMessage = nullptr;
    zt::Label* detailLabel = nullptr;
    zt::Label* names[2] = {nullptr, nullptr};
    zt::Label* scores[2] = {nullptr, nullptr};
    zt::Image* avatars[2] = {nullptr, nullptr};
    ScoreBall balls[2];  // each area's
    ScoreBall meetingBall;

  private:
    // The screen's parts, built once by Create: a seat's area panel and ball, the standings panel.
    void BuildSeat(int seat);
    void BuildStandings();
    // The round end, step by step: the seats, both hands laid out, the winner, each side's deadwood counted, the
    // round's points flown to the winner, the bonus; then the table closes (or, in a match, the standings show).
    zt::Task<void> Sequence(GameManager* manager);
    zt::Task<void> LoadRecordedWinner(std::string matchId);
    void ShowSeats(const GameManager& manager);
    zt::Task<void> LayHands(GameManager& manager);
    zt::Task<void> LayRow(GameManager* manager, const std::vector<Card*>& cards, zt::Vec2 origin, int seat, int row);
    // The winner: the server's record when it has one, else the seat whose turn it was.
    int ChooseWinner(const GameManager& manager);
    zt::Task<void> CountDeadwood(GameManager* manager, int seat);
    // The round's points from both deadwood counts (in a match, the server's); returns the winner's new score.
    int ScoreRound(const GameManager& manager, int winner, int loser);
    void ShowWinner(const GameManager& manager, int winner);
    void FlyTotalsToWinner(int winner, int loser, int newScore);
    void AddBonus(const GameManager& manager, int winner);
    // Between the rounds of a match: the standings until the next deal (then the next round) or the match's end.
    zt::Task<void> Standings(GameManager* manager);
    void ShowStandings(const GameManager& manager);
    void ShowMatchEnd(const GameManager& manager);
    void LeaveTable(GameManager* manager);

    // The round end's pauses are this much of their length (a match of several rounds shows it briskly).
    static constexpr double kMatchPace = 0.5;
    double pace_ = 1.0;
    zt::Node* savedLayerParent_ = nullptr;
    zt::Node* cardsLayer_ = nullptr;
    int totalScore_ = 0;
    // The server's recorded winner, once asked (kept here: the answer may come after the sequence has moved on).
    std::optional<std::string> recordedWinner_;
    bool winnerLoaded_ = false;
    // The totals that have reached the meeting point (their tweens outlive the step that started them).
    int ballsArrived_ = 0;
    std::string winnerText_;
    std::string detailText_;
    RoundOutcome outcome_;
    std::vector<Card*> areaCards_[2][2];
    int gaps_[2] = {0, 0};
    zt::Vec2 ballHome_[2];
    zt::Vec2 meetingHome_;
};

}  // namespace Rummy
