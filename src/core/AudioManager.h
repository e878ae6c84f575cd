#pragma once
// AudioManager is the game's face of the platform's audio player (SDL's audio device, or silence when headless): the
// lobby's and the Ludo table's music and effects by name (the player holds the named clips and their volumes; a
// name it lacks plays nothing and the current music goes on) and the two mute switches. It survives scene changes
// so music and mute state carry over; the switches are not stored, so every start begins with sound on. Without a
// player (tests) it keeps only its state. Main thread only.
#include <string>

#include "core/Singletons.h"
#include "platform/engine/Component.h"

namespace zt {

class AudioManager : public Component, public SingletonWithGameobject<AudioManager> {
  public:
    static constexpr const char* kTypeName = "AudioManager";

    // Keeps the manager alive across scene changes (it lives on the persistent root).
    void Initialize() {}
    void PlayMusic(const std::string& name);
    void StopMusic();
    void PlayEffect(const std::string& name);
    void PlayEffect(const std::string& name, int loops);
    void ToggleMusic();
    void ToggleSFX();
    [[nodiscard]] bool IsMusicMuted() const { return isMusicMuted; }
    [[nodiscard]] bool IsSFXMuted() const { return isSfxMuted; }
    // The music last started through PlayMusic ("" when none or stopped).
    [[nodiscard]] const std::string& CurrentMusic() const { return currentMusic_; }

    bool isMusicMuted = false;
    bool isSfxMuted = false;

  private:
    std::string currentMusic_;
};

}  // namespace zt
