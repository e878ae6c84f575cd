/*
 * Turns a progress value into a bar's fill and width plus an optional status text, checking the
 * range before anything changes.
 */
#include "startup/InitializationView.h"

#include "core/Debug.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"

namespace zt {

bool InitializationView::SetStatus(int value, const std::string& Status) {
    if (value < 0 || value > 100) {
        Debug::LogException("Invalid Slider Range : " + std::to_string(value));
        return false;
    }
    value_ = value;
    if (slider) {
        slider->fillAmount = static_cast<float>(value) / 100.f;
        // With a fullWidth of 860, a value of 25 gives 215.
        if (fullWidth > 0) slider->node()->sizeDelta.x = fullWidth * slider->fillAmount;
    }
    if (loadStatusLabel && !Status.empty()) loadStatusLabel->text = Status;
    return true;
}

}  // namespace zt
