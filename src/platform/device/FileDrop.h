#pragma once
// FileDrop hears files dropped onto the window (SDL_DROPFILE) while it lives and hands each path to `onDropped` on
// the next frame, from the app's pump. It listens beside SDL's event queue (an event watch, added once SDL's events
// run) rather than taking the events from the input code, so every event still goes its usual way. Owned by whoever
// wants drops (a screen); main thread only.
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Signal.h"

union SDL_Event;

namespace zt {

class App;

class FileDrop {
  public:
    explicit FileDrop(App& app);
    ~FileDrop();
    FileDrop(const FileDrop&) = delete;
    FileDrop& operator=(const FileDrop&) = delete;

    // A local file's path, as the desktop dropped it.
    Signal<const std::string&> onDropped;

  private:
    void Listen();
    static int Watch(void* self, SDL_Event* event);
    void Deliver();

    std::mutex mutex_;  // SDL may add events from another thread
    std::vector<std::string> dropped_;
    bool watching_ = false;
    Connection pump_;
};

}  // namespace zt
