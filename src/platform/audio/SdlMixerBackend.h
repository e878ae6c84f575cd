#pragma once
// SdlMixerBackend plays the clips through SDL_mixer: channel 0 is the music (looping), channel 1 the effect
// player, the other channels take one-shot effects. Clips are handed to SDL_mixer as in-memory WAV data, so it
// converts them to the device's format. Create() fails (null) when there is no audio device; the program then
// uses the null backend. Main thread only.
#include <map>
#include <memory>
#include <string>

#include "platform/audio/IAudioBackend.h"

struct Mix_Chunk;

namespace zt {

class SdlMixerBackend : public IAudioBackend {
  public:
    static std::unique_ptr<SdlMixerBackend> Create(std::string* error = nullptr);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    bool Load(const AudioClip& clip) override;
    [[nodiscard]] bool Has(const std::string& name) const override { return chunks_.count(name) > 0; }
    void PlayMusic(const std::string& name, float volume) override;
    void StopMusic() override;
    void PlayOneShot(const std::string& name, float volume) override;
    void PlayOnEffectPlayer(const std::string& name, float volume, double stopAfter) override;
    void SetMusicMuted(bool muted) override;
    void SetEffectsMuted(bool muted) override;

  private:
    SdlMixerBackend() = default;
    void ApplyEffectVolumes();

    std::map<std::string, Mix_Chunk*> chunks_;
    float musicVolume_ = 0.5f;
    bool musicMuted_ = false;
    bool effectsMuted_ = false;
    int channels_ = 0;
    float channelVolume_[16] = {};  // the volume each channel's current sound asked for
};

}  // namespace zt
