#pragma once
// The table's sounds go through the program's AudioPlayer when there is one (tests and headless bots may have none).
#include <string>

#include "platform/audio/AudioPlayer.h"

namespace zt::ludo {

inline void PlayEffect(const std::string& name, int loops = 0) {
    if (AudioPlayer* audio = AudioPlayer::Current()) {
        if (loops > 0) {
            audio->PlayEffect(name, loops);
        } else {
            audio->PlayEffect(name);
        }
    }
}

inline void PlayMusic(const std::string& name) {
    if (AudioPlayer* audio = AudioPlayer::Current()) audio->PlayMusic(name);
}

}  // namespace zt::ludo
