#pragma once
// UiSound is how interface widgets ask for their sounds without knowing the audio layer. A scene that wants its
// taps heard puts one on a node when it is built and says what a click plays (the start-up scenes keep one on the
// persistent root; the Rummy table has its own while it is loaded). The newest one alive answers; when it goes,
// the persistent root's takes over; with none (a scene without sound, most tests) widgets stay silent. Main thread
// only.
#include <functional>

#include "platform/engine/Component.h"

namespace zt {

class UiSound : public Component {
  public:
    static constexpr const char* kTypeName = "UiSound";
    // What a click plays; empty is silence.
    std::function<void()> playClick;

    void Awake() override;
    // Plays the click of the UiSound in charge, if any.
    static void PlayClickSound();
};

}  // namespace zt
