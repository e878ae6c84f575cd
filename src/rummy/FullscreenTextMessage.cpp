/*
 * Builds a hidden band across the middle of its parent, then shows a text on it for a given number
 * of seconds.
 */
#include "rummy/FullscreenTextMessage.h"

#include "platform/art/Theme.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "ui/Widgets.h"

namespace Rummy {

FullscreenTextMessage* FullscreenTextMessage::Create(zt::Node* parent) {
    zt::Node* node = parent->CreateChild("FullscreenTextMessage");
    node->Stretch();
    auto* message = node->AddComponent<FullscreenTextMessage>();
    zt::Node* band = node->CreateChild("Band");
    band->SetAnchors({0, 0.5F}, {1, 0.5F}, {0.5F, 0.5F});
    band->sizeDelta = {0, 130};
    auto* bandImage = band->AddComponent<zt::Image>(zt::Theme::CardTable::MessageBand);
    bandImage->raycastTarget = false;
    message->text = zt::ui::AddLabel(zt::ui::MakeStretched(band, "Text"), "", zt::Theme::Fonts::Display,
                                     zt::Theme::Colors::Accent, zt::ui::TextStyle{zt::ui::Weight::Bold});
    node->SetActive(false);
    return message;
}

void FullscreenTextMessage::ShowText(const std::string& message, float seconds) {
    text->text = message;
    ShowWindow();
    // The one closing timer lives on the parent: this node is inactive while closed.
    zt::Node* owner = node()->Parent() != nullptr ? node()->Parent() : node();
    // Without this an earlier timer would cut the new text short: 5 seconds shown, then 3 more
    // asked for after 4, would close at 5 instead of 7.
    owner->StopRoutine(timer_);
    // The values are passed as arguments, not captured, because a coroutine copies its parameters
    // while the lambda itself is gone after this statement.
    timer_ = owner->StartRoutine([](FullscreenTextMessage* self, float wait) -> zt::Task<void> {
        co_await zt::Wait(wait);
        self->CloseWindow();
    }(this, seconds));
}

}  // namespace Rummy
