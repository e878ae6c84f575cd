#pragma once
// The home tab of the main menu. HomeScreenController shows the player's avatar and greeting (kept current from
// the user data context), starts the lobby music, opens the Ludo and the Rummy mode sheets from the game tiles
// with their live online counts, answers "Coming Soon" for games not offered yet, and offers the name prompt to a
// player without a name each time the main menu is entered. HeroBannerController fetches the offer banners once
// per scene, downloads their pictures one after another (a failed one is skipped) and rotates them every
// bannerDisplayTime seconds while the banner area is active. Owned by their nodes; main thread only.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"
#include "ui/nav/PageController.h"

namespace zt {

class Image;
class Label;
class ProfilePhoto;
class ScrollRect;
struct ProfileData;

class HomeScreenController : public PageController {
  public:
    static constexpr const char* kComingSoon = "Coming Soon";
    static constexpr const char* kCountsShownLog = "Home page: contest counts shown";

    void Start() override;
    void OnShown() override;
    void OnLudoButtonPressed();
    void OnRummyButtonPresses();
    void ComingsoonButton();

    bool isLoaded = false;
    ProfilePhoto* profilePhoto = nullptr;
    Label* greeting = nullptr;
    Label* ludoOnlineLabel = nullptr;
    Label* rummyOnlineLabel = nullptr;

  private:
    void ShowProfile(const ProfileData& data);
    void ShowOnlineCounts();
    ConnectionBag connections_;
    bool countsShown_ = false;
};

class HeroBannerController : public Component {
  public:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    Node* child = nullptr;  // the banner template
    std::vector<Image*> childrens;
    ScrollRect* scrollRect = nullptr;
    float bannerDisplayTime = 10;
    bool isShown = false;

  private:
    Task<void> Load();
    Task<void> Rotate();
    void StartRotation();
    RoutineHandle rotation_;
};

}  // namespace zt
