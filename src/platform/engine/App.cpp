#include "platform/engine/App.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/engine/Canvas.h"
#include "platform/engine/ChangeTracker.h"
#include "platform/engine/Component.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/InputField.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Scheduler.h"
#include "platform/engine/Tween.h"
#include "platform/log/Log.h"

namespace zt {
namespace {
App* g_app = nullptr;
// Seconds the loop keeps its frame rate after the last visible change.
constexpr double kMovingGrace = 0.25;
// With every pump's descriptors known and nothing due, the idle loop still looks round this often.
constexpr double kLongestIdleWait = 60;
}  // namespace

App::App() : App(Options{}) {}

App::App(Options options) : options_(options), canvasSize_(options.canvasSize), previous_(g_app) {
    g_app = this;
    changes_ = std::make_unique<ChangeTracker>();
    scheduler_ = std::make_unique<Scheduler>();
    tweens_ = std::make_unique<TweenManager>();
    events_ = std::make_unique<EventSystem>(*this);
    routines_ = std::make_unique<RoutineOwner>();
    persistentRoot_ = std::make_unique<Node>("Persistent");
    persistentRoot_->Stretch();
    scenes_ = std::make_unique<SceneManager>(*this);
}

App::~App() {
    routines_.reset();
    scenes_.reset();
    persistentRoot_.reset();
    tweens_.reset();
    events_.reset();
    scheduler_.reset();
    if (g_app == this) g_app = previous_;
}

App* App::Current() {
    return g_app;
}

void App::Step(double deltaTime) {
    deltaTime = std::clamp(deltaTime, 0.0, options_.maxDeltaTime + sleptOnPurpose_);
    sleptOnPurpose_ = 0;
    ++frame_;
    unscaledDeltaTime_ = deltaTime;
    deltaTime_ = deltaTime * timeScale;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;

    scheduler_->BeginFrame(time_, unscaledTime_, frame_);
    events_->BeginFrame();
    if (platform_) platform_->PumpEvents(*this);
    pumps_.Emit(nullptr);
    RunComponentStarts();
    RunUpdates(static_cast<float>(deltaTime_));
    scheduler_->Tick();
    tweens_->Tick(static_cast<float>(deltaTime_), static_cast<float>(unscaledDeltaTime_));
    onLateUpdate.Emit();
    FlushDestroyed();
    scenes_->ProcessPendingLoad();
    FlushDestroyed();
    frameChanged_ = ScanChanges();
    if (platform_ && (frameChanged_ || platform_->WantsFrame(*this))) {
        platform_->Render(*this);
    }
}

uint64_t App::ChangeStamp() const {
    return changes_->Stamp();
}

bool App::ScanChanges() {
    ChangeTracker::Caret caret;
    if (InputField* field = events_->Focused()) {
        caret.field = field;
        caret.phase = static_cast<uint64_t>(unscaledTime_ / InputField::kCaretBlinkHalfPeriod);
    }
    std::vector<Node*> roots{scenes_->Root(), persistentRoot_.get()};
    bool changed = changes_->Scan(roots, caret);
    if (redrawRequested_) {
        redrawRequested_ = false;
        changed = true;
    }
    // A blinking caret alone is no movement: the loop sleeps to its next blink instead of pacing frames.
    if (changed && !changes_->OnlyCaretBlinked()) {
        lastChangeFrame_ = frame_;
        lastChangeTime_ = unscaledTime_;
    }
    return changed;
}

PumpWait App::PumpsWait() {
    PumpWait wait;
    pumps_.Emit(&wait);
    return wait;
}

void IPlatform::WaitForEvents(double seconds, const std::vector<WakeFd>& fds) {
    if (seconds <= 0) return;
    if (fds.empty()) return Sleep(seconds);
    std::vector<pollfd> polled;
    for (const WakeFd& w : fds) polled.push_back({w.fd, static_cast<short>(w.write ? POLLOUT : POLLIN), 0});
    poll(polled.data(), polled.size(), std::max(1, static_cast<int>(std::ceil(seconds * 1000.0))));
}

bool App::Moving() const {
    // A moment of grace after a change: an animation that skips a frame now and then keeps its pace, and a flow that
    // is under way (a scene arriving, answers coming in) has its waits polled every frame rather than at the idle
    // rate. Nothing is drawn during it unless something changes.
    const double grace = std::max(kMovingGrace, 3.0 / std::max(1, targetFrameRate));
    // Pending component starts do not count: a component under an inactive node waits there until it shows, and a
    // start that changes what is drawn shows up as a change.
    return unscaledTime_ - lastChangeTime_ < grace || tweens_->ActiveCount() > 0 || scenes_->LoadPending();
}

bool App::RunUntil(const std::function<bool()>& predicate, double limitSeconds, double deltaTime) {
    double end = unscaledTime_ + limitSeconds;
    while (!predicate()) {
        if (unscaledTime_ >= end || quitRequested_) return predicate();
        Step(deltaTime);
    }
    return true;
}

void App::RunFor(double seconds, double deltaTime) {
    double end = unscaledTime_ + seconds - 1e-9;
    while (unscaledTime_ < end) Step(deltaTime);
}

bool App::RunTask(Task<void> task, double limitSeconds, double deltaTime) {
    bool done = false;
    auto wrapper = [](Task<void> inner, bool& finished) -> Task<void> {
        co_await inner;
        finished = true;
    };
    auto handle = routines_->StartRoutine(wrapper(std::move(task), done));
    if (!done) RunUntil([&] { return done; }, limitSeconds, deltaTime);
    if (!done) routines_->StopRoutine(handle);
    return done;
}

void App::Run() {
    if (!platform_) {
        Log::Error("App::Run needs a platform");
        return;
    }
    double last = platform_->Now();
    while (!quitRequested_) {
        double frameStart = platform_->Now();
        Step(frameStart - last);
        last = frameStart;
        double budget = 1.0 / std::max(1, targetFrameRate);
        double spent = platform_->Now() - frameStart;
        if (Moving()) {
            if (spent < budget) WaitOutFrame(frameStart + budget);
            continue;
        }
        // Nothing moves: wake for the next input event, network packet, due timer or caret blink, whichever comes
        // first, but never faster than the frame cap. Pumps that cannot say what they wait for are polled.
        PumpWait pumps = PumpsWait();
        double wait = pumps.known ? kLongestIdleWait : std::max(0.0, idlePollInterval);
        if (pumps.within) wait = std::min(wait, *pumps.within);
        if (auto due = scheduler_->SecondsToNextTimer(timeScale)) wait = std::min(wait, *due);
        if (events_->Focused()) {
            double half = InputField::kCaretBlinkHalfPeriod;
            double next = (std::floor(unscaledTime_ / half) + 1) * half;
            wait = std::min(wait, next - unscaledTime_ + 1e-3);
        }
        wait = std::max(wait, budget) - spent;
        if (wait > 0) {
            sleptOnPurpose_ = wait;
            platform_->WaitForEvents(wait, pumps.fds);
        }
    }
}

void App::WaitOutFrame(double until) {
    // The rest of a frame is waited out on the pumps' descriptors: a packet that arrives meanwhile is taken in at
    // once, and its handlers may send the next request, so a flow of requests (start-up's token check, profile and
    // lists) is not held to one step a frame. The frame itself still comes at its time.
    constexpr int kMostRounds = 64;
    constexpr double kShortest = 0.001;  // the platforms sleep in whole milliseconds
    for (int round = 0; round < kMostRounds && !quitRequested_; ++round) {
        double left = until - platform_->Now();
        if (left < kShortest) return;
        PumpWait pumps = PumpsWait();
        if (!pumps.known || (pumps.fds.empty() && !pumps.within)) return platform_->Sleep(left);
        double wait = pumps.within ? std::min(left, *pumps.within) : left;
        if (wait >= kShortest) platform_->WaitForEvents(wait, pumps.fds);
        pumps_.Emit(nullptr);
    }
}

std::vector<Node*> App::Layers() const {
    struct Entry {
        int order;
        int root;
        int sibling;
        Node* node;
    };
    std::vector<Entry> entries;
    auto collect = [&entries](Node* root, int rootIndex) {
        if (!root) return;
        int sibling = 0;
        for (auto& child : root->Children()) {
            auto* canvas = child->GetComponent<Canvas>();
            entries.push_back({canvas ? canvas->sortingOrder : 0, rootIndex, sibling++, child.get()});
        }
    };
    collect(scenes_->Root(), 0);
    collect(persistentRoot_.get(), 1);
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.root != b.root) return a.root < b.root;
        return a.sibling < b.sibling;
    });
    std::vector<Node*> layers;
    layers.reserve(entries.size());
    for (auto& entry : entries) layers.push_back(entry.node);
    return layers;
}

void App::UnregisterService(Component* instance) {
    std::erase_if(services_, [instance](const auto& entry) { return entry.second == instance; });
}

void App::QueueStart(Component* component) {
    if (std::find(pendingStarts_.begin(), pendingStarts_.end(), component) == pendingStarts_.end())
        pendingStarts_.push_back(component);
}

void App::RegisterUpdate(Component* component) {
    if (component->registeredForUpdate_) return;
    component->registeredForUpdate_ = true;
    updating_.push_back(component);
}

void App::ForgetComponent(Component* component) {
    std::replace(pendingStarts_.begin(), pendingStarts_.end(), component, static_cast<Component*>(nullptr));
    std::replace(updating_.begin(), updating_.end(), component, static_cast<Component*>(nullptr));
    UnregisterService(component);
    component->registeredForUpdate_ = false;
}

void App::QueueDestroy(Node* node) {
    pendingDestroy_.emplace_back(node, node->LifeToken());
}

void App::RunComponentStarts() {
    // Start may add components (and so more starts); those run in the same pass.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* component = pendingStarts_[i];
        if (!component || component->started_ || !component->ActiveAndEnabled()) continue;
        component->started_ = true;
        component->Start();
    }
    std::erase_if(pendingStarts_, [](Component* c) { return !c || c->started_; });
}

void App::RunUpdates(float deltaTime) {
    size_t count = updating_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = updating_[i];
        if (!component || !component->wantsUpdate_ || !component->started_ || !component->ActiveAndEnabled()) continue;
        component->Update(deltaTime);
    }
    std::erase_if(updating_, [](Component* c) {
        if (c && !c->wantsUpdate_) c->registeredForUpdate_ = false;
        return !c || !c->wantsUpdate_;
    });
}

void App::FlushDestroyed() {
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        // Nodes already freed with an ancestor are skipped through their life token; of the rest, a node whose
        // queued ancestor will free it is left to that ancestor.
        std::vector<Node*> alive;
        for (auto& [node, life] : batch)
            if (!life.expired()) alive.push_back(node);
        std::vector<Node*> roots;
        for (Node* node : alive) {
            bool underQueued = std::any_of(alive.begin(), alive.end(), [node](Node* other) {
                return other != node && node->IsDescendantOf(other);
            });
            if (!underQueued && std::find(roots.begin(), roots.end(), node) == roots.end()) roots.push_back(node);
        }
        for (Node* node : roots) node->DestroyImmediate();
    }
}

}  // namespace zt
