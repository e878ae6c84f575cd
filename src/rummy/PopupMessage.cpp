#include "rummy/PopupMessage.h"

#include "platform/art/ShapeArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"

namespace Rummy {

PopupMessage* PopupMessage::Create(zt::Node* parent, const std::string& name) {
    zt::Node* node = parent->CreateChild(name);
    node->Stretch();
    auto* popup = node->AddComponent<PopupMessage>();
    Build(node, popup);
    return popup;
}

void PopupMessage::Build(zt::Node* node, PopupMessage* popup) {
    node->AddComponent<zt::Image>(zt::Theme::Colors::Scrim);
    zt::Node* panel = node->CreateChild("Panel");
    panel->SetSize({900, 460});
    auto* panelImage = panel->AddComponent<zt::Image>(zt::ShapeArt::RoundedRect(40), zt::Theme::Colors::Surface);
    panelImage->type = zt::ImageType::Sliced;
    zt::Node* textNode = panel->CreateChild("Text");
    textNode->anchoredPosition = {0, 60};
    textNode->SetSize({800, 260});
    popup->text = textNode->AddComponent<zt::Label>("", zt::Theme::Fonts::Body, zt::Theme::Colors::TextPrimary);
    zt::Node* close = panel->CreateChild("Close");
    close->anchoredPosition = {0, -150};
    close->SetSize({320, 100});
    auto* closeImage = close->AddComponent<zt::Image>(zt::ShapeArt::RoundedRect(50), zt::Theme::Colors::Primary);
    closeImage->type = zt::ImageType::Sliced;
    popup->closeButton = close->AddComponent<zt::Button>();
    zt::Node* closeText = close->CreateChild("Text");
    closeText->Stretch();
    popup->buttonText = closeText->AddComponent<zt::Label>("", zt::Theme::Fonts::Body, zt::Theme::Colors::TextOnDark);
    popup->buttonText->bold = true;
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
    const std::function<void()> run = action;
    closePopupAction_ = nullptr;
    CloseWindow();
    if (run) run();
    if (!queue_.empty() && !IsOpen()) {
        Queued next = std::move(queue_.front());
        queue_.pop_front();
        Open(next.message, next.buttonTxt, std::move(next.action));
    }
}

}  // namespace Rummy
