#pragma once
// The table's sounds go through the game's AudioManager (music and effects by name, the two mute switches).
#include <string>

#include "core/AudioManager.h"

namespace zt::ludo {

inline void PlayEffect(const std::string& name, int loops = 0) {
    if (loops > 0) {
        AudioManager::Instance().PlayEffect(name, loops);
    } else {
        AudioManager::Instance().PlayEffect(name);
    }
}

inline void PlayMusic(const std::string& name) {
    AudioManager::Instance().PlayMusic(name);
}

}  // namespace zt::ludo
