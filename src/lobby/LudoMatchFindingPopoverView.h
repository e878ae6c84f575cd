#pragma once
// LudoMatchFindingPopoverView is the wait for opponents, for Ludo and Rummy alike: a sheet with the player's
// picture, cycling placeholder pictures, a 60-second countdown and a typed status line. Three seconds after it
// opens it joins the contest's queue through a MultiplayerManager on its own node. On `match_found` it looks the
// match up, shows the opponents, counts "Starting Game in" 3, 2, 1 and loads the table by name ("GameScene", or
// "Game" for a Rummy contest). With no match within the minute it says "Match Not Found." with "Try Again" and
// "Cancel"; a refusal by the server ends the wait at once with the server's reason.
//
// Money is at stake once `match_found` has arrived (the server has taken the entry fee): from then on the back
// arrow is hidden, the back key leaves the sheet alone and the table always loads, also when the match lookup
// fails (the player is told, and the table reads the match itself), when the sheet was already closing, or when
// it came in the countdown's last second. "Match Not Found." shows only after the queue has been left.
// Owned by its node in the main-menu scene; main thread only.
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "ui/nav/PopoverView.h"

namespace zt {

class Button;
class Image;
class Label;
class MultiplayerManager;
class ProfilePhoto;

class LudoMatchFindingPopoverView : public PopoverView {
  public:
    static constexpr const char* kNotFound = "<b>Match Not Found.</b>\nWe were not able to find match for you.";
    static constexpr const char* kLookupFailed =
        "Your match was found, but its details could not be loaded.\nThe game is starting anyway.";
    static constexpr float kTimeOut = 60;

    static LudoMatchFindingPopoverView* Create(Node* canvas);

    void Show() override;
    void Show(const ArgumentList& args) override;
    void Hide() override;
    void OnFocus(bool) override {}
    [[nodiscard]] bool AllowsGoingBack() const override { return !matchFound; }
    void OnBackButtonPressed();

    [[nodiscard]] bool MatchFound() const { return matchFound; }
    [[nodiscard]] MultiplayerManager* Manager() const { return mManager; }
    // The scene the contest's table is loaded by.
    [[nodiscard]] static std::string SceneNameFor(const std::string& contestId);

    std::vector<Image*> photos;  // the cycling placeholders
    Node* photo = nullptr;       // the local player's picture frame
    Label* timerLabel = nullptr;
    Label* statusLabel = nullptr;
    ProfilePhoto* userPhoto = nullptr;
    ProfilePhoto* opponentPhoto = nullptr;
    std::vector<ProfilePhoto*> opponentPhotos;
    Node* vs = nullptr;
    Button* backButton = nullptr;
    float timeOut = kTimeOut;
    MultiplayerManager* mManager = nullptr;
    std::string contestID;
    bool matchFound = false;

  private:
    void StartSearch();
    Task<void> Intro();
    Task<void> Cycle();
    Task<void> Timer();
    Task<void> FindMatch();
    Task<void> OnMatchFound(std::string matchId);
    Task<void> TypeStatus(std::string text);
    void OnMatchNotFound();
    void OnMatchRefused(const std::string& message);
    void ResetView();
    void StopRoutines();
    void DropManager();

    RoutineHandle intro_, cycle_, timer_, search_, typing_, found_;
    Connection matchFoundConnection_, refusedConnection_;
    bool closing_ = false;
};

}  // namespace zt
