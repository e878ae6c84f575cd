/*
 * Builders for the start-up screens' common parts. The larger ones rest on MakeNode and
 * MakeStretched: they create a child under the given parent, add its components and return the
 * node or component that the caller goes on to set up. The parent must not be null, as it is used
 * at once.
 */
#include "startup/StartupWidgets.h"

#include "core/SceneComponents.h"
#include "platform/art/IconArt.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "startup/TurningSpinner.h"
#include "ui/UiStyle.h"
#include "ui/nav/ClickableBehaviour.h"

namespace zt::startup {

Node* MakeNode(Node* parent, const std::string& name, Vec2 position, Vec2 size) {
    Node* node = parent->CreateChild(name);
    node->anchoredPosition = position;
    node->sizeDelta = size;
    return node;
}

// For children that follow their parent's size; a caller can still inset one afterwards through
// sizeDelta, as MakeTextField does.
Node* MakeStretched(Node* parent, const std::string& name) {
    Node* node = parent->CreateChild(name);
    node->Stretch();
    return node;
}

Image* MakePanel(Node* parent, const std::string& name, Color color, Vec2 position, Vec2 size, float radius) {
    auto* image = MakeNode(parent, name, position, size)->AddComponent<Image>(color);
    image->cornerRadius = radius;
    return image;
}

Label* MakeLabel(Node* parent, const std::string& name, const std::string& text, float fontSize, Color color,
                 Vec2 position, Vec2 size) {
    return MakeNode(parent, name, position, size)->AddComponent<Label>(text, fontSize, color);
}

Button* MakeButton(Node* parent, const std::string& name, const std::string& caption, Vec2 position, Vec2 size,
                   Color fill, Color textColor) {
    Node* node = MakeNode(parent, name, position, size);
    // Half the height as radius gives round ends: a button 140 high gets 70.
    node->AddComponent<Image>(fill)->cornerRadius = size.y / 2;
    auto* button = node->AddComponent<Button>();
    node->AddComponent<ClickableBehaviour>();
    // The caption fills the whole button, so it needs no position or size of its own.
    auto* label = MakeStretched(node, "Label")->AddComponent<Label>(caption, UiStyle::kButtonSize, textColor);
    label->bold = true;
    return button;
}

Node* MakeSpinner(Node* parent, const std::string& name, Vec2 position, float size, Color color) {
    Node* node = MakeNode(parent, name, position, {size, size});
    // The icon is asked for at twice the layout size, so a spinner of 110 uses one of 220 and
    // stays sharper when the canvas is scaled up.
    auto* ring = node->AddComponent<Image>(IconArt::Get(Icon::Spinner, static_cast<int>(size * 2)), color);
    ring->preserveAspect = true;
    // The ring is decoration and must not catch taps.
    ring->raycastTarget = false;
    node->AddComponent<TurningSpinner>();
    return node;
}

// Makes the box with its typed text and placeholder, then an error icon and error line below it,
// and returns the AdvancedInputField that points to the field and both error parts.
AdvancedInputField* MakeTextField(Node* parent, const std::string& name, const std::string& placeholder, Vec2 position,
                                  Vec2 size) {
    Node* node = MakeNode(parent, name, position, size);
    node->AddComponent<Image>(UiStyle::SurfaceMuted())->cornerRadius = 24;
    auto* field = node->AddComponent<InputField>();
    Node* textNode = MakeStretched(node, "Text");
    // Takes 30 off each side; the placeholder gets the same inset, so typed text begins where the
    // hint stood.
    textNode->sizeDelta = {-60, 0};
    field->textLabel = textNode->AddComponent<Label>("", UiStyle::kBodySize, UiStyle::TextPrimary());
    field->textLabel->alignment = TextAlign::Left;
    Node* placeNode = MakeStretched(node, "Placeholder");
    placeNode->sizeDelta = {-60, 0};
    field->placeholder = placeNode->AddComponent<Label>(placeholder, UiStyle::kBodySize, UiStyle::TextSecondary());
    field->placeholder->alignment = TextAlign::Left;

    auto* advanced = node->AddComponent<AdvancedInputField>();
    advanced->inputField = field;
    // Placed from the field's centre: for a field of 900 by 140 the icon is at (-430, -110), so
    // its top edge at -94 lies 24 below the field's bottom at -70.
    Node* icon = MakeNode(node, "ErrorIcon", {-size.x / 2 + 20, -size.y / 2 - 40}, {32, 32});
    icon->AddComponent<Image>(UiStyle::Danger())->cornerRadius = 16;
    advanced->errorIcon = icon;
    // Shares the icon's row. For a width of 900 it is 840 wide around x = 30, running from -390,
    // clear of the icon's right edge at -414, to the field's right edge at 450.
    advanced->errorText = MakeLabel(node, "ErrorText", "", UiStyle::kCaptionSize, UiStyle::Danger(),
                                    {30, -size.y / 2 - 40}, {size.x - 60, 44});
    advanced->errorText->alignment = TextAlign::Left;
    return advanced;
}

}  // namespace zt::startup
