/*
 * Searches from its own node up to the root for the tagged canvas, then writes the safe area into
 * the node's anchors as fractions. Start fits once; a safe area that changes later needs another
 * call to Fit.
 */
#include "ui/nav/SafeAreaResizer.h"

#include "core/Debug.h"
#include "platform/engine/App.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Node.h"

namespace zt {

void SafeAreaResizer::Start() {
    Fit();
}

bool SafeAreaResizer::Fit() {
    App* app = App::Current();
    Node* mainCanvas = nullptr;
    bool anyCanvas = false;
    for (Node* n = node(); n; n = n->Parent()) {
        if (!n->GetComponent<Canvas>()) continue;
        anyCanvas = true;
        if (n->Tag() == kMainCanvasTag) {
            mainCanvas = n;
            break;
        }
    }
    if (!anyCanvas) {
        Debug::LogError("Canvas Not Found in The Parent");
        return false;
    }
    if (!mainCanvas) {
        Debug::LogError("Canvas with \"MainCanvas\" Tag Not Found");
        return false;
    }
    Vec2 size = mainCanvas->Size();
    // Guards the divisions below; this case returns false without a log.
    if (!app || size.x <= 0 || size.y <= 0) return false;
    Rect safe = app->SafeArea();
    // For a 1000 x 2000 canvas and a safe area at (0, 100) of 1000 x 1800, the anchors become (0,
    // 0.05) and (1, 0.95).
    node()->anchorMin = {safe.x / size.x, safe.y / size.y};
    node()->anchorMax = {(safe.x + safe.width) / size.x, (safe.y + safe.height) / size.y};
    return true;
}

}  // namespace zt
