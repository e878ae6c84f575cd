#pragma once
// InputMapper turns SDL events into the App's input: the mouse (and touches, which SDL reports as the mouse) in
// window pixels to canvas points through the letterbox, the wheel to scrolling, Escape (and the Android back key)
// to the back key, Return and Backspace to the focused field, Ctrl+A, C, X and V to its editing commands, typed
// text to it, and focus or
// background changes to App::onPause. Main thread only.
#include "platform/engine/Math.h"
#include "platform/render/Letterbox.h"

union SDL_Event;

namespace zt {

class App;
class EventSystem;

class InputMapper {
  public:
    // `pointScale` converts the window's mouse coordinates to its pixel coordinates (high-DPI windows).
    void Handle(const SDL_Event& event, App& app, const Letterbox& box, Vec2 pointScale = {1, 1});
    // Copy, cut and paste in text fields go through SDL's clipboard (the desktop's).
    static void InstallClipboard(EventSystem& events);

  private:
    void SetPaused(App& app, bool paused);
    Vec2 lastPointer_{0, 0};
    bool paused_ = false;
};

}  // namespace zt
