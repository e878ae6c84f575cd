/*
 * Builds the node trees of pages and sheets and connects them to their view. A frame is made first
 * and is only a set of pointers into its tree; the caller fills the body, and Present() hands the
 * panel and backdrop to the view and connects the back button. The backdrop pointer alone tells
 * the two kinds apart: with one the view becomes a sheet, without one a page.
 */
#include "ui/PopoverFrame.h"

#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Signal.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverView.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/PrimaryButton.h"

namespace zt::ui {
namespace {
using C = Theme::Colors;
constexpr float kHeader = Theme::Sizes::HeaderHeight;
}  // namespace

PopoverFrame MakePageFrame(Node* canvas, const std::string& name, const std::string& title) {
    PopoverFrame frame;
    frame.root = MakeStretched(canvas, name);
    frame.panel = frame.root;
    frame.root->AddComponent<Image>(C::SurfaceAlt);  // a page takes every tap meant for the tabs beneath it

    Node* header = frame.root->CreateChild("Header");
    // Anchored along the top edge with its pivot there, so a width of 0 means the parent's full
    // width and the height extends downwards.
    header->SetAnchors({0, 1}, {1, 1}, {0.5f, 1});
    header->sizeDelta = {0, kHeader};
    header->AddComponent<Image>(C::BackgroundTop);
    frame.back = MakeIconButton(header, "BackButton", Icon::BackArrow, {0, 0}, Theme::Sizes::Icon, C::TextOnDark);
    frame.back->node()->SetAnchors({0, 0.5f}, {0, 0.5f}, {0, 0.5f});
    frame.back->node()->anchoredPosition = {Theme::Space::S, 0};
    frame.title = MakeLabel(header, "Title", title, Theme::Fonts::Heading, C::TextOnDark, {0, 0}, {760, kHeader},
                            {.weight = Weight::Bold, .shrinkToFit = true});

    frame.body = frame.root->CreateChild("Body");
    frame.body->Stretch();
    // On a stretched node this is a difference from the parent's size. With a header of 200, the
    // body loses 100 at each end, and moving it down by 100 puts its bottom back on the screen
    // edge.
    frame.body->sizeDelta = {0, -kHeader};
    frame.body->anchoredPosition = {0, -kHeader / 2};
    frame.height = kCanvasHeight - kHeader;
    return frame;
}

PopoverFrame MakeSheetFrame(Node* canvas, const std::string& name, const std::string& title, float height) {
    PopoverFrame frame;
    frame.root = MakeStretched(canvas, name);
    // Starts with alpha 0, yet it already takes the taps meant for what lies beneath.
    frame.backdrop = MakeScrim(frame.root, "Backdrop", Color::Black().WithAlpha(0));

    Node* sheet = frame.root->CreateChild("Sheet");
    // The pivot is on the bottom edge, so `height` extends upwards from the bottom of the screen.
    sheet->SetAnchors({0, 0}, {1, 0}, {0.5f, 0});
    sheet->sizeDelta = {0, height};
    sheet->AddComponent<Image>(C::Surface)->cornerRadius = Theme::Radius::Large;
    // The sheet stands on the screen's bottom edge: only its top corners are round.
    Image* foot = MakePanel(sheet, "Foot", C::Surface, {0, 0}, {0, Theme::Radius::Large}, 0, Hits::PassThrough);
    foot->node()->SetAnchors({0, 0}, {1, 0}, {0.5f, 0});
    foot->node()->sizeDelta = {0, Theme::Radius::Large};
    frame.panel = sheet;
    Image* grip = MakePanel(sheet, "Grip", C::Divider, {0, 0}, {120, 12}, 6, Hits::PassThrough);
    grip->node()->SetAnchors({0.5f, 1}, {0.5f, 1}, {0.5f, 1});
    grip->node()->anchoredPosition = {0, -24};
    Label* heading = MakeLabel(sheet, "Title", title, Theme::Fonts::Heading, C::TextPrimary, {0, 0}, {760, 110},
                               {.weight = Weight::Bold, .shrinkToFit = true});
    heading->node()->SetAnchors({0.5f, 1}, {0.5f, 1}, {0.5f, 1});
    heading->node()->anchoredPosition = {0, -50};
    frame.title = heading;
    frame.back = MakeIconButton(sheet, "CloseButton", Icon::Close, {0, 0}, Theme::Sizes::IconSmall, C::TextSecondary);
    frame.back->node()->SetAnchors({1, 1}, {1, 1}, {1, 1});
    frame.back->node()->anchoredPosition = {-Theme::Space::S, -Theme::Space::S};

    frame.body = sheet->CreateChild("Body");
    frame.body->Stretch();
    // The title box covers 50 to 160 below the sheet's top, so cutting 170 clears it by 10. The
    // shift of 85 is half the cut and keeps both bottoms aligned; change the two together.
    frame.body->sizeDelta = {0, -170};
    frame.body->anchoredPosition = {0, -85};
    frame.height = height;
    return frame;
}

namespace {
// Returns the given callback, or a default when it is empty. The default looks the controller up
// at the press, not when it is connected, and does nothing if there is none.
std::function<void()> OrGoBack(std::function<void()> onBack) {
    if (onBack) return onBack;
    return [] {
        if (auto* popovers = PopoverViewController::Instance()) popovers->GoBack(false);
    };
}
}  // namespace

void Present(PopoverView* view, const PopoverFrame& frame, ConnectionBag& wiring, std::function<void()> onBack) {
    view->style = frame.backdrop ? PopoverStyle::Sheet : PopoverStyle::Page;
    view->panel = frame.panel;
    view->backdrop = frame.backdrop;
    if (frame.back) wiring += frame.back->onClick.Connect(OrGoBack(std::move(onBack)));
}

void Present(PopoverView* view, const PopoverFrame& frame, std::function<void()> onBack, BackdropTap backdrop) {
    // Resolved before it is used twice, so the backdrop and the close mark run the same action.
    // The overload called below receives a non-empty callback and keeps it as it is.
    onBack = OrGoBack(std::move(onBack));
    // A page has no backdrop, so asking for Closes changes nothing there.
    if (backdrop == BackdropTap::Closes && frame.backdrop)
        view->frameConnections += MakeTappable(frame.backdrop->node())->onClick.Connect(onBack);
    Present(view, frame, view->frameConnections, std::move(onBack));
}

SheetButtons MakeSheetButtons(const PopoverFrame& frame, const std::string& actionName,
                              const std::string& actionCaption, const std::string& cancelName,
                              std::function<void()> onAction, std::function<void()> onCancel, ConnectionBag& wiring) {
    SheetButtons out;
    // Positions count from the panel's centre. On a sheet 900 tall the bottom is -450, which puts
    // the action's centre at -160 and Cancel's at -320, with 30 units between the two buttons.
    float bottom = -frame.height / 2;
    out.action = MakePrimaryButton(frame.panel, actionName, actionCaption, {0, bottom + 290}, {kContentWidth, 140});
    out.cancel = MakePrimaryButton(frame.panel, cancelName, "Cancel", {0, bottom + 130}, {kContentWidth, 120});
    // The shared builder has no colour argument, so the quiet look is applied to the finished
    // button.
    out.cancel->button->targetGraphic->color = C::Secondary;
    out.cancel->text->color = C::Primary;
    wiring += out.action->OnButtonPressed.Connect(std::move(onAction));
    wiring += out.cancel->OnButtonPressed.Connect(std::move(onCancel));
    return out;
}

void ShowDisabled(PrimaryButton* button) {
    button->SetInteractable(false);
    // Set explicitly, so a button that was showing its spinner gets its caption back.
    button->text->node()->SetActive(true);
    button->spinner->node()->SetActive(false);
}

}  // namespace zt::ui
