/*
 * Each stack entry pairs a raw popover pointer with a weak token for its node's life, and the
 * token is checked before a stacked popover is used, so a destroyed one is skipped. Closing is
 * split in two: PopTop removes and hides, FocusTop then tells the popover left on top. GoBack and
 * GoBackTo differ only in how often they call PopTop before the one FocusTop.
 */
#include "ui/nav/PopoverViewController.h"

#include "core/Debug.h"
#include "core/Singletons.h"
#include "platform/engine/Node.h"
#include "ui/nav/PopoverView.h"

namespace zt {

PopoverViewController* PopoverViewController::Instance() {
    return SingletonWithoutGameobject<PopoverViewController>::Instance();
}

void PopoverViewController::Start() {
    CollectViews();
}

void PopoverViewController::CollectViews() {
    if (collected_) return;
    // Set before the search so the work happens once. If a Show comes before Start, the later
    // Start must not put the opened popover away again.
    collected_ = true;
    // The controller lives in the scene, so the root above it is the scene's.
    node()->Root()->GetComponentsInChildren<PopoverView>(views, true);
    for (PopoverView* view : views) view->PrepareForScene();
}

void PopoverViewController::Show(PopoverView* view) {
    if (!view) {
        Debug::LogError("PopoverViewController: Show without a popover");
        return;
    }
    CollectViews();
    view->Show();
    viewStack.push_back({view, view->node()->LifeToken()});
}

void PopoverViewController::Show(PopoverView* view, const ArgumentList& args) {
    if (!view) {
        Debug::LogError("PopoverViewController: Show without a popover");
        return;
    }
    CollectViews();
    view->Show(args);
    viewStack.push_back({view, view->node()->LifeToken()});
}

void PopoverViewController::PopTop() {
    // Copied and popped before Hide runs, so the stack no longer holds this popover if Hide's code
    // looks at it.
    Entry top = viewStack.back();
    viewStack.pop_back();
    if (!top.life.expired()) top.view->Hide();
}

void PopoverViewController::FocusTop(bool dataUpdated) {
    // With several left open, the new top is the one that is visible again.
    while (!viewStack.empty() && viewStack.back().life.expired()) viewStack.pop_back();
    if (!viewStack.empty()) viewStack.back().view->OnFocus(dataUpdated);
}

void PopoverViewController::GoBack(bool dataUpdated) {
    if (!viewStack.empty()) PopTop();
    FocusTop(dataUpdated);
}

// With A, B and C open, level 2 hides C, then B, and only A gets OnFocus. A level above the
// stack's size stops when the stack is empty.
void PopoverViewController::GoBackTo(int level, bool dataUpdated) {
    if (level <= 0) {
        Debug::LogWarning("Levels should be greater than 0");
        return;
    }
    for (int closed = 0; closed < level && !viewStack.empty(); ++closed) PopTop();
    FocusTop(dataUpdated);
}

// Skips expired entries, so the result can be shorter than ViewStackCount().
std::vector<PopoverView*> PopoverViewController::Stack() const {
    std::vector<PopoverView*> open;
    for (const Entry& entry : viewStack)
        if (!entry.life.expired()) open.push_back(entry.view);
    return open;
}

}  // namespace zt
