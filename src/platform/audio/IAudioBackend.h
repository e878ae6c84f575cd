#pragma once
// IAudioBackend is what plays sound: clips loaded by name, one music channel that loops, a dedicated effect
// player (for effects that repeat and must stop after a set time) and any number of one-shot effects layered
// over each other. Muting silences a channel without stopping it. Implemented on SDL's audio device with our own
// mixer, and by a null backend (headless runs and tests). Main thread only.
#include <optional>
#include <string>

#include "platform/audio/AudioClip.h"

namespace zt {

class IAudioBackend {
  public:
    virtual ~IAudioBackend() = default;

    // Whether the backend plays samples; a backend that does not is handed clips without them (saving the
    // synthesis at start-up).
    [[nodiscard]] virtual bool NeedsSamples() const { return true; }
    // Registers `clip` under its name (replacing one of the same name); false if it cannot be used.
    virtual bool Load(const AudioClip& clip) = 0;
    [[nodiscard]] virtual bool Has(const std::string& name) const = 0;

    // Starts `name` looping on the music channel at `volume` (0..1), replacing the current music.
    virtual void PlayMusic(const std::string& name, float volume) = 0;
    virtual void StopMusic() = 0;
    // Plays `name` once, layered over whatever else plays.
    virtual void PlayOneShot(const std::string& name, float volume) = 0;
    // Plays `name` on the effect player (replacing what it played): looping and stopped after `stopAfter`
    // seconds when `stopAfter` > 0, else once.
    virtual void PlayOnEffectPlayer(const std::string& name, float volume, double stopAfter) = 0;

    virtual void SetMusicMuted(bool muted) = 0;
    virtual void SetEffectsMuted(bool muted) = 0;

    // Called on the main thread every frame: a backend that holds a sound device closes it once nothing has played
    // for a while. The seconds until it wants to be called again at the latest, or nothing when it waits for no time.
    virtual std::optional<double> CloseIfIdle() { return std::nullopt; }
};

}  // namespace zt
