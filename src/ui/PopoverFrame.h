#pragma once
// The two frames every popover of the main menu is built in, so that each screen only fills its body: a page
// (full screen on the light page background, a header with a back arrow and a title) and a sheet (a dimming
// backdrop and a rounded panel rising from the bottom, with a grip, a title and a close mark). Present() puts a
// PopoverView in its frame (style, the panel that slides, the backdrop) and makes the back arrow or close mark
// close it. A sheet's figures and fields may also be placed on its panel, from the panel's centre (`height` tall);
// MakeSheetButtons lays out a sheet's action with a quiet "Cancel" under it there. Main thread only.
#include <functional>
#include <string>

#include "platform/engine/Math.h"

namespace zt {
class Button;
class ConnectionBag;
class Image;
class Label;
class Node;
class PopoverView;
class PrimaryButton;
}  // namespace zt

namespace zt::ui {

struct PopoverFrame {
    Node* root = nullptr;       // the popover's node (stretched over the canvas)
    Node* panel = nullptr;      // what slides: the page itself, or the sheet's panel
    Image* backdrop = nullptr;  // sheets only
    Node* body = nullptr;       // where the content goes: under the header, or inside the sheet below its title
    Label* title = nullptr;
    Button* back = nullptr;  // the header's back arrow (pages) or the sheet's close mark
    float height = 0;        // the page body's height, or the sheet's
};

// The canvas the frames are laid out on, and the width content keeps inside the page margins.
inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;
inline constexpr float kPageMargin = 48;
inline constexpr float kContentWidth = kCanvasWidth - 2 * kPageMargin;

// A full-screen page with its header (height Theme::Sizes::HeaderHeight). `body` fills the rest.
PopoverFrame MakePageFrame(Node* canvas, const std::string& name, const std::string& title);
// A bottom sheet `height` tall over a backdrop. `body` fills the sheet below its title.
PopoverFrame MakeSheetFrame(Node* canvas, const std::string& name, const std::string& title, float height);

// What a tap on a sheet's dimmed backdrop does: nothing, or what the close mark does.
enum class BackdropTap { Stays, Closes };

// Sets `view`'s style, panel and backdrop from `frame`; its back arrow or close mark (and, when `backdrop` says so,
// a tap on the sheet's backdrop) runs `onBack`, by default closing the top popover through the controller
// (GoBack(false)). The connections go into the view's own frameConnections.
void Present(PopoverView* view, const PopoverFrame& frame, std::function<void()> onBack = nullptr,
             BackdropTap backdrop = BackdropTap::Stays);
// The same, with the back arrow's connection put into `wiring`.
void Present(PopoverView* view, const PopoverFrame& frame, ConnectionBag& wiring,
             std::function<void()> onBack = nullptr);

struct SheetButtons {
    PrimaryButton* action = nullptr;
    PrimaryButton* cancel = nullptr;
};
// The two buttons at the bottom of a sheet: the action and a quiet "Cancel" below it; presses go into `wiring`.
SheetButtons MakeSheetButtons(const PopoverFrame& frame, const std::string& actionName,
                              const std::string& actionCaption, const std::string& cancelName,
                              std::function<void()> onAction, std::function<void()> onCancel, ConnectionBag& wiring);
// Not interactable, with its caption and without the spinner: it cannot run, it is not running.
void ShowDisabled(PrimaryButton* button);

}  // namespace zt::ui
