#include "platform/device/FileDrop.h"

#include <SDL.h>

#include "platform/engine/App.h"

namespace zt {

FileDrop::FileDrop(App& app) {
    Listen();
    // Drops arrive as window events, which wake the idle loop themselves; until SDL's events start the pump looks
    // again twice a second, and a drop not yet handed on is handed on at once.
    pump_ = app.AddPump(
        [this] {
            Listen();
            Deliver();
        },
        [this](PumpWait& wait) {
            if (!watching_) {
                wait.Within(0.5);
                return;
            }
            std::lock_guard lock(mutex_);
            if (!dropped_.empty()) wait.Within(0);
        });
}

void FileDrop::Listen() {
    // SDL's events may start after the screens are built (the window comes later): the watch is added then.
    if (watching_ || SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_AddEventWatch(&FileDrop::Watch, this);
    watching_ = true;
}

FileDrop::~FileDrop() {
    if (watching_ && SDL_WasInit(SDL_INIT_EVENTS) != 0) SDL_DelEventWatch(&FileDrop::Watch, this);
}

int FileDrop::Watch(void* self, SDL_Event* event) {
    if (event->type == SDL_DROPFILE && event->drop.file) {
        auto* drop = static_cast<FileDrop*>(self);
        std::lock_guard lock(drop->mutex_);
        if (drop->dropped_.size() < 16) drop->dropped_.emplace_back(event->drop.file);
    }
    return 1;
}

void FileDrop::Deliver() {
    std::vector<std::string> dropped;
    {
        std::lock_guard lock(mutex_);
        if (dropped_.empty()) return;
        dropped.swap(dropped_);
    }
    for (const std::string& path : dropped) onDropped.Emit(path);
}

}  // namespace zt
