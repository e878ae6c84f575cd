/*
 * Implements selectable buttons whose base class keeps the state and whose subclasses draw it. A
 * tap goes through Bind to Select, which sets the flag, calls ShowLook and then emits OnSelect, so
 * listeners see the button already selected. Each Create sets up the parts and colours first and
 * calls ShowLook last.
 */
#include "lobby/SelectionButtons.h"

#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "ui/Widgets.h"

namespace zt {
namespace {
using C = Theme::Colors;
using namespace ui;
}  // namespace

void MultiToggleButton::Bind(Button* tapTarget) {
    click_ = tapTarget->onClick.Connect([this] { Select(Raise::Yes); });
}

// There is no check for an earlier selection, so tapping a selected button emits OnSelect again
// and does not switch it off.
void MultiToggleButton::Select(Raise raise) {
    isSelected = true;
    ShowLook(true);
    if (raise == Raise::Yes) OnSelect.Emit(this);
}

void MultiToggleButton::Deselect() {
    isSelected = false;
    ShowLook(false);
}

ColorSelectionButton* ColorSelectionButton::Create(Node* parent, const std::string& colorName, Color swatch,
                                                   Vec2 position) {
    // A radius of half the side makes both panels round; the 96-wide swatch on the 120-wide ring
    // leaves a rim of 12, which ShowLook recolours.
    Image* ring = MakePanel(parent, colorName, C::Surface, position, {120, 120}, 60);
    Node* node = ring->node();
    MakePanel(node, "Swatch", swatch, {0, 0}, {96, 96}, 48, Hits::PassThrough);
    auto* button = node->AddComponent<ColorSelectionButton>();
    button->color = colorName;
    button->tickmark = MakeIcon(node, "Tick", Icon::Check, {0, 0}, 60, C::TextOnDark)->node();
    button->Bind(MakeTappable(node));
    button->ShowLook(false);
    return button;
}

void ColorSelectionButton::ShowLook(bool selected) {
    if (tickmark) tickmark->SetActive(selected);
    if (auto* ring = node()->GetComponent<Image>()) ring->color = selected ? C::Primary : C::Surface;
}

PlayersSelectButton* PlayersSelectButton::Create(Node* parent, const std::string& name, const std::string& caption,
                                                 int playerCounts, Vec2 position, Vec2 size) {
    Image* back = MakePanel(parent, name, C::Secondary, position, size, size.y / 2);
    auto* button = back->node()->AddComponent<PlayersSelectButton>();
    button->playerCounts = playerCounts;
    button->background = back;
    button->label = MakeLabel(back->node(), "Label", caption, Theme::Fonts::Body, C::Primary, {0, 0}, size,
                              {.weight = Weight::Bold, .shrinkToFit = true});
    // The four colours must be set before ShowLook, which copies one pair of them to the
    // background and caption.
    button->activeBackground = C::Primary;
    button->inactiveBackground = C::Secondary;
    button->activeLabel = C::TextOnDark;
    button->inactiveLabel = C::Primary;
    button->Bind(MakeTappable(back->node()));
    button->ShowLook(false);
    return button;
}

void PlayersSelectButton::ShowLook(bool selected) {
    if (background) background->color = selected ? activeBackground : inactiveBackground;
    if (label) label->color = selected ? activeLabel : inactiveLabel;
}

}  // namespace zt
