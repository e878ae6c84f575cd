/*
 * Adds a second button to PopupMessage and holds one action for each answer until the player
 * chooses. Show stores both actions before the base class opens the popup; OnYes and OnNo take out
 * their own, drop the other and hand it to CloseAndRun.
 */
#include "rummy/DecisionPopup.h"

#include "platform/art/ShapeArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "ui/Widgets.h"

namespace Rummy {

DecisionPopup* DecisionPopup::Create(zt::Node* parent) {
    zt::Node* node = parent->CreateChild("DecisionPopup");
    node->Stretch();
    auto* popup = node->AddComponent<DecisionPopup>();
    Build(node, popup);
    zt::Node* panel = node->Find("Panel");
    // The base popup's button serves as the yes button and moves right to make room for the other
    // on the left.
    panel->Find("Close")->anchoredPosition = {180, -150};
    popup->noButton =
        zt::ui::MakeButton(panel, "No", "Cancel", {-180, -150}, {320, 100}, zt::ui::ButtonKind::Secondary);
    popup->noConnection_ = popup->noButton->onClick.Connect([popup] { popup->OnNo(); });
    return popup;
}

void DecisionPopup::Show(const std::string& message, std::function<void()> onYesAction,
                         std::function<void()> onNoAction) {
    onYesAction_ = std::move(onYesAction);
    onNoAction_ = std::move(onNoAction);
    PopupMessage::Show(message, "Okay", nullptr);
}

void DecisionPopup::OnYes() {
    // Emptying both members before the action runs means that an action which calls Show again
    // keeps its new callbacks.
    const auto action = std::exchange(onYesAction_, nullptr);
    onNoAction_ = nullptr;
    CloseAndRun(action);
}

void DecisionPopup::OnNo() {
    const auto action = std::exchange(onNoAction_, nullptr);
    onYesAction_ = nullptr;
    CloseAndRun(action);
}

}  // namespace Rummy
