#pragma once
// The two frames every money and verification popover is built in, from the widget builder: a page (full-screen
// surface, a back arrow and a title, entering from the left) and a sheet (a card rising from the bottom over the
// dimming backdrop), and the caption-and-figure row of the deposit and withdrawal sheets. They set the popover's
// style, panel and backdrop so PopoverView slides them. Main thread only.
#include <functional>
#include <string>

#include "platform/engine/Math.h"

namespace zt {

class AdvancedInputField;
class AlertSlider;
class Connection;
class ConnectionBag;
class Label;
class Node;
class PopoverView;

namespace MoneyFrames {

constexpr float kCanvasWidth = 1080;
constexpr float kCanvasHeight = 1920;
constexpr float kMargin = 48;
constexpr float kContentWidth = kCanvasWidth - 2 * kMargin;
constexpr float kPageHeaderHeight = 170;

// A full-screen node for a popover under `canvas`, named `name`, drawn over the tab pages and the tab bar.
Node* MakePopoverNode(Node* canvas, const std::string& name);

// Page: returns the content area under the header (its top edge is the header's bottom edge). The back arrow
// closes the page through the controller (GoBack(false)); its connection goes into `wiring` (the view's own).
Node* MakePage(PopoverView* view, const std::string& title, ConnectionBag& wiring);

// Sheet: returns the card, `height` tall, at the bottom of the screen, with `title` at its top. Card children are
// placed from the card's centre.
Node* MakeSheet(PopoverView* view, const std::string& title, float height);

struct ValueRow {
    Label* caption = nullptr;
    Label* value = nullptr;
};
// A row across a sheet's card: the caption on the left, the figure on the right, its centre `y` from the card's
// centre.
ValueRow MakeValueRow(Node* card, const std::string& name, const std::string& caption, float y, bool emphasised = false);

// Makes a field's error line go as soon as the user edits the field (a stale error must not sit under a fixed
// value). The connection goes into `wiring`.
void ClearErrorOnEdit(AdvancedInputField* field, ConnectionBag& wiring);

// A one-button "OK" alert whose every close, by its button or by a tap on its backdrop, runs `onClose` once (so a
// busy button can never be left busy). `keep` holds the backdrop's connection.
AlertSlider* Notify(const std::string& message, std::function<void()> onClose, Connection& keep);

}  // namespace MoneyFrames
}  // namespace zt
