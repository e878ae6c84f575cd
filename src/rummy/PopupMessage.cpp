/*
 * Shows one message at a time and holds the rest in arrival order. Show either opens the window or
 * queues the message; the button leads through OnClose to CloseAndRun, which closes, runs the
 * action and opens the next in line.
 */
#include "rummy/PopupMessage.h"

#include "platform/art/ShapeArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "ui/Widgets.h"

namespace Rummy {

PopupMessage* PopupMessage::Create(zt::Node* parent, const std::string& name) {
    zt::Node* node = parent->CreateChild(name);
    node->Stretch();
    auto* popup = node->AddComponent<PopupMessage>();
    Build(node, popup);
    return popup;
}

void PopupMessage::Build(zt::Node* node, PopupMessage* popup) {
    zt::ui::MakeScrim(node, "Scrim");
    zt::Node* panel = zt::ui::MakePanel(node, "Panel", zt::Theme::Colors::Surface, {0, 0}, {900, 460}, 40)->node();
    popup->text = zt::ui::MakeLabel(panel, "Text", "", zt::Theme::Fonts::Body, zt::Theme::Colors::TextPrimary, {0, 60},
                                    {800, 260});
    popup->closeButton = zt::ui::MakeButton(panel, "Close", "", {0, -150}, {320, 100}, zt::ui::ButtonKind::Primary);
    popup->buttonText = popup->closeButton->node()->Find("Label")->GetComponent<zt::Label>();
    // Goes through the virtual OnClose, so a subclass's override is what the button runs.
    popup->connections_ += popup->closeButton->onClick.Connect([popup] { popup->OnClose(); });
    node->SetActive(false);
}

void PopupMessage::Show(const std::string& message, const std::string& buttonTxt,
                        std::function<void()> closePopupAction) {
    if (IsOpen()) {
        queue_.push_back({message, buttonTxt, std::move(closePopupAction)});
        return;
    }
    Open(message, buttonTxt, std::move(closePopupAction));
}

void PopupMessage::Open(const std::string& message, const std::string& buttonTxt, std::function<void()> action) {
    text->text = message;
    buttonText->text = buttonTxt;
    closePopupAction_ = std::move(action);
    ShowWindow();
}

void PopupMessage::OnClose() {
    CloseAndRun(closePopupAction_);
}

void PopupMessage::CloseAndRun(const std::function<void()>& action) {
    // The copy is needed because OnClose passes closePopupAction_ itself by reference, and the
    // next line empties it.
    const std::function<void()> run = action;
    closePopupAction_ = nullptr;
    CloseWindow();
    if (run) run();
    // The action may have called Show and opened the window again; the queue then waits until that
    // message is closed.
    if (!queue_.empty() && !IsOpen()) {
        Queued next = std::move(queue_.front());
        queue_.pop_front();
        Open(next.message, next.buttonTxt, std::move(next.action));
    }
}

}  // namespace Rummy
