#pragma once
// The one widget builder of the client: every screen (start-up, login, the main menu and its popovers, the two
// tables, the demo sheet) makes its panels, labels, pictures, buttons, fields, lists and sheets here, coloured and
// sized from Theme (platform/art/Theme.h), the client's one theme vocabulary. A builder only creates nodes and
// components under `parent` and returns the part a caller usually keeps; it wires no behaviour beyond the widget's
// own (a button's click sound, a spinner's turning).
//
// Positions: unless a function says otherwise, `position` is the anchored offset of the node's centre from its
// parent's centre (the engine's default anchors and pivot), and `size` its size, in canvas units.
// Main thread only, like the node tree.
#include <string>

#include "platform/art/IconArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/Label.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

namespace zt {
class AdvancedInputField;
class Button;
class Image;
class Node;
class PrimaryButton;
class ScrollRect;
}  // namespace zt

namespace zt::ui {

// Whether a picture catches the pointer for the nearest handler above it, or lets taps through to what is below.
enum class Hits { Catch, PassThrough };
enum class Weight { Regular, Bold };
// The button looks of the theme: fill and caption colours.
enum class ButtonKind { Primary, Secondary, Danger, Success, Accent, Dark };

struct TextStyle {
    Weight weight = Weight::Regular;
    TextAlign align = TextAlign::Center;
    bool shrinkToFit = false;  // shrink the font (to half) rather than overflow the box
    bool wrap = true;
};

// --- plain nodes ---
Node* MakeNode(Node* parent, const std::string& name, Vec2 position, Vec2 size);
// A node placed by its own top-left corner, `x` right of and `y` below its parent's top-left corner (layouts that
// read top to bottom).
Node* MakeNodeFromTopLeft(Node* parent, const std::string& name, float x, float y, float width, float height);
// A child that fills `parent`, less `inset` on every side.
Node* MakeStretched(Node* parent, const std::string& name, float inset = 0);

// --- panels and pictures ---
// A plain or rounded rectangle of one colour.
Image* MakePanel(Node* parent, const std::string& name, Color color, Vec2 position, Vec2 size, float radius = 0,
                 Hits hits = Hits::Catch);
// A rounded rectangle drawn from the shared sliced shape, on an existing node (cards and sheets of the tables).
Image* AddRoundedPanel(Node* node, Color color, float radius);
// A picture on an existing node; pictures let taps through unless told otherwise.
Image* AddImage(Node* node, SpritePtr sprite, Color tint = Color::White(), Hits hits = Hits::PassThrough);
Image* MakeImage(Node* parent, const std::string& name, SpritePtr sprite, Vec2 position, Vec2 size,
                 Color tint = Color::White(), Hits hits = Hits::PassThrough);
// An icon of the icon set, tinted, kept square.
Image* MakeIcon(Node* parent, const std::string& name, Icon icon, Vec2 position, float size, Color color);
// A soft shadow under `panel` (a rounded panel of corner `radius`), placed as its sibling just beneath it.
Image* MakeDropShadow(Node* panel, float radius, float blur);
// A full-size dimming layer that takes the taps meant for what is beneath it.
Image* MakeScrim(Node* parent, const std::string& name, Color color = Theme::Colors::Scrim);
// A hairline rule.
Image* MakeDivider(Node* parent, const std::string& name, Vec2 position, float width);

// --- text ---
Label* AddLabel(Node* node, const std::string& text, float fontSize, Color color, TextStyle style = {});
Label* MakeLabel(Node* parent, const std::string& name, const std::string& text, float fontSize, Color color,
                 Vec2 position, Vec2 size, TextStyle style = {});

// --- controls ---
// A pill button with a bold caption child named "Label" and the click sound.
Button* MakeButton(Node* parent, const std::string& name, const std::string& caption, Vec2 position, Vec2 size,
                   ButtonKind kind = ButtonKind::Primary);
Button* MakeButton(Node* parent, const std::string& name, const std::string& caption, Vec2 position, Vec2 size,
                   Color fill, Color textColor);
// A button that is only a tinted icon in a square touch area (back arrows, close marks, settings).
Button* MakeIconButton(Node* parent, const std::string& name, Icon icon, Vec2 position, float size, Color color);
// Makes an existing node tappable as a whole (a tile, a list row): a button without tint and the click sound.
Button* MakeTappable(Node* node);
// The busy-state action button, in the theme, with the turning spinner picture.
PrimaryButton* MakePrimaryButton(Node* parent, const std::string& name, const std::string& caption, Vec2 position,
                                 Vec2 size = {880, 150});
// A turning spinner picture (whether it shows is left to the caller).
Node* MakeSpinner(Node* parent, const std::string& name, Vec2 position, float size, Color color);
// A text field with a placeholder, an error icon and an error line under it.
AdvancedInputField* MakeTextField(Node* parent, const std::string& name, const std::string& placeholder, Vec2 position,
                                  Vec2 size);

// --- lists ---
// A vertically scrolling, clipped list: the returned ScrollRect's `content` is anchored to the top and grows down.
// Rows are placed with PlaceRow; the mouse wheel and a drag scroll it.
ScrollRect* MakeScrollList(Node* parent, const std::string& name, Vec2 position, Vec2 size);
// Places `row` (any node under the list's content) as row `index` of rows `rowHeight` tall with `gap` between
// them, and makes the content tall enough to hold `rowCount` rows.
void PlaceRow(ScrollRect* list, Node* row, int index, int rowCount, float rowHeight, float gap = 0);

}  // namespace zt::ui
