#pragma once
// Tweens animate a value over time with an easing curve: node positions, scales, rotations, colours and alpha, or
// any float through a setter. A tween belongs to a target node and dies with it; it starts after its delay, reads
// its start value when it starts (so chained tweens compose), may loop (restart or yoyo; -1 loops forever), and
// calls its completion callback once when it ends normally (Kill(true) completes it at once; Kill() drops it).
// A coroutine can wait for a tween: `co_await tweens.Fade(image, 1, 2.0f);` resumes on the first frame after the
// tween has ended, however it ended (run its course, killed, or gone with its node), and at once when it already
// has; so a flow that waits for an animation names it instead of restating its duration in a Wait beside it. A
// tween that loops for ever ends only when killed: wait for one only with a limit of your own.
// The TweenManager owned by the App advances every tween once per frame. Main thread only.
#include <coroutine>
#include <functional>
#include <memory>

#include "platform/engine/Math.h"

namespace zt {

class Node;
class Image;
class Label;
class CanvasGroup;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InBack,
    OutBack,
    InSine,
    OutSine,
    InOutSine,
    OutBounce,
    InCubic,
    OutCubic
};
enum class LoopType { Restart, Yoyo };

// Evaluates the easing curve at t in [0, 1].
float Evaluate(Ease ease, float t);

struct TweenState;

// A handle to a running tween; copying the handle does not copy the tween.
class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on unscaled time (ignores App::timeScale).
    Tween& SetUnscaled(bool unscaled = true);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    // Ends the tween; with complete, it jumps to its end value and runs its completion callback first.
    void Kill(bool complete = false);
    [[nodiscard]] bool IsActive() const;
    [[nodiscard]] float Duration() const;

    // Awaiting: see the top of this file. The waiting routine is resumed by the scheduler, so a routine stopped
    // meanwhile never resumes.
    [[nodiscard]] bool await_ready() const { return !IsActive(); }
    bool await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept {}

  private:
    std::shared_ptr<TweenState> state_;
};

class TweenManager {
  public:
    TweenManager();
    ~TweenManager();

    // Generic: animates from the value `from()` returns when the tween starts to `to`.
    Tween To(Node* target, std::function<float()> from, std::function<void(float)> set, float to, float duration);
    Tween ToVec2(Node* target, std::function<Vec2()> from, std::function<void(Vec2)> set, Vec2 to, float duration);
    Tween ToVec3(Node* target, std::function<Vec3()> from, std::function<void(Vec3)> set, Vec3 to, float duration);
    Tween ToColor(Node* target, std::function<Color()> from, std::function<void(Color)> set, Color to, float duration);

    // Node helpers.
    Tween MoveAnchored(Node* node, Vec2 to, float duration);
    Tween Move(Node* node, Vec2 worldTo, float duration);
    Tween Scale(Node* node, Vec3 to, float duration);
    Tween Scale(Node* node, float to, float duration) { return Scale(node, Vec3{to, to, to}, duration); }
    Tween Rotate(Node* node, Vec3 eulerTo, float duration);
    Tween Color(Image* image, zt::Color to, float duration);
    Tween Color(Label* label, zt::Color to, float duration);
    Tween Fade(Image* image, float alpha, float duration);
    Tween Fade(Label* label, float alpha, float duration);
    Tween Fade(CanvasGroup* group, float alpha, float duration);
    // A pure delay: completes after `seconds` (use OnComplete).
    Tween Delay(Node* target, float seconds);

    // Kills every tween of `target` (optionally completing them).
    int Kill(Node* target, bool complete = false);
    [[nodiscard]] int ActiveCount() const;
    [[nodiscard]] int ActiveCount(Node* target) const;

    void Tick(float deltaTime, float unscaledDeltaTime);

  private:
    Tween Add(std::shared_ptr<TweenState> state);
    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::vector<std::shared_ptr<TweenState>> adding_;
    bool ticking_ = false;
};

}  // namespace zt
