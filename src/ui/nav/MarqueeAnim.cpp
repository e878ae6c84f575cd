/*
 * Moves a label left each frame; updates start only once a label is found, so Update uses it
 * unchecked.
 */
#include "ui/nav/MarqueeAnim.h"

#include "platform/engine/Label.h"
#include "platform/engine/Node.h"

namespace zt {

void MarqueeAnim::Start() {
    if (!label) label = node()->GetComponent<Label>();
    if (!label) return;
    label->node()->anchoredPosition.x = 0;
    SetUpdateEnabled(true);
}

void MarqueeAnim::Update(float deltaTime) {
    Node* moving = label->node();
    moving->anchoredPosition.x -= speed * deltaTime;
    // A 200-wide label in a 500-wide parent jumps to 500 once x passes -200.
    if (moving->anchoredPosition.x < -moving->Size().x)
        moving->anchoredPosition.x = moving->Parent() ? moving->Parent()->Size().x : 0.f;
}

}  // namespace zt
