#pragma once
// ConnectionOverlay is what a game table shows about its line to the game server. While the line is down it says
// "Reconnecting…" over the board once the line has been down for two seconds (a shorter blip shows nothing), and
// hides again when Socket.IO recovers the session. When recovery fails (the line stayed down past the server's
// recovery window, the server refused the reconnection or came back without the session) it says that the
// connection to the game was lost, fetches the match's result from the server (getMatch) and offers the way back
// to the main menu. Both the Ludo and the Rummy table put one over their board and feed it their connection's news.
//
// Owned by the table's scene (a component on a full-screen node it creates); main thread only. Time is measured on
// a real clock, not the scene's (possibly scaled) game time, because the recovery window is the server's; tests
// give it their own clock.
#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"

namespace zt {

class Button;
class Label;
class Node;

class ConnectionOverlay : public Component {
  public:
    static constexpr const char* kTypeName = "ConnectionOverlay";
    // A blip shorter than this shows nothing.
    static constexpr double kShowAfterSeconds = 2.0;
    // The server keeps a lost session this long (its connection state recovery window); after it nothing comes back.
    static constexpr double kGiveUpAfterSeconds = 60.0;

    enum class LineState { Up, Down, Lost };

    // Makes the overlay on a new full-screen child of `parent` (put it last, above the board). `matchId` is the
    // match whose result is fetched when the line is lost; `localId` the local player's id (to word the result).
    static ConnectionOverlay* Create(Node& parent, std::string matchId, std::string localId);

    void LineDown();
    // The line is back: `sessionKept` false means the game's events of the gap are gone (a new session after the
    // game started), which is the same as a lost line.
    void LineUp(bool sessionKept);
    // Recovery failed; `why` goes to the log.
    void LineLost(const std::string& why);

    void Update(float deltaTime) override;

    // Seconds since an arbitrary start; the default is the steady clock.
    void SetClock(std::function<double()> now) { now_ = std::move(now); }

    // Raised once when the line is lost: the table stops playing and leaves the game server.
    Signal<> onLost;
    // "Main Menu" was pressed.
    Signal<> onMainMenu;

    [[nodiscard]] LineState State() const { return state_; }
    [[nodiscard]] Node* ReconnectingPanel() const { return reconnecting_; }
    [[nodiscard]] Node* LostPanel() const { return lost_; }
    [[nodiscard]] Label* ResultLabel() const { return result_; }
    [[nodiscard]] Node* MainMenuButton() const { return menuButton_; }
    // The result line once fetched ("" while loading).
    [[nodiscard]] const std::string& ResultText() const { return resultText_; }
    [[nodiscard]] bool ResultLoaded() const { return resultLoaded_; }

  private:
    void Build();
    void Lose(const std::string& why);
    Task<void> FetchResult();
    [[nodiscard]] double Now() const;

    std::string matchId_;
    std::string localId_;
    std::function<double()> now_;
    LineState state_ = LineState::Up;
    double downSince_ = 0.0;
    Node* reconnecting_ = nullptr;
    Node* lost_ = nullptr;
    Label* result_ = nullptr;
    Node* menuButton_ = nullptr;
    std::string resultText_;
    bool resultLoaded_ = false;
    ConnectionBag connections_;
};

}  // namespace zt
