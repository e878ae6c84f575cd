/*
 * Locates the node that carries a scene's popovers and changes the controller's references by a
 * copy that is read, edited by the caller and written back whole.
 */
#include "screens/PopoverCanvas.h"

#include "platform/engine/Node.h"

namespace zt::screens {

Node* PopoverCanvas(Node* node) {
    for (Node* n = node; n; n = n->Parent())
        if (n->GetComponent<PopoverViewController>()) return n;
    // Climbs until the parent is the root: from C in root > A > B > C it returns A.
    Node* top = node;
    while (top->Parent() && top->Parent()->Parent()) top = top->Parent();
    return top;
}

void AddReferences(Node* canvas, const std::function<void(PopoverViewController::References&)>& add) {
    auto* controller = canvas ? canvas->GetComponent<PopoverViewController>() : nullptr;
    if (!controller) controller = PopoverViewController::Instance();
    if (!controller) return;
    PopoverViewController::References references = controller->GetReferences();
    add(references);
    controller->SetReferences(references);
}

void Open(PopoverView* view) {
    if (auto* popovers = PopoverViewController::Instance(); popovers && view) popovers->Show(view);
}

}  // namespace zt::screens
