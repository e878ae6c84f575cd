#pragma once
// EventSystem turns pointer, key and text input into calls on the node tree: it hit-tests the drawing layers
// top-most first (respecting CanvasGroup raycast blocking and RectMask clipping), finds the nearest component
// above the hit that handles the event, and runs press, click, drag and drop, and scroll. It keeps the focused
// InputField for typed text; the back key (Escape on the desktop) raises App::onBackKey. Tests and the bot drive
// the screens through Tap and Drag here, exactly as a person's pointer would.
//
// The desktop's habits in text fields live here too: Tab and Shift+Tab move the focus through the fields a tap
// could reach now, in their order on the screen (top to bottom, then left to right), so a sheet's fields take turns
// and the page under it is left alone; select-all, copy, cut and paste work on the focused field's selection with
// the clipboard (the system's when a window platform installs it, else one kept here). Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace zt {

class App;
class Node;
class InputField;

enum class Key { Escape, Enter, Backspace, Delete, Tab, Left, Right, Up, Down, Home, End, SelectAll, Copy, Cut, Paste };
// Keys held with a key: Shift turns Tab backwards and makes the caret keys stretch the selection.
struct KeyModifiers {
    bool shift = false;
};

// Where copied text goes and pasted text comes from.
struct Clipboard {
    std::function<void(const std::string&)> set;
    std::function<std::string()> get;
};

class EventSystem {
  public:
    explicit EventSystem(App& app);

    void BeginFrame();

    void PointerDown(Vec2 position);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position);
    void Scroll(Vec2 position, float amount);
    void KeyDown(Key key, KeyModifiers modifiers = {});
    void TextInput(std::string_view text);
    [[nodiscard]] bool KeyPressedThisFrame(Key key) const;

    // Presses and releases at the centre of `node` as a finger would; returns the node whose handler took the
    // click (null if nothing did), which may be another node covering it.
    Node* Tap(Node* node);
    Node* TapAt(Vec2 position);
    // Presses on `node`, moves to `to` in `steps` moves, releases there.
    void Drag(Node* node, Vec2 to, int steps = 8);

    // The top-most node under `position` that can be hit, or null.
    [[nodiscard]] Node* Raycast(Vec2 position) const;
    // Whether `node` would be reached by a tap at its centre (it or one of its descendants is hit first).
    [[nodiscard]] bool IsReachable(const Node* node) const;

    void SetFocus(InputField* field);
    void ClearFocus(InputField* field);
    [[nodiscard]] InputField* Focused() const;
    // The fields Tab goes through now, in their order on the screen.
    [[nodiscard]] std::vector<InputField*> TabOrder() const;
    // Focuses the next field of the tab order after the focused one (the previous with `backwards`), wrapping;
    // the first (or last) when none is focused. False when there is no field to go to.
    bool FocusNextField(bool backwards = false);

    void SetClipboard(Clipboard clipboard);
    void CopyToClipboard(const std::string& text);
    [[nodiscard]] std::string ClipboardText() const;

    float dragThreshold = 10.f;

  private:
    // A node that handles an event; every enabled component on it that handles the event receives it.
    struct Target {
        Node* node = nullptr;
        std::weak_ptr<void> life;
        [[nodiscard]] Node* Get() const { return life.expired() ? nullptr : node; }
    };
    static Target MakeTarget(Node* node);
    bool HitNode(Node* node, Vec2 position, Node*& hit) const;
    void UpdateHover(Vec2 position);

    App& app_;
    bool pressed_ = false;
    bool dragging_ = false;
    Vec2 pressPosition_{0, 0};
    Vec2 lastPosition_{0, 0};
    Target downTarget_, clickTarget_, dragTarget_, hovered_;
    Clipboard clipboard_;
    std::string ownClipboard_;
    InputField* focusedField_ = nullptr;
    std::weak_ptr<void> focusedLife_;
    std::vector<Key> keysThisFrame_;
};

}  // namespace zt
