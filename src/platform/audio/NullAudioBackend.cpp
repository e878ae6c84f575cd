/*
 * Plays nothing but records what was asked: the current music and a list of effect calls, ignoring
 * names that were not loaded.
 */
#include "platform/audio/NullAudioBackend.h"

namespace zt {

bool NullAudioBackend::Load(const AudioClip& clip) {
    if (clip.name.empty()) return false;
    loaded_.insert(clip.name);
    return true;
}

void NullAudioBackend::PlayMusic(const std::string& name, float) {
    if (Has(name)) music_ = name;
}

void NullAudioBackend::StopMusic() {
    music_.clear();
}

void NullAudioBackend::PlayOneShot(const std::string& name, float volume) {
    if (Has(name)) effects_.push_back({name, volume, 0, false});
}

void NullAudioBackend::PlayOnEffectPlayer(const std::string& name, float volume, double stopAfter) {
    // The final flag tells effect-player calls from one-shots in the shared list.
    if (Has(name)) effects_.push_back({name, volume, stopAfter, true});
}

}  // namespace zt
