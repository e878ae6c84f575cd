/*
 * Builds interface nodes from small steps: the node functions create and place a node, the Add
 * functions put a picture or label on an existing one, and larger widgets are put together mainly
 * from these. The returned pointers refer to parts that live in the node tree under the given
 * parent. Positions and sizes are applied once, at the call, so a later change is up to the
 * caller. Only PlaceRow() works on an existing list, and it is meant to be called for each row.
 */
#include "ui/Widgets.h"

#include <algorithm>

#include "core/SceneComponents.h"
#include "platform/art/ShapeArt.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Node.h"
#include "platform/engine/RectMask.h"
#include "platform/engine/ScrollRect.h"
#include "ui/TurningSpinner.h"
#include "ui/nav/ClickableBehaviour.h"
#include "ui/nav/PrimaryButton.h"

namespace zt::ui {
namespace {

using C = Theme::Colors;

struct ButtonColors {
    Color fill;
    Color text;
};

ButtonColors ColorsOf(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::Primary:
            return {C::Primary, C::TextOnDark};
        case ButtonKind::Secondary:
            return {C::Secondary, C::Primary};
        case ButtonKind::Danger:
            return {C::Danger, C::TextOnDark};
        case ButtonKind::Success:
            return {C::Success, C::TextOnDark};
        case ButtonKind::Accent:
            return {C::Accent, C::TextPrimary};
        case ButtonKind::Dark:
            return {C::SurfaceDark, C::TextOnDark};
    }
    // Reached only by a value outside the enumerators, which gets the primary look. A new kind
    // needs its own case above.
    return {C::Primary, C::TextOnDark};
}

}  // namespace

Node* MakeNode(Node* parent, const std::string& name, Vec2 position, Vec2 size) {
    Node* node = parent->CreateChild(name);
    node->anchoredPosition = position;
    node->sizeDelta = size;
    return node;
}

Node* MakeNodeFromTopLeft(Node* parent, const std::string& name, float x, float y, float width, float height) {
    Node* node = parent->CreateChild(name);
    // Anchor and pivot both sit in the top-left corner. The engine's y axis points up, so y is
    // negated: 40 below the top becomes -40.
    node->SetAnchors({0, 1}, {0, 1}, {0, 1});
    node->anchoredPosition = {x, -y};
    node->sizeDelta = {width, height};
    return node;
}

Node* MakeStretched(Node* parent, const std::string& name, float inset) {
    Node* node = parent->CreateChild(name);
    node->Stretch();
    // On a stretched node this is the difference from the parent's size, so an inset of 20 gives
    // -40 on each axis, or 20 on every side.
    node->sizeDelta = {-2 * inset, -2 * inset};
    return node;
}

Image* MakePanel(Node* parent, const std::string& name, Color color, Vec2 position, Vec2 size, float radius,
                 Hits hits) {
    auto* image = MakeNode(parent, name, position, size)->AddComponent<Image>(color);
    image->cornerRadius = radius;
    image->raycastTarget = hits == Hits::Catch;
    return image;
}

Image* AddRoundedPanel(Node* node, Color color, float radius) {
    auto* image = node->AddComponent<Image>(ShapeArt::RoundedRect(radius), color);
    // Slicing keeps the corners at their own size while the middle stretches, so the shape depends
    // on the radius and not on the node's size.
    image->type = ImageType::Sliced;
    return image;
}

Image* AddImage(Node* node, SpritePtr sprite, Color tint, Hits hits) {
    auto* image = node->AddComponent<Image>(std::move(sprite), tint);
    image->raycastTarget = hits == Hits::Catch;
    return image;
}

Image* MakeImage(Node* parent, const std::string& name, SpritePtr sprite, Vec2 position, Vec2 size, Color tint,
                 Hits hits) {
    return AddImage(MakeNode(parent, name, position, size), std::move(sprite), tint, hits);
}

Image* MakeIcon(Node* parent, const std::string& name, Icon icon, Vec2 position, float size, Color color) {
    // The picture is requested at twice its layout size, so an icon of 48 units asks for 96 and
    // has detail to spare when the canvas is scaled up.
    Image* image =
        MakeImage(parent, name, IconArt::Get(icon, static_cast<int>(size * 2)), position, {size, size}, color);
    image->preserveAspect = true;
    return image;
}

// Call this after the panel has been placed and sized: its geometry is copied once, and the shadow
// does not follow later changes.
Image* MakeDropShadow(Node* panel, float radius, float blur) {
    Node* parent = panel->Parent();
    // A shadow has to be a sibling, so a node without a parent gets none and the caller receives
    // null.
    if (!parent) return nullptr;
    Node* shadow = parent->CreateChild(panel->Name() + "Shadow");
    shadow->anchorMin = panel->anchorMin;
    shadow->anchorMax = panel->anchorMax;
    shadow->pivot = panel->pivot;
    shadow->sizeDelta = panel->sizeDelta + Vec2{2 * blur, 2 * blur};
    // Grown by the blur on every side around the panel's centre, and falling a little below it, as from a light
    // above the screen.
    shadow->anchoredPosition = panel->anchoredPosition + Vec2{(panel->pivot.x - 0.5f) * 2 * blur,
                                                              (panel->pivot.y - 0.5f) * 2 * blur - 0.4f * blur};
    // Takes the panel's place among the siblings and pushes the panel one further, so the shadow
    // is drawn first and stays beneath it.
    shadow->SetSiblingIndex(panel->SiblingIndex());
    Image* image = AddImage(shadow, ShapeArt::SoftShadow(radius, blur));
    image->type = ImageType::Sliced;
    return image;
}

Image* MakeScrim(Node* parent, const std::string& name, Color color) {
    auto* image = MakeStretched(parent, name)->AddComponent<Image>(color);
    image->raycastTarget = true;
    return image;
}

Image* MakeDivider(Node* parent, const std::string& name, Vec2 position, float width) {
    return MakePanel(parent, name, C::Divider, position, {width, 2}, 0, Hits::PassThrough);
}

Label* AddLabel(Node* node, const std::string& text, float fontSize, Color color, TextStyle style) {
    auto* label = node->AddComponent<Label>(text, fontSize, color);
    label->bold = style.weight == Weight::Bold;
    label->alignment = style.align;
    label->autoShrink = style.shrinkToFit;
    label->wrap = style.wrap;
    return label;
}

Label* MakeLabel(Node* parent, const std::string& name, const std::string& text, float fontSize, Color color,
                 Vec2 position, Vec2 size, TextStyle style) {
    return AddLabel(MakeNode(parent, name, position, size), text, fontSize, color, style);
}

Button* MakeButton(Node* parent, const std::string& name, const std::string& caption, Vec2 position, Vec2 size,
                   ButtonKind kind) {
    const ButtonColors colors = ColorsOf(kind);
    return MakeButton(parent, name, caption, position, size, colors.fill, colors.text);
}

Button* MakeButton(Node* parent, const std::string& name, const std::string& caption, Vec2 position, Vec2 size,
                   Color fill, Color textColor) {
    Node* node = MakeNode(parent, name, position, size);
    // Half the height as radius rounds the ends fully: a button 150 tall gets 75.
    node->AddComponent<Image>(fill)->cornerRadius = size.y / 2;
    auto* button = node->AddComponent<Button>();
    node->AddComponent<ClickableBehaviour>();
    AddLabel(MakeStretched(node, "Label"), caption, Theme::Fonts::Body, textColor, {.weight = Weight::Bold});
    return button;
}

Button* MakeIconButton(Node* parent, const std::string& name, Icon icon, Vec2 position, float size, Color color) {
    // The touch area is larger than the icon: a size of 60 gives a square of 96, with 18 units
    // around the icon.
    Node* node = MakeNode(parent, name, position, {size * 1.6f, size * 1.6f});
    node->AddComponent<Image>(Theme::Colors::Clear);  // clear, but it takes taps on the whole touch area
    MakeIcon(node, "Icon", icon, {0, 0}, size, color);
    return MakeTappable(node);
}

Button* MakeTappable(Node* node) {
    // The button needs a picture to receive taps, so a clear one is added where there is none. An
    // existing Image is left as it is, including whether it catches the pointer.
    if (!node->GetComponent<Image>()) node->AddComponent<Image>(Theme::Colors::Clear);
    // There is no check for an existing Button, so call this once per node.
    auto* button = node->AddComponent<Button>();
    button->tint = false;
    node->AddComponent<ClickableBehaviour>();
    return button;
}

PrimaryButton* MakePrimaryButton(Node* parent, const std::string& name, const std::string& caption, Vec2 position,
                                 Vec2 size) {
    PrimaryButton* primary = PrimaryButton::Create(parent, name, caption, size.x, size.y);
    // Create() takes only the size, so the position is set afterwards.
    primary->node()->anchoredPosition = position;
    primary->node()->AddComponent<ClickableBehaviour>();
    // The spinner's picture is replaced only if the button has one; its own component keeps
    // control of when it shows.
    if (Image* spinner = primary->spinner) {
        spinner->sprite = IconArt::Get(Icon::Spinner, 160);
        spinner->type = ImageType::Simple;
        spinner->preserveAspect = true;
    }
    return primary;
}

Node* MakeSpinner(Node* parent, const std::string& name, Vec2 position, float size, Color color) {
    Node* node = MakeNode(parent, name, position, {size, size});
    auto* ring = AddImage(node, IconArt::Get(Icon::Spinner, static_cast<int>(size * 2)), color);
    ring->preserveAspect = true;
    // This component starts out turning, so the spinner moves whenever its node is active;
    // deactivate the node to hide it.
    node->AddComponent<TurningSpinner>();
    return node;
}

AdvancedInputField* MakeTextField(Node* parent, const std::string& name, const std::string& placeholder, Vec2 position,
                                  Vec2 size) {
    Node* node = MakeNode(parent, name, position, size);
    node->AddComponent<Image>(C::Secondary)->cornerRadius = 24;
    auto* field = node->AddComponent<InputField>();
    Node* textNode = MakeStretched(node, "Text");
    // Replaces the zero inset with 30 units of padding left and right. The placeholder below uses
    // the same figure, so typed text begins exactly where the hint stood.
    textNode->sizeDelta = {-60, 0};
    field->textLabel = AddLabel(textNode, "", Theme::Fonts::Body, C::TextPrimary, {.align = TextAlign::Left});
    Node* placeNode = MakeStretched(node, "Placeholder");
    placeNode->sizeDelta = {-60, 0};
    field->placeholder =
        AddLabel(placeNode, placeholder, Theme::Fonts::Body, C::TextSecondary, {.align = TextAlign::Left});

    auto* advanced = node->AddComponent<AdvancedInputField>();
    advanced->inputField = field;
    // Both error parts are centred 40 units below the field's bottom edge. The icon covers 4 to 36
    // from the left edge; the text starts at 60 and ends level with the field's right edge. The
    // text box reaches 62 below the field, so leave that much room before the next widget.
    advanced->errorIcon =
        MakePanel(node, "ErrorIcon", C::Danger, {-size.x / 2 + 20, -size.y / 2 - 40}, {32, 32}, 16)->node();
    advanced->errorText = MakeLabel(node, "ErrorText", "", Theme::Fonts::Caption, C::Danger, {30, -size.y / 2 - 40},
                                    {size.x - 60, 44}, {.align = TextAlign::Left});
    return advanced;
}

ScrollRect* MakeScrollList(Node* parent, const std::string& name, Vec2 position, Vec2 size) {
    Node* viewport = MakeNode(parent, name, position, size);
    viewport->AddComponent<Image>(Theme::Colors::Clear);  // catches the drags and the wheel between rows
    viewport->AddComponent<RectMask>();
    auto* scroll = viewport->AddComponent<ScrollRect>();
    Node* content = viewport->CreateChild("Content");
    // Content spans the viewport's width and hangs from its top edge. Its height stays 0 until
    // PlaceRow() sets it.
    content->SetAnchors({0, 1}, {1, 1}, {0.5f, 1});
    content->sizeDelta = {0, 0};
    content->anchoredPosition = {0, 0};
    scroll->content = content;
    return scroll;
}

void PlaceRow(ScrollRect* list, Node* row, int index, int rowCount, float rowHeight, float gap) {
    if (!list || !list->content || !row) return;
    row->SetAnchors({0.5f, 1}, {0.5f, 1}, {0.5f, 1});
    // Each row is one height plus one gap below the last: with rows of 100 and a gap of 10, index
    // 2 lies at -220.
    row->anchoredPosition = {0, -(rowHeight + gap) * static_cast<float>(index)};
    // Only the height is set here; the row's width remains the caller's.
    row->sizeDelta.y = rowHeight;
    // There is no gap after the last row, so five such rows need 540. With no rows the sum would
    // be -10, which is raised to 0.
    const float height = std::max(0.f, (rowHeight + gap) * static_cast<float>(rowCount) - gap);
    // Every call sets the full height again and the last one wins, so pass the same rowCount,
    // rowHeight and gap for all rows of a list.
    list->content->sizeDelta.y = height;
}

}  // namespace zt::ui
