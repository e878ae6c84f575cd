#pragma once
// Mixer adds up the sounds that play into the sound device's buffer: voice 0 is the music (looping), voice 1 the
// effect player, the other voices take one-shot effects layered over each other. Clips are 16-bit mono at the
// device's rate; the output is interleaved 16-bit stereo. Muting a group silences its voices while they play on.
// Plain arithmetic with no device: the SDL backend calls Mix from the audio thread under the device's lock, and
// every other call from the main thread under the same lock.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zt {

class Mixer {
  public:
    using Samples = std::shared_ptr<const std::vector<int16_t>>;
    static constexpr int kVoices = 16;
    static constexpr int kMusic = 0;
    static constexpr int kEffectPlayer = 1;

    // Starts `samples` on `voice` (replacing what it played) at `volume` (0..1). A looping voice repeats until
    // stopped or, with `frames` >= 0, until that many frames have played; a voice that does not loop ends with its
    // clip (or after `frames`, if sooner).
    void Play(int voice, Samples samples, float volume, bool loop, int64_t frames = -1);
    // Starts `samples` once on the first free one-shot voice; the voice, or -1 when every one is busy (the sound is
    // then not played, as a full mixer drops a new sound).
    int PlayOneShot(Samples samples, float volume);
    void Stop(int voice);
    void StopAll();
    void SetMusicMuted(bool muted) { musicMuted_ = muted; }
    void SetEffectsMuted(bool muted) { effectsMuted_ = muted; }

    // Mixes the next `frames` stereo frames into `out` (overwriting it) and moves every voice on.
    void Mix(int16_t* out, int frames);

    [[nodiscard]] bool Playing(int voice) const;
    [[nodiscard]] bool Silent() const;
    // Frames until every voice has ended: 0 when silent, nothing while a voice loops without an end.
    [[nodiscard]] std::optional<int64_t> FramesUntilSilent() const;

  private:
    struct Voice {
        Samples samples;
        size_t position = 0;
        bool loop = false;
        int64_t framesLeft = -1;  // -1: no limit of its own
        float volume = 0;
    };
    [[nodiscard]] bool Muted(int voice) const { return voice == kMusic ? musicMuted_ : effectsMuted_; }

    Voice voices_[kVoices];
    std::vector<int32_t> sum_;
    bool musicMuted_ = false;
    bool effectsMuted_ = false;
};

}  // namespace zt
