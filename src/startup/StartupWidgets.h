#pragma once
// Builders for the nodes the start-up and login screens are made of: panels, labels, buttons, text fields and
// spinners, in the shared palette and type scale. Positions are anchored offsets inside the parent.
#include <string>

#include "platform/engine/Math.h"

namespace zt {
class AdvancedInputField;
class Button;
class Image;
class Label;
class Node;
}  // namespace zt

namespace zt::startup {

Node* MakeNode(Node* parent, const std::string& name, Vec2 position, Vec2 size);
// A full-size child of `parent`.
Node* MakeStretched(Node* parent, const std::string& name);
Image* MakePanel(Node* parent, const std::string& name, Color color, Vec2 position, Vec2 size, float radius = 0);
Label* MakeLabel(Node* parent, const std::string& name, const std::string& text, float fontSize, Color color,
                 Vec2 position, Vec2 size);
// A rounded button with a caption child named "Label".
Button* MakeButton(Node* parent, const std::string& name, const std::string& caption, Vec2 position, Vec2 size,
                   Color fill, Color textColor);
// A turning spinner image (hidden state is left to the caller).
Node* MakeSpinner(Node* parent, const std::string& name, Vec2 position, float size, Color color);
// A text field with a placeholder, an error icon and an error line under it.
AdvancedInputField* MakeTextField(Node* parent, const std::string& name, const std::string& placeholder, Vec2 position,
                                  Vec2 size);

}  // namespace zt::startup
