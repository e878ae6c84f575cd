/*
 * Gives a money sheet its button pair and its view of the payment settings. The watch subscribes
 * to the settings context and also passes on what the context already holds, so a sheet has one
 * callback for both cases; a refresh is started separately, when nothing has arrived yet.
 */
#include "wallet/SheetParts.h"

#include "core/DataContexts.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "ui/Widgets.h"
#include "ui/nav/PrimaryButton.h"
#include "wallet/PopoverFrames.h"

namespace zt {

namespace SheetParts {

// Both buttons are measured from the card's bottom edge, whatever its height: cancel covers 70 to
// 190 above it and the action 220 to 360, leaving a gap of 30.
Buttons MakeButtons(Node* card, float height, const std::string& actionName, const std::string& actionCaption,
                    const std::string& cancelName, std::function<void()> onAction, std::function<void()> onCancel,
                    ConnectionBag& wiring) {
    Buttons out;
    out.action = ui::MakePrimaryButton(card, actionName, actionCaption, {0, -height / 2 + 290},
                                       {MoneyFrames::kContentWidth, 140});
    out.cancel = ui::MakePrimaryButton(card, cancelName, "Cancel", {0, -height / 2 + 130},
                                       {MoneyFrames::kContentWidth, 120});
    out.cancel->button->targetGraphic->color = Theme::Colors::Secondary;
    out.cancel->text->color = Theme::Colors::Primary;
    wiring += out.action->OnButtonPressed.Connect(std::move(onAction));
    wiring += out.cancel->OnButtonPressed.Connect(std::move(onCancel));
    return out;
}

void ShowDisabled(PrimaryButton* button) {
    // The caption and spinner are set after this call so that this look has the last word.
    button->SetInteractable(false);
    button->text->node()->SetActive(true);
    button->spinner->node()->SetActive(false);
}

}  // namespace SheetParts

// A second call does nothing, and its `onChange` is dropped. `onChange` can run before Start
// returns, so what it touches must be ready. The handler captures `this`, so the watch must stay
// at its address while connected.
void PaymentSettingsWatch::Start(std::function<void(const PaymentSettingsData&)> onChange) {
    if (started_) return;
    started_ = true;
    auto& settings = SettingsDataContext::Instance();
    changed_ = settings.PaymentSettingsDataChanged.Connect([this, onChange](const PaymentSettingsData& data) {
        have_ = true;
        onChange(data);
    });
    if (settings.PaymentSettings) {
        have_ = true;
        onChange(*settings.PaymentSettings);
    }
}

void PaymentSettingsWatch::RefreshIfMissing() const {
    if (have_) return;
    auto& settings = SettingsDataContext::Instance();
    // The context is passed as a parameter because the lambda is a temporary: a capture would be
    // gone once the coroutine suspends, while parameters live in its frame. The routine runs on
    // the context's node, not on the sheet's.
    settings.node()->StartRoutine([](SettingsDataContext* s) -> Task<void> { co_await s->RefreshData(); }(&settings));
}

}  // namespace zt
