#pragma once
// UiSound is the hook through which interface widgets ask for their sounds without knowing the audio layer. The
// scene's sound manager installs playClick when it is created and clears it when it goes; while nothing is
// installed (a scene without a sound manager, and every test) the widgets stay silent. Main thread only.
#include <functional>

namespace zt {

struct UiSound {
    static inline std::function<void()> playClick;

    static void PlayClickSound() {
        if (playClick) playClick();
    }
};

}  // namespace zt
