#pragma once
// AudioPlayer is the client's sound service: at start-up it synthesises the named clips (ClipSynth) into its
// backend and then plays music and effects by name, with the two mute switches. The game-facing AudioManager
// (a scene component) sits on top of it. The program owns the one instance; Current() finds it. Mute state lives
// in memory only. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/IAudioBackend.h"

namespace zt {

// A named clip and the volume it plays at.
struct Sound {
    std::string name;
    float volume = 0.5f;
};

class AudioPlayer {
  public:
    explicit AudioPlayer(std::unique_ptr<IAudioBackend> backend);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // The instance the program made, or null.
    static AudioPlayer* Current();

    // Starts the music `name` looping, replacing the current music; a name that is not configured leaves the
    // current music playing.
    void PlayMusic(const std::string& name);
    void StopMusic();
    // Plays the effect once, layered over any effect already playing; unknown names play nothing.
    void PlayEffect(const std::string& name);
    // Plays the effect on the effect player; with `loops` > 0 it repeats and stops after its length x `loops`.
    void PlayEffect(const std::string& name, int loops);

    // Muting silences a channel without stopping it.
    void SetMusicMuted(bool muted);
    void SetEffectsMuted(bool muted);
    void ToggleMusic() { SetMusicMuted(!musicMuted_); }
    void ToggleSFX() { SetEffectsMuted(!effectsMuted_); }
    [[nodiscard]] bool IsMusicMuted() const { return musicMuted_; }
    [[nodiscard]] bool IsSFXMuted() const { return effectsMuted_; }

    // The music last started ("" after StopMusic or before any).
    [[nodiscard]] const std::string& CurrentMusic() const { return currentMusic_; }
    [[nodiscard]] const std::vector<Sound>& MusicSounds() const { return music_; }
    [[nodiscard]] const std::vector<Sound>& EffectSounds() const { return effects_; }
    // Length of a loaded clip in seconds (0 if unknown).
    [[nodiscard]] double ClipLength(const std::string& name) const;
    [[nodiscard]] IAudioBackend& Backend() { return *backend_; }

  private:
    [[nodiscard]] const Sound* Find(const std::vector<Sound>& list, const std::string& name) const;

    std::unique_ptr<IAudioBackend> backend_;
    std::vector<Sound> music_;
    std::vector<Sound> effects_;
    std::vector<std::pair<std::string, double>> lengths_;
    std::string currentMusic_;
    bool musicMuted_ = false;
    bool effectsMuted_ = false;
    AudioPlayer* previous_ = nullptr;
};

}  // namespace zt
