#pragma once
// The two frames every popover of the main menu is built in, so that each screen only fills its body: a page
// (full screen on the light page background, a header with a back arrow and a title) and a sheet (a dimming
// backdrop and a rounded panel rising from the bottom, with a grip and a title). The caller adds its PopoverView
// component to `root` and sets its style, `panel` and `backdrop` from the frame. Main thread only.
#include <string>

#include "platform/engine/Math.h"

namespace zt {
class Button;
class Image;
class Label;
class Node;
}  // namespace zt

namespace zt::ui {

struct PopoverFrame {
    Node* root = nullptr;       // the popover's node (stretched over the canvas)
    Node* panel = nullptr;      // what slides: the page itself, or the sheet's panel
    Image* backdrop = nullptr;  // sheets only
    Node* body = nullptr;       // where the content goes: under the header, or inside the sheet below its title
    Label* title = nullptr;
    Button* back = nullptr;  // the header's back arrow (pages) or the sheet's close mark
};

// A full-screen page with its header (height Theme::Sizes::HeaderHeight). `body` fills the rest.
PopoverFrame MakePageFrame(Node* canvas, const std::string& name, const std::string& title);
// A bottom sheet `height` tall over a backdrop. `body` fills the sheet below its title.
PopoverFrame MakeSheetFrame(Node* canvas, const std::string& name, const std::string& title, float height);

}  // namespace zt::ui
