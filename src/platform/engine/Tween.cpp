/*
 * Advances animated values from a captured start to an end, one step per frame. Each tween is one
 * shared state, held by the manager's list, by handles and by a waiting routine's predicate, so a
 * handle stays usable after the manager drops the state. The factory functions wrap a getter and a
 * setter into that state; Tick then counts down the delay, captures the start value, eases,
 * applies and handles loops. Ending a tween only marks it finished, and the sweep at the end of
 * Tick removes it. A tween whose node has died is skipped without its callbacks.
 */
#include "platform/engine/Tween.h"

#include <algorithm>

#include "platform/engine/App.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scheduler.h"
#include "platform/log/Log.h"
#include "tweeny/easing.h"

namespace zt {

struct TweenState {
    // Tells a tween made without a target from one whose target has died: an unset weak_ptr also
    // reports expired, so without this flag every untargeted tween would count as gone.
    bool hasTarget = false;
    Node* target = nullptr;
    std::weak_ptr<void> life;
    float duration = 0;
    float delay = 0;
    // Time spent in the current loop, not since the start of the tween; Tick wraps it when a loop
    // ends.
    float elapsed = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool started = false;
    bool finished = false;
    bool awaited = false;
    std::function<void()> capture;
    std::function<void(float)> apply;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    [[nodiscard]] bool TargetGone() const { return hasTarget && life.expired(); }

    // Setting `finished` first makes this run once: a completion callback that kills its own tween
    // returns at the guard above.
    void Finish(bool runCallback) {
        if (finished) return;
        finished = true;
        // A routine waits for this end on the next frame. Make sure one comes: an end that draws nothing new (a
        // pure delay, a kill) would otherwise let the idle loop sleep with the routine still waiting.
        if (awaited)
            if (App* app = App::Current()) app->RequestRedraw();
        // The callback is moved out and the member cleared, so whatever it captured, perhaps a
        // handle to this same tween, is released when this call returns.
        auto callback = std::move(onComplete);
        onComplete = nullptr;
        if (runCallback && callback && !TargetGone()) callback();
    }

    // Jumps to the end, skipping any delay left. The start value must still be captured, because
    // the blend reads it and a yoyo may finish on it.
    void Complete() {
        if (finished || TargetGone()) return;
        if (!started) {
            started = true;
            if (capture) capture();
        }
        // An even number of yoyo legs ends back at the start: 2 loops go out and return, so 0 is
        // applied, while 3 loops end at 1. An endless yoyo completes at 1.
        bool reversed = loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
        if (apply) apply(reversed ? 0.f : 1.f);
        Finish(true);
    }
};

// Only the input is clamped. The Back curves overshoot, so the result can leave [0, 1] and setters
// must cope with that.
float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return E::linear.run(t, 0.f, 1.f);
        case Ease::InQuad:
            return E::quadraticIn.run(t, 0.f, 1.f);
        case Ease::OutQuad:
            return E::quadraticOut.run(t, 0.f, 1.f);
        case Ease::InOutQuad:
            return E::quadraticInOut.run(t, 0.f, 1.f);
        case Ease::InBack:
            return E::backIn.run(t, 0.f, 1.f);
        case Ease::OutBack:
            return E::backOut.run(t, 0.f, 1.f);
        case Ease::InSine:
            return E::sinusoidalIn.run(t, 0.f, 1.f);
        case Ease::OutSine:
            return E::sinusoidalOut.run(t, 0.f, 1.f);
        case Ease::InOutSine:
            return E::sinusoidalInOut.run(t, 0.f, 1.f);
        case Ease::OutBounce:
            return E::bounceOut.run(t, 0.f, 1.f);
        case Ease::InCubic:
            return E::cubicIn.run(t, 0.f, 1.f);
        case Ease::OutCubic:
            return E::cubicOut.run(t, 0.f, 1.f);
    }
    return t;
}

// --- handle ---

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}
// The delay is the remaining countdown that Tick consumes. Set on a tween already under way, it
// pauses it for that long, and the start value is not read again.
Tween& Tween::SetDelay(float seconds) {
    if (state_) state_->delay = std::max(0.f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (state_) {
        // Zero becomes one pass; a negative count stays and means endless.
        state_->loops = loops == 0 ? 1 : loops;
        state_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
    if (state_) state_->unscaled = unscaled;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (state_) state_->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (state_) state_->onUpdate = std::move(callback);
    return *this;
}
void Tween::Kill(bool complete) {
    if (!state_ || state_->finished) return;
    if (complete)
        state_->Complete();
    else
        state_->Finish(false);
}
bool Tween::IsActive() const {
    return state_ && !state_->finished && !state_->TargetGone();
}
float Tween::Duration() const {
    return state_ ? state_->duration : 0.f;
}

// Returning false resumes the routine at once. The predicate holds its own reference to the state,
// since Tick may drop the manager's, and it tests the target too because a dead node never sets
// `finished`.
bool Tween::await_suspend(std::coroutine_handle<> handle) const {
    Scheduler* scheduler = Scheduler::Current();
    if (!scheduler || !state_) return false;
    state_->awaited = true;
    scheduler->AddPredicate(handle, [state = state_] { return state->finished || state->TargetGone(); });
    return true;
}

// --- manager ---

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

// During a tick new tweens go to a side list, so the list being walked keeps its size; they get
// their first step in the next Tick.
Tween TweenManager::Add(std::shared_ptr<TweenState> state) {
    (ticking_ ? adding_ : tweens_).push_back(state);
    return Tween(std::move(state));
}

namespace {
template <class V>
std::shared_ptr<TweenState> MakeState(Node* target, std::function<V()> from, std::function<void(V)> set, V to,
                                      float duration) {
    auto state = std::make_shared<TweenState>();
    state->hasTarget = target != nullptr;
    state->target = target;
    if (target) state->life = target->LifeToken();
    state->duration = std::max(0.f, duration);
    // Shared by the two closures below: capture writes it once, apply reads it on each step.
    // Without a getter it stays at V's default, 0 for a float.
    auto start = std::make_shared<V>();
    state->capture = [start, from = std::move(from)] {
        if (from) *start = from();
    };
    state->apply = [start, set = std::move(set), to](float eased) {
        if (set) set(Lerp(*start, to, eased));
    };
    return state;
}
}  // namespace

Tween TweenManager::To(Node* target, std::function<float()> from, std::function<void(float)> set, float to,
                       float duration) {
    return Add(MakeState<float>(target, std::move(from), std::move(set), to, duration));
}
Tween TweenManager::ToVec2(Node* target, std::function<Vec2()> from, std::function<void(Vec2)> set, Vec2 to,
                           float duration) {
    return Add(MakeState<Vec2>(target, std::move(from), std::move(set), to, duration));
}
Tween TweenManager::ToVec3(Node* target, std::function<Vec3()> from, std::function<void(Vec3)> set, Vec3 to,
                           float duration) {
    return Add(MakeState<Vec3>(target, std::move(from), std::move(set), to, duration));
}
Tween TweenManager::ToColor(Node* target, std::function<zt::Color()> from, std::function<void(zt::Color)> set,
                            zt::Color to, float duration) {
    return Add(MakeState<zt::Color>(target, std::move(from), std::move(set), to, duration));
}

// The closures here and in the helpers below hold raw pointers. Tick checks the target's life
// token before calling them, so they are not run once the node is gone.
Tween TweenManager::MoveAnchored(Node* node, Vec2 to, float duration) {
    return ToVec2(
        node, [node] { return node->anchoredPosition; }, [node](Vec2 v) { node->anchoredPosition = v; }, to, duration);
}
Tween TweenManager::Move(Node* node, Vec2 worldTo, float duration) {
    return ToVec2(
        node, [node] { return node->WorldPosition(); }, [node](Vec2 v) { node->SetWorldPosition(v); }, worldTo,
        duration);
}
Tween TweenManager::Scale(Node* node, Vec3 to, float duration) {
    return ToVec3(
        node, [node] { return node->localScale; }, [node](Vec3 v) { node->localScale = v; }, to, duration);
}
// The angles are blended as plain numbers, not along the shortest turn: from 350 to 10 the node
// passes through 180.
Tween TweenManager::Rotate(Node* node, Vec3 eulerTo, float duration) {
    return ToVec3(
        node, [node] { return node->localEulerAngles; }, [node](Vec3 v) { node->localEulerAngles = v; }, eulerTo,
        duration);
}
Tween TweenManager::Color(Image* image, zt::Color to, float duration) {
    return ToColor(
        image->node(), [image] { return image->color; }, [image](zt::Color c) { image->color = c; }, to, duration);
}
Tween TweenManager::Color(Label* label, zt::Color to, float duration) {
    return ToColor(
        label->node(), [label] { return label->color; }, [label](zt::Color c) { label->color = c; }, to, duration);
}
// Writes alpha alone, whereas Color writes all four channels; with both running on one image, the
// one later in the list decides the alpha.
Tween TweenManager::Fade(Image* image, float alpha, float duration) {
    return To(
        image->node(), [image] { return image->color.a; }, [image](float a) { image->color.a = a; }, alpha, duration);
}
Tween TweenManager::Fade(Label* label, float alpha, float duration) {
    return To(
        label->node(), [label] { return label->color.a; }, [label](float a) { label->color.a = a; }, alpha, duration);
}
Tween TweenManager::Fade(CanvasGroup* group, float alpha, float duration) {
    return To(
        group->node(), [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, duration);
}
// With no getter or setter nothing is written; the wait is the tween's duration, so SetDelay would
// add to it.
Tween TweenManager::Delay(Node* target, float seconds) {
    return To(target, nullptr, nullptr, 0.f, seconds);
}

int TweenManager::Kill(Node* target, bool complete) {
    int count = 0;
    auto killIn = [&](std::vector<std::shared_ptr<TweenState>>& list) {
        for (auto& state : list) {
            // The life check matters beside the pointer comparison: a new node may occupy the
            // address of a dead one, whose tweens must not be counted as its own.
            if (state->finished || state->target != target || state->TargetGone()) continue;
            ++count;
            if (complete)
                state->Complete();
            else
                state->Finish(false);
        }
    };
    killIn(tweens_);
    killIn(adding_);
    return count;
}

// Tests each state instead of using the list sizes, because ended tweens stay listed until the
// next sweep.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (auto& state : tweens_) n += (!state->finished && !state->TargetGone()) ? 1 : 0;
    for (auto& state : adding_) n += (!state->finished && !state->TargetGone()) ? 1 : 0;
    return n;
}

int TweenManager::ActiveCount(Node* target) const {
    int n = 0;
    for (auto* list : {&tweens_, &adding_})
        for (auto& state : *list) n += (state->target == target && !state->finished && !state->TargetGone()) ? 1 : 0;
    return n;
}

void TweenManager::Tick(float deltaTime, float unscaledDeltaTime) {
    ticking_ = true;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // A copy of the pointer, so the state outlives whatever its callbacks do.
        auto state = tweens_[i];
        if (state->finished || state->TargetGone()) continue;
        float dt = state->unscaled ? unscaledDeltaTime : deltaTime;
        if (state->delay > 0) {
            state->delay -= dt;
            if (state->delay > 0) continue;
            // Time beyond the delay goes into the animation: with 0.1 s left and a 0.25 s frame,
            // the tween starts 0.15 s in.
            dt = -state->delay;
            state->delay = 0;
        }
        if (!state->started) {
            state->started = true;
            if (state->capture) state->capture();
        }
        state->elapsed += dt;
        // A zero duration ends on its first step with t = 1, which also avoids dividing by zero
        // below.
        bool loopEnded = state->duration <= 0 || state->elapsed >= state->duration;
        float t = state->duration <= 0 ? 1.f : std::min(1.f, state->elapsed / state->duration);
        // Odd yoyo legs run the same curve back in time: a quarter into the return leg, the curve
        // is evaluated at 0.75.
        bool backwards = state->loopType == LoopType::Yoyo && (state->loopsDone % 2 == 1);
        float eased = Evaluate(state->ease, backwards ? 1.f - t : t);
        if (state->apply) state->apply(eased);
        if (state->onUpdate && !state->TargetGone()) state->onUpdate();
        // The setter or onUpdate may have killed this tween or destroyed its node; then no loop is
        // counted and no completion runs.
        if (state->finished || state->TargetGone()) continue;
        if (loopEnded) {
            ++state->loopsDone;
            if (state->loops < 0 || state->loopsDone < state->loops) {
                // The end value was applied above, so the overshoot is carried into the next loop:
                // 0.6 s of a 0.5 s loop leaves 0.1 s.
                state->elapsed = state->duration > 0 ? std::fmod(state->elapsed, state->duration) : 0.f;
            } else {
                state->Finish(true);
            }
        }
    }
    ticking_ = false;
    // Removal waits until the walk is over, since erasing inside it would shift the indexes; only
    // then do the tweens added meanwhile join the list.
    std::erase_if(tweens_, [](const auto& state) { return state->finished || state->TargetGone(); });
    for (auto& state : adding_) tweens_.push_back(std::move(state));
    adding_.clear();
}

}  // namespace zt
