#pragma once
// GameoverViewController is the GameOver scene: it reloads the finished match from the server and shows its winner
// list as result rows in finishing order (rank, name, photo, the prize for the first row and the lost entry fee for
// the others), then the win presentation when that list starts with the local user and the loss presentation
// otherwise, and goes back to the main menu. Every id of the list keeps its row: a profile that cannot be fetched
// shows a fallback name, so a failed fetch never moves a loser into the winner's row. A match that cannot be loaded
// or has no winners yet shows a clear message and the way back. Once the result (or the failure) is shown it
// raises onResultShown with the final table and the list shown (the bot's report). The scene's controller; main
// thread only.
#include <optional>
#include <string>
#include <vector>

#include "core/models/MatchData.h"
#include "core/models/TableData.h"
#include "core/models/UserData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"

namespace zt {
class Button;
class CanvasGroup;
class Label;
class Node;
}  // namespace zt

namespace zt::ludo {

struct GameoverListCell {
    Node* node = nullptr;
    Label* Rank = nullptr;
    Label* Name = nullptr;
    Label* WinAmt = nullptr;
    Label* Detail = nullptr;  // the server's points and why a player was out, when the table knows them
    zt::UserData userData;
};

class GameoverViewController : public Component {
  public:
    void Build(Node& root);
    void Start() override;
    void Update(float deltaTime) override;
    void OnBackButtonPresses();

    // "₹" and the prize rounded to two decimals, a half going to the even digit (17.125 -> "₹17.12", 18 -> "₹18").
    [[nodiscard]] static std::string PrizeText(double wonCoin);
    // "₹-" and the entry fee ("₹-10").
    [[nodiscard]] static std::string LossText(double bet);
    // An id of the match's winner list as the server wrote it (a JSON string, or bare text).
    [[nodiscard]] static std::string WinnerId(const std::string& jsonText);

    // Fills the rows for `players` (in finishing order) and plays the win presentation when `win`.
    void ShowResult(const std::vector<zt::UserData>& players, const zt::TableData& contest, bool win);
    void ShowFailure(const std::string& message);

    [[nodiscard]] const std::vector<GameoverListCell>& Rows() const { return players; }
    [[nodiscard]] Node* WinParent() const { return winParent_; }
    [[nodiscard]] Node* LooseParent() const { return looseParent_; }
    [[nodiscard]] Button* BackButton() const { return backButtonControl_; }
    // A line above the rows: why the local player was out, or how a tie on points was settled.
    [[nodiscard]] Label* NoteLabel() const { return note_; }
    // The row's second line from the table's final report (points, "Out: missed 3 turns"), and the note.
    [[nodiscard]] static std::string RowDetail(const struct LudoTableReport& report, const std::string& playerId);
    [[nodiscard]] static std::string Note(const struct LudoTableReport& report, const std::string& localId);
    [[nodiscard]] bool Shown() const { return shown_; }
    // The final table of the last game with the winner list shown, as JSON (LudoTableReport::ToJson).
    [[nodiscard]] std::string ReportJson() const;

    // Raised once the result or the failure message is on screen.
    Signal<> onResultShown;

  private:
    // Loading the result in its steps: the finished match (a message and nothing when it cannot be had), its
    // contest from the cached list (asked for again once; an empty contest when it is not there), and a row per
    // id of the winner list.
    Task<void> Run();
    Task<std::optional<MatchData>> LoadFinishedMatch();
    Task<TableData> FindContest(std::string contestId);
    Task<std::vector<UserData>> LoadRows(std::vector<std::string> winners, std::string localId);
    Task<void> Present(bool win);

    std::vector<GameoverListCell> players;
    Node* rowsParent_ = nullptr;
    Node* spinner_ = nullptr;
    CanvasGroup* view_ = nullptr;
    CanvasGroup* backButton_ = nullptr;
    Button* backButtonControl_ = nullptr;
    Node* winParent_ = nullptr;
    Node* winImage_ = nullptr;
    Node* trumpetLeft_ = nullptr;
    Node* trumpetRight_ = nullptr;
    Node* looseParent_ = nullptr;
    Node* looseImage_ = nullptr;
    Label* message_ = nullptr;
    Label* note_ = nullptr;
    std::string matchId;
    std::vector<std::string> winnersShown_;
    bool shown_ = false;
    ConnectionBag connections_;
};

}  // namespace zt::ludo
