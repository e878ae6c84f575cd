#pragma once
// Slide animations of screen elements: out of the screen towards an edge, to a position, down to the bottom, and
// a scale relative to the parent's. All run on the App's tweens and die with the node.
#include <functional>

#include "platform/engine/Math.h"
#include "platform/engine/Tween.h"

namespace zt {

class Node;

struct RectTransformExtensions {
    enum class Direction { Top = 0, Bottom = 1, Left = 2, Right = 3 };

    // Places the element one screen away towards `direction`: at once (no callback), or in 0.5 s with out-back.
    static void MoveOutOfScreen(Node* rectTransform, Direction direction, bool Animate,
                                std::function<void()> onComplete = nullptr);
    static Tween MoveToPosition(Node* rectTransform, Vec2 position, Ease ease, float duration,
                                std::function<void()> onComplete = nullptr);
    // Only the vertical position, to minus the screen height, in 0.5 s with in-back.
    static Tween AnimateToBottom(Node* rectTransform);
};

struct AnimationExtension {
    // Scales `t` to its parent's scale times `scaleFactor` in 0.25 s.
    static Tween AnimateParentScale(Node* t, float scaleFactor);
};

// Overlay and world positions: the client draws every layer on one canvas with no camera, so a point means the
// same in both spaces and the conversions keep it as it is (the depth the camera form takes is not needed).
struct CanvasOverlayToCameraSpaceHelper {
    static Vec2 ConvertOverlayPositonToCameraSpace(Vec2 position) { return position; }
    static Vec2 ConvertCameraSpaceToOverlayPos(Vec2 position) { return position; }
};

}  // namespace zt
