/*
 * Passes music, effect and mute calls on to the current AudioPlayer, which is looked up afresh on
 * each call, so a player may come or go between calls.
 */
#include "core/AudioManager.h"

#include "platform/audio/AudioPlayer.h"

namespace zt {

void AudioManager::PlayMusic(const std::string& name) {
    AudioPlayer* player = AudioPlayer::Current();
    if (!player) {
        currentMusic_ = name;
        return;
    }
    player->PlayMusic(name);
    // Read back from the player instead of copied from name, because an unknown name leaves the
    // earlier music playing and that is what must be remembered.
    currentMusic_ = player->CurrentMusic();
}

void AudioManager::StopMusic() {
    currentMusic_.clear();
    if (AudioPlayer* player = AudioPlayer::Current()) player->StopMusic();
}

void AudioManager::PlayEffect(const std::string& name) {
    if (AudioPlayer* player = AudioPlayer::Current()) player->PlayEffect(name);
}

void AudioManager::PlayEffect(const std::string& name, int loops) {
    if (AudioPlayer* player = AudioPlayer::Current()) player->PlayEffect(name, loops);
}

void AudioManager::ToggleMusic() {
    isMusicMuted = !isMusicMuted;
    if (AudioPlayer* player = AudioPlayer::Current()) player->SetMusicMuted(isMusicMuted);
}

void AudioManager::ToggleSFX() {
    isSfxMuted = !isSfxMuted;
    if (AudioPlayer* player = AudioPlayer::Current()) player->SetEffectsMuted(isSfxMuted);
}

}  // namespace zt
