#pragma once
// SdlAudioBackend plays the clips through SDL's audio device with the Mixer: voice 0 the music (looping), voice 1
// the effect player, the others one-shot effects. The device is opened by the first sound, not at start-up, and
// closed again once nothing has played for `idleSeconds` (its thread then stops waking the machine); the next sound
// opens it again, so no sound is lost. A machine without a sound device logs it once and plays nothing. Main thread
// only (the mixing runs on SDL's audio thread under the device's lock).
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/IAudioBackend.h"
#include "platform/audio/Mixer.h"

namespace zt {

class SdlAudioBackend : public IAudioBackend {
  public:
    static constexpr double kIdleSeconds = 10;

    static std::unique_ptr<SdlAudioBackend> Create(double idleSeconds = kIdleSeconds);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool Load(const AudioClip& clip) override;
    [[nodiscard]] bool Has(const std::string& name) const override { return clips_.count(name) > 0; }
    void PlayMusic(const std::string& name, float volume) override;
    void StopMusic() override;
    void PlayOneShot(const std::string& name, float volume) override;
    void PlayOnEffectPlayer(const std::string& name, float volume, double stopAfter) override;
    void SetMusicMuted(bool muted) override;
    void SetEffectsMuted(bool muted) override;
    std::optional<double> CloseIfIdle() override;

    // Whether the sound device is open now.
    [[nodiscard]] bool DeviceOpen() const { return device_ != 0; }
    // Whether opening the device failed (sound is then off for good).
    [[nodiscard]] bool DeviceMissing() const { return missing_; }

  private:
    using Clock = std::chrono::steady_clock;
    explicit SdlAudioBackend(double idleSeconds) : idleSeconds_(idleSeconds) {}
    // Opens the device when it is closed; false when there is none.
    bool Open();
    void Close();
    // Runs `change` on the mixer, under the device's lock while it is open.
    template <class F>
    void Change(F&& change);
    static void Fill(void* self, unsigned char* stream, int bytes);

    std::map<std::string, Mixer::Samples> clips_;
    Mixer mixer_;
    uint32_t device_ = 0;
    int rate_ = 44100;
    bool subsystem_ = false;
    bool missing_ = false;
    double idleSeconds_;
    std::optional<Clock::time_point> silentSince_;
};

}  // namespace zt
