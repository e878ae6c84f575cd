/*
 * Keeps the picture in step with isON: Start, a tap and updateButton all end in ShowState.
 */
#include "ui/nav/ToggleButton.h"

#include "core/Debug.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Node.h"

namespace zt {

void ToggleButton::Start() {
    if (!button) button = node()->GetComponent<Button>();
    if (!image) image = node()->GetComponent<Image>();
    if (!onSprite) Debug::Log("On Sprite Not Found.");
    if (!offSprite) Debug::Log("Off Sprite Not Found.");
    ShowState();
    if (button)
        click_ = button->onClick.Connect([this] {
            isON = !isON;
            ShowState();
        });
}

void ToggleButton::updateButton(bool on) {
    isON = on;
    ShowState();
}

// Without an image only isON changes, so a state set by updateButton before Start is drawn once
// Start has found the image.
void ToggleButton::ShowState() {
    if (image) image->sprite = isON ? onSprite : offSprite;
}

}  // namespace zt
