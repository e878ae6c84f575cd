/*
 * Loads every clip named by ClipSynth into the backend at construction, then turns play calls by
 * name into backend calls. Names that failed to load are missing from the lists, so playing them
 * does nothing. The newest player becomes the current one and hands back to its predecessor when
 * destroyed, so nested players must go in reverse order.
 */
#include "platform/audio/AudioPlayer.h"

#include <optional>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/log/Log.h"

namespace zt {
namespace {
AudioPlayer* g_player = nullptr;
}

AudioPlayer::AudioPlayer(std::unique_ptr<IAudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()), previous_(g_player) {
    g_player = this;
    auto load = [this](std::string_view name, std::vector<Sound>& into) {
        std::optional<AudioClip> clip;
        if (backend_->NeedsSamples()) {
            clip = ClipSynth::Make(name);
        } else {
            // The clip keeps its name and rate but has no samples, which skips the synthesis.
            clip = AudioClip{std::string(name), ClipSynth::kSampleRate, {}};
        }
        if (!clip || !backend_->Load(*clip)) {
            Log::Error("Audio: the clip " + std::string(name) + " could not be made");
            return;
        }
        // The length comes from the clip table, not the samples, so it is right even for a clip
        // loaded without any.
        lengths_.emplace_back(clip->name, ClipSynth::LengthOf(name));
        into.push_back({clip->name, 0.5f});
    };
    for (std::string_view name : ClipSynth::MusicNames()) load(name, music_);
    for (std::string_view name : ClipSynth::EffectNames()) load(name, effects_);
}

AudioPlayer::~AudioPlayer() {
    if (g_player == this) g_player = previous_;
}

AudioPlayer* AudioPlayer::Current() {
    return g_player;
}

const Sound* AudioPlayer::Find(const std::vector<Sound>& list, const std::string& name) const {
    for (const Sound& sound : list)
        if (sound.name == name) return &sound;
    return nullptr;
}

void AudioPlayer::PlayMusic(const std::string& name) {
    const Sound* sound = Find(music_, name);
    if (!sound) return;
    // Recorded even while muted, since muting doesn't stop the music.
    currentMusic_ = sound->name;
    backend_->PlayMusic(sound->name, sound->volume);
}

void AudioPlayer::StopMusic() {
    currentMusic_.clear();
    backend_->StopMusic();
}

void AudioPlayer::PlayEffect(const std::string& name) {
    if (const Sound* sound = Find(effects_, name)) backend_->PlayOneShot(sound->name, sound->volume);
}

void AudioPlayer::PlayEffect(const std::string& name, int loops) {
    const Sound* sound = Find(effects_, name);
    if (!sound) return;
    // Three loops of the 0.2 second "Beep" stop after 0.6 seconds; zero or negative loops pass 0,
    // which means play once.
    double stopAfter = loops > 0 ? ClipLength(sound->name) * loops : 0;
    backend_->PlayOnEffectPlayer(sound->name, sound->volume, stopAfter);
}

void AudioPlayer::SetMusicMuted(bool muted) {
    musicMuted_ = muted;
    backend_->SetMusicMuted(muted);
}

void AudioPlayer::SetEffectsMuted(bool muted) {
    effectsMuted_ = muted;
    backend_->SetEffectsMuted(muted);
}

double AudioPlayer::ClipLength(const std::string& name) const {
    for (const auto& [clip, seconds] : lengths_)
        if (clip == name) return seconds;
    return 0;
}

}  // namespace zt
