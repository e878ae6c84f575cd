#pragma once
// NullAudioBackend plays nothing and remembers what it was asked to play, for headless runs and for tests that
// check which sounds a screen asks for. Main thread only.
#include <set>
#include <string>
#include <vector>

#include "platform/audio/IAudioBackend.h"

namespace zt {

class NullAudioBackend : public IAudioBackend {
  public:
    struct Played {
        std::string name;
        float volume = 0;
        double stopAfter = 0;  // effect player only
        bool onEffectPlayer = false;
        bool operator==(const Played&) const = default;
    };

    [[nodiscard]] bool NeedsSamples() const override { return false; }
    bool Load(const AudioClip& clip) override;
    [[nodiscard]] bool Has(const std::string& name) const override { return loaded_.count(name) > 0; }
    void PlayMusic(const std::string& name, float volume) override;
    void StopMusic() override;
    void PlayOneShot(const std::string& name, float volume) override;
    void PlayOnEffectPlayer(const std::string& name, float volume, double stopAfter) override;
    void SetMusicMuted(bool muted) override { musicMuted_ = muted; }
    void SetEffectsMuted(bool muted) override { effectsMuted_ = muted; }

    // The music that is playing ("" when none).
    [[nodiscard]] const std::string& Music() const { return music_; }
    [[nodiscard]] const std::vector<Played>& Effects() const { return effects_; }
    [[nodiscard]] bool MusicMuted() const { return musicMuted_; }
    [[nodiscard]] bool EffectsMuted() const { return effectsMuted_; }
    void ClearEffects() { effects_.clear(); }

  private:
    std::set<std::string> loaded_;
    std::string music_;
    std::vector<Played> effects_;
    bool musicMuted_ = false;
    bool effectsMuted_ = false;
};

}  // namespace zt
