/*
 * Translates one SDL event at a time into calls on the App and its EventSystem. Handle switches on
 * the event type: pointer positions go through the letterbox into canvas points, key presses
 * through two lookups in turn, and window or background changes into redraw requests and a pause
 * state. Two values outlive an event: the last pointer position, which wheel events borrow, and
 * the pause flag, which keeps repeated signals from being announced twice. Clipboard access is
 * separate, installed once as a pair of callbacks.
 */
#include "platform/render/InputMapper.h"

#include <SDL.h>

#include <optional>

#include "platform/engine/App.h"
#include "platform/engine/EventSystem.h"

namespace zt {
namespace {

// The keys the event system knows; the back and return keys count once per press, the others repeat while held.
std::optional<Key> MapKey(SDL_Keycode key, bool repeat) {
    struct Row {
        SDL_Keycode sdl;
        Key key;
        // False means that the repeats SDL sends while the key is held are dropped, so holding
        // Escape goes back one step, not several.
        bool repeats;
    };
    static constexpr Row kRows[] = {
        {SDLK_ESCAPE, Key::Escape, false},
        {SDLK_AC_BACK, Key::Escape, false},
        {SDLK_RETURN, Key::Enter, false},
        {SDLK_KP_ENTER, Key::Enter, false},
        {SDLK_BACKSPACE, Key::Backspace, true},
        {SDLK_DELETE, Key::Delete, true},
        {SDLK_HOME, Key::Home, true},
        {SDLK_END, Key::End, true},
        {SDLK_TAB, Key::Tab, true},
        {SDLK_LEFT, Key::Left, true},
        {SDLK_RIGHT, Key::Right, true},
        {SDLK_UP, Key::Up, true},
        {SDLK_DOWN, Key::Down, true},
    };
    for (const Row& row : kRows) {
        // A held Enter ends here with nullopt, the same answer as an unknown key; Handle then
        // tries MapCommand, which has no case for it, so the repeat is ignored.
        if (row.sdl == key) return repeat && !row.repeats ? std::nullopt : std::optional<Key>(row.key);
    }
    return std::nullopt;
}

// Ctrl (Cmd on a Mac keyboard) with a letter: the editing commands of text fields.
std::optional<Key> MapCommand(SDL_Keycode key, Uint16 mod) {
    // Each mask covers the left and right key, so either one is enough. Without this test a plain
    // "a" would select all instead of being typed.
    if (!(mod & (KMOD_CTRL | KMOD_GUI))) return std::nullopt;
    switch (key) {
        case SDLK_a:
            return Key::SelectAll;
        case SDLK_c:
            return Key::Copy;
        case SDLK_x:
            return Key::Cut;
        case SDLK_v:
            return Key::Paste;
        default:
            return std::nullopt;
    }
}

}  // namespace

void InputMapper::InstallClipboard(EventSystem& events) {
    events.SetClipboard({.set = [](const std::string& text) { SDL_SetClipboardText(text.c_str()); },
                         .get = []() -> std::string {
                             // SDL hands over a buffer that the caller must release with SDL_free,
                             // so the text is copied into a string first.
                             char* clip = SDL_GetClipboardText();
                             if (!clip) return "";
                             std::string text(clip);
                             SDL_free(clip);
                             return text;
                         }});
}

void InputMapper::SetPaused(App& app, bool paused) {
    // Losing focus and then being minimised sends two signals for one pause; only a change of
    // state is emitted. The flag is set before the emit, so a listener already meets the new
    // state.
    if (paused_ == paused) return;
    paused_ = paused;
    app.onPause.Emit(paused);
}

void InputMapper::Handle(const SDL_Event& event, App& app, const Letterbox& box, Vec2 pointScale) {
    EventSystem& events = app.Events();
    // With a pointScale of 2, a click at (100, 50) becomes window pixel (200, 100) before the
    // letterbox maps it to the canvas.
    auto toCanvas = [&](int x, int y) { return box.WindowToCanvas({x * pointScale.x, y * pointScale.y}); };
    switch (event.type) {
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            app.RequestRedraw();
            break;
        case SDL_QUIT:
            app.Quit();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            lastPointer_ = toCanvas(event.button.x, event.button.y);
            events.PointerDown(lastPointer_);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) break;
            lastPointer_ = toCanvas(event.button.x, event.button.y);
            events.PointerUp(lastPointer_);
            break;
        case SDL_MOUSEMOTION:
            // Tracked with no button held too, so that scrolling acts on what lies under the
            // pointer.
            lastPointer_ = toCanvas(event.motion.x, event.motion.y);
            events.PointerMove(lastPointer_);
            break;
        case SDL_MOUSEWHEEL: {
            // The precise amount keeps fractions such as 0.5 from smooth wheels and touchpads; the
            // whole steps serve when it is zero.
            float amount = event.wheel.preciseY != 0 ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
            events.Scroll(lastPointer_, amount);
            break;
        }
        case SDL_KEYDOWN: {
            SDL_Keycode key = event.key.keysym.sym;
            bool repeat = event.key.repeat != 0;
            KeyModifiers modifiers{.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0};
            // Plain letters match neither lookup and do nothing here: their text arrives
            // separately as SDL_TEXTINPUT.
            if (auto mapped = MapKey(key, repeat)) {
                events.KeyDown(*mapped, modifiers);
            } else if (auto command = MapCommand(key, event.key.keysym.mod)) {
                // Pasted text goes through the field's filter and limit like typed text; a line break ends it.
                events.KeyDown(*command, modifiers);
            }
            break;
        }
        case SDL_TEXTINPUT:
            events.TextInput(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            // Exposed, resized, shown or restored: what the window shows must be drawn again.
            app.RequestRedraw();
            // Other window events, such as a resize, leave the pause state as it was.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                SetPaused(app, true);
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                     event.window.event == SDL_WINDOWEVENT_RESTORED)
                SetPaused(app, false);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            SetPaused(app, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            app.RequestRedraw();
            SetPaused(app, false);
            break;
        default:
            break;
    }
}

}  // namespace zt
