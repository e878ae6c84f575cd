#include "screens/FormAlerts.h"

#include <memory>

#include "core/SceneComponents.h"
#include "platform/engine/Button.h"
#include "platform/engine/Signal.h"
#include "ui/AlertSlider.h"

namespace zt::screens {

void ClearErrorOnEdit(AdvancedInputField* field, ConnectionBag& wiring) {
    if (!field) return;
    wiring += field->OnValueChanged.Connect([field](const std::string&) { field->HideError(); });
}

AlertSlider* Notify(const std::string& message, std::function<void()> onClose, Connection& keep) {
    AlertSlider* alert = AlertSlider::Instance()->Show(message, "OK", "");
    auto once = std::make_shared<std::function<void()>>(std::move(onClose));
    auto run = [once] {
        if (!*once) return;
        auto action = std::move(*once);
        *once = nullptr;
        action();
    };
    alert->OnPrimaryAction(run);
    keep = alert->backdropButton->onClick.Connect(run);
    return alert;
}

}  // namespace zt::screens
