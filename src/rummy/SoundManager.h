#pragma once
// SoundManager plays the Rummy table's sounds: the click (the priority sound, also used by the interface's
// buttons), the card flip, pick and drop, and the medal. A non-priority sound is skipped while the lock of the
// previous sound (SOUND_LOCK_TIME, 75 ms) is on, so a burst of card moves is heard as one. A scene-wide instance
// on the Rummy scene; it installs the interface's click hook while it lives. Main thread only.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace Rummy {

class SoundManager : public zt::Component {
  public:
    static constexpr const char* clickSound = "Click";
    static constexpr const char* reverseCardSound = "Card_Flip";
    static constexpr const char* pickCardSound = "Card_Pick";
    static constexpr const char* dropCardSound = "Card_Drop";
    static constexpr const char* obtainMedalSound = "Medal";

    // The scene's instance, or none.
    static SoundManager* Instance();

    void Awake() override;
    void OnDestroy() override;

    // Plays `clip` unless muted or, for a Normal one, inside another sound's lock time; then locks for
    // SOUND_LOCK_TIME. A High one plays even inside the lock.
    enum class Priority { Normal, High };
    void PlaySound(const std::string& clip, Priority priority);
    void PlayClickSound() { PlaySound(clickSound, Priority::High); }
    void PlayPickCardSound() { PlaySound(pickCardSound, Priority::Normal); }
    void PlayDropCardSound() { PlaySound(dropCardSound, Priority::Normal); }
    void PlayReverseCardSound() { PlaySound(reverseCardSound, Priority::Normal); }
    void PlayGetMedalSound() { PlaySound(obtainMedalSound, Priority::Normal); }

    [[nodiscard]] bool locked() const;
    bool isMuted = false;
    // The clips played, oldest first (the last 64), for tests.
    std::vector<std::string> played;

  private:
    double lockedUntil_ = -1.0;
};

}  // namespace Rummy
