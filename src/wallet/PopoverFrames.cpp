/*
 * Builds the shells that popovers are filled into, plus the small wiring that goes with them.
 * MakePage and MakeSheet draw under the view's own node, record the style on the view (a sheet
 * also its panel and backdrop) and return a content node for the caller to fill. Most positions
 * are offsets from the parent's centre, y upwards, on a 1080 by 1920 canvas. Signal connections
 * are handed to the caller to hold.
 */
#include "wallet/PopoverFrames.h"

#include <memory>

#include "core/SceneComponents.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Node.h"
#include "platform/engine/Signal.h"
#include "ui/AlertSlider.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverView.h"
#include "ui/nav/PopoverViewController.h"

namespace zt::MoneyFrames {

using C = Theme::Colors;

Node* MakePopoverNode(Node* canvas, const std::string& name) {
    return ui::MakeStretched(canvas, name);
}

Node* MakePage(PopoverView* view, const std::string& title, ConnectionBag& wiring) {
    view->style = PopoverStyle::Page;
    Node* root = view->node();
    ui::MakePanel(root, "Surface", C::SurfaceAlt, {0, 0}, {kCanvasWidth, kCanvasHeight});
    Node* header = ui::MakeNodeFromTopLeft(root, "Header", 0, 0, kCanvasWidth, kPageHeaderHeight);
    header->AddComponent<Image>(C::BackgroundTop);
    Button* back = ui::MakeIconButton(header, "BackButton", Icon::BackArrow, {-kCanvasWidth / 2 + 90, 0}, 110, C::TextOnDark);
    wiring += back->onClick.Connect([] {
        if (auto* popovers = PopoverViewController::Instance()) popovers->GoBack(false);
    });
    ui::MakeLabel(header, "Title", title, Theme::Fonts::Heading, C::TextOnDark, {40, 0}, {kContentWidth - 200, 90},
                  {.weight = ui::Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true});
    return ui::MakeNodeFromTopLeft(root, "Content", 0, kPageHeaderHeight, kCanvasWidth,
                                   kCanvasHeight - kPageHeaderHeight);
}

Node* MakeSheet(PopoverView* view, const std::string& title, float height) {
    view->style = PopoverStyle::Sheet;
    Node* root = view->node();
    view->backdrop = ui::MakeScrim(root, "Backdrop", Color::Black().WithAlpha(0));
    Node* panel = ui::MakeStretched(root, "Panel");
    view->panel = panel;
    // The card is 80 taller than asked and reaches 80 below the canvas. For height 900 it is 980
    // tall around y -550, from -1040 up to -60, while the canvas ends at -960.
    Image* card = ui::MakePanel(panel, "Card", C::Surface, {0, -kCanvasHeight / 2 + height / 2 - 40},
                                {kCanvasWidth, height + 80}, Theme::Radius::Large);
    // Raising the content by 40 cancels the card's downward shift, so its box is exactly the
    // visible `height` and children can be placed without allowing for the hidden strip.
    Node* content = ui::MakeNode(card->node(), "Content", {0, 40}, {kCanvasWidth, height});
    ui::MakePanel(content, "Grabber", C::Divider, {0, height / 2 - 30}, {120, 10}, 5, ui::Hits::PassThrough);
    ui::MakeLabel(content, "Title", title, Theme::Fonts::Heading, C::TextPrimary, {0, height / 2 - 100},
                  {kContentWidth, 80}, {.weight = ui::Weight::Bold, .shrinkToFit = true});
    return content;
}

ValueRow MakeValueRow(Node* card, const std::string& name, const std::string& caption, float y, bool emphasised) {
    Node* row = ui::MakeNode(card, name, {0, y}, {kContentWidth, 70});
    ui::Weight weight = emphasised ? ui::Weight::Bold : ui::Weight::Regular;
    float size = emphasised ? Theme::Fonts::Heading : Theme::Fonts::Body;
    ValueRow out;
    out.caption = ui::MakeLabel(row, "Caption", caption, size, emphasised ? C::TextPrimary : C::TextSecondary,
                                {-kContentWidth / 4, 0}, {kContentWidth / 2, 70},
                                {.weight = weight, .align = TextAlign::Left, .shrinkToFit = true});
    out.value = ui::MakeLabel(row, "Value", "", size, C::TextPrimary, {kContentWidth / 4, 0}, {kContentWidth / 2, 70},
                              {.weight = weight, .align = TextAlign::Right, .shrinkToFit = true});
    return out;
}

// A null field is accepted and ignored. The handler keeps the raw pointer, so `wiring` must not
// outlive the field.
void ClearErrorOnEdit(AdvancedInputField* field, ConnectionBag& wiring) {
    if (!field) return;
    wiring += field->OnValueChanged.Connect([field](const std::string&) { field->HideError(); });
}

AlertSlider* Notify(const std::string& message, std::function<void()> onClose, Connection& keep) {
    AlertSlider* alert = AlertSlider::Instance()->Show(message, "OK", "");
    // The button and the backdrop get separate copies of `run`, so the action sits behind a shared
    // pointer: whichever fires first empties it for the other.
    auto once = std::make_shared<std::function<void()>>(std::move(onClose));
    auto run = [once] {
        if (!*once) return;
        // Taken out and cleared before the call, so an action that ends up in `run` again finds
        // nothing to repeat. A moved-from std::function has an unspecified value, hence the
        // explicit nullptr.
        auto action = std::move(*once);
        *once = nullptr;
        action();
    };
    alert->OnPrimaryAction(run);
    keep = alert->backdropButton->onClick.Connect(run);
    return alert;
}

}  // namespace zt::MoneyFrames
