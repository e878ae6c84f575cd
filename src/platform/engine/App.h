#pragma once
// App is the frame loop and the owner of the engine's services: clock, scheduler, tweens, scene manager, event
// system, the persistent root (objects that survive scene loads) and the per-frame pumps (network polling).
// One frame (Step): input from the platform, pumps, component Start/Update, routines, tweens, deferred
// destruction and scene loads, then drawing through the platform, only when something visible changed (the change
// tracker compares what the nodes draw from with the last frame) or the platform asks for a frame.
// Run() paces frames at targetFrameRate while something moves; with nothing moving it waits for the next input
// event, timer or network poll (idlePollInterval) instead of waking every frame.
// Step(dt) runs exactly one frame with the given delta, so tests run seconds of play in microseconds with a
// virtual clock; Run() is the real loop. There is one App per process; App::Current() finds it. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Node.h"
#include "platform/engine/PumpWait.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Task.h"

namespace zt {

class Component;
class Scheduler;
class TweenManager;
class SceneManager;
class EventSystem;
class ChangeTracker;
class App;
class InputField;

// What the windowing layer supplies: events in, frames out, and the real clock.
class IPlatform {
  public:
    virtual ~IPlatform() = default;
    // Feeds pending window and input events to the app (pointer, keys, text, focus changes, quit).
    virtual void PumpEvents(App& app) = 0;
    // Draws the current frame.
    virtual void Render(App& app) = 0;
    // Seconds on a monotonic clock.
    virtual double Now() = 0;
    virtual void Sleep(double seconds) = 0;
    // Whether a frame must be drawn although nothing changed (a screenshot is due).
    virtual bool WantsFrame(App& /*app*/) { return false; }
    // Waits up to `seconds`, returning early when an input or window event arrives or one of `fds` is ready (the
    // idle loop).
    virtual void WaitForEvents(double seconds, const std::vector<WakeFd>& fds);
    // Where the caret goes for a tap at a canvas point on a text field: the character index nearest to it, or
    // nothing (the caret then goes to the end). Answered by what lays the text out.
    virtual std::optional<size_t> CaretAt(const InputField& /*field*/, Vec2 /*point*/) { return std::nullopt; }
};

class App {
  public:
    struct Options {
        Vec2 canvasSize{1080, 1920};
        double maxDeltaTime = 0.1;  // a stall never replays more than this at once
    };

    App();
    explicit App(Options options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Current();

    // --- the loop ---
    void Step(double deltaTime);
    // Steps frames of `deltaTime` until `predicate` holds or `limitSeconds` of virtual time pass; true if it held.
    bool RunUntil(const std::function<bool()>& predicate, double limitSeconds, double deltaTime = 1.0 / 60);
    // Runs frames for `seconds` of virtual time.
    void RunFor(double seconds, double deltaTime = 1.0 / 60);
    // Starts `task` as a routine of the app and steps until it completes; its value, or nothing on time-out.
    template <class T>
    std::optional<T> RunTask(Task<T> task, double limitSeconds, double deltaTime = 1.0 / 60);
    bool RunTask(Task<void> task, double limitSeconds, double deltaTime = 1.0 / 60);
    // The real loop: runs until Quit(), pacing frames to targetFrameRate with the platform's clock.
    void Run();
    void Quit() { quitRequested_ = true; }
    [[nodiscard]] bool QuitRequested() const { return quitRequested_; }

    // --- time ---
    [[nodiscard]] double Time() const { return time_; }
    [[nodiscard]] double UnscaledTime() const { return unscaledTime_; }
    [[nodiscard]] double DeltaTime() const { return deltaTime_; }
    [[nodiscard]] uint64_t FrameCount() const { return frame_; }
    double timeScale = 1.0;
    // The frame rate while something moves; idle frames are not drawn at all.
    int targetFrameRate = 60;
    // With nothing moving, the loop still steps this often (seconds) so network pumps and wait conditions are
    // polled; input events and due timers wake it earlier.
    double idlePollInterval = 1.0 / 30;

    // --- drawing on change ---
    // Asks for the next frame to be drawn even if no node looks different (the window was exposed or resized).
    void RequestRedraw() { redrawRequested_ = true; }
    // Whether the last Step found something visible changed (and so drew, when a platform is attached).
    [[nodiscard]] bool FrameChanged() const { return frameChanged_; }
    // Compares the trees with what the last scan saw, stamping the nodes that look different (Step does this before
    // drawing; a caller drawing outside Step after changing nodes calls it first). True when anything changed.
    bool ScanChanges();
    // The stamp of the last scan, to compare with Node::LastVisualChange.
    [[nodiscard]] uint64_t ChangeStamp() const;
    // Whether the loop would pace at targetFrameRate now (something moved recently, a tween runs, a scene load is
    // pending) rather than wait for events.
    [[nodiscard]] bool Moving() const;

    // --- services ---
    [[nodiscard]] Scheduler& GetScheduler() { return *scheduler_; }
    [[nodiscard]] TweenManager& Tweens() { return *tweens_; }
    [[nodiscard]] SceneManager& Scenes() { return *scenes_; }
    [[nodiscard]] EventSystem& Events() { return *events_; }
    [[nodiscard]] Node& PersistentRoot() { return *persistentRoot_; }
    // Routines of the app itself (long-lived services that are not nodes may use their own RoutineOwner).
    [[nodiscard]] RoutineOwner& Routines() { return *routines_; }
    void SetPlatform(IPlatform* platform) {
        platform_ = platform;
        redrawRequested_ = true;
    }
    [[nodiscard]] IPlatform* Platform() const { return platform_; }

    // Work run once per frame before routines (network polling). Keep the connection to keep the pump. A pump
    // that can say what it waits for (`wait` fills in its descriptors and timers) lets the idle loop sleep until a
    // packet arrives; one that cannot is polled every idlePollInterval.
    Connection AddPump(std::function<void()> pump, std::function<void(PumpWait&)> wait = {}) {
        return pumps_.Connect([pump = std::move(pump), wait = std::move(wait)](PumpWait* query) {
            if (!query)
                pump();
            else if (wait)
                wait(*query);
            else
                query->known = false;
        });
    }
    // What every pump waits for now.
    [[nodiscard]] PumpWait PumpsWait();
    // Raised after each frame's logic, before drawing.
    Signal<> onLateUpdate;
    // Raised when the app goes to the background (true) or comes back (false).
    Signal<bool> onPause;
    // Raised when the back key (Escape on the desktop) is pressed.
    Signal<> onBackKey;

    // The drawing layers, bottom first: the children of the scene root, then those of the persistent root, ordered
    // by their Canvas sortingOrder (0 without one), scene before persistent on a tie, then by sibling order.
    [[nodiscard]] std::vector<Node*> Layers() const;

    // --- screen ---
    [[nodiscard]] Vec2 CanvasSize() const { return canvasSize_; }
    void SetCanvasSize(Vec2 size) {
        if (!(size == canvasSize_)) redrawRequested_ = true;
        canvasSize_ = size;
    }
    // The part of the canvas not covered by notches or system bars.
    [[nodiscard]] Rect SafeArea() const { return safeArea_.value_or(Rect{0, 0, canvasSize_.x, canvasSize_.y}); }
    void SetSafeArea(std::optional<Rect> area) {
        safeArea_ = area;
        redrawRequested_ = true;
    }

    // --- single instances: one component of each type registered by type ---
    template <class T>
    [[nodiscard]] T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    void RegisterService(T* instance) {
        services_[std::type_index(typeid(T))] = instance;
    }
    void UnregisterService(Component* instance);

    // --- used by Node and Component ---
    void QueueStart(Component* component);
    void RegisterUpdate(Component* component);
    void ForgetComponent(Component* component);
    void QueueDestroy(Node* node);

  private:
    void RunComponentStarts();
    void RunUpdates(float deltaTime);
    void FlushDestroyed();

    Options options_;
    Vec2 canvasSize_;
    std::optional<Rect> safeArea_;
    double time_ = 0, unscaledTime_ = 0, deltaTime_ = 0, unscaledDeltaTime_ = 0;
    uint64_t frame_ = 0;
    uint64_t lastChangeFrame_ = 0;
    double lastChangeTime_ = 0;  // unscaled time of the last visible change
    // Seconds the loop chose to sleep before the coming Step: that time passes for the game in full (a wait of 4 s
    // ends after 4 s), while a stall beyond it is still cut to maxDeltaTime.
    double sleptOnPurpose_ = 0;
    bool redrawRequested_ = true;
    bool frameChanged_ = false;
    bool quitRequested_ = false;
    IPlatform* platform_ = nullptr;
    App* previous_ = nullptr;

    std::unique_ptr<ChangeTracker> changes_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<RoutineOwner> routines_;
    std::unique_ptr<Node> persistentRoot_;
    std::unique_ptr<SceneManager> scenes_;
    Signal<PumpWait*> pumps_;  // null: run; else: say what you wait for
    // Sleeps until `until` (platform time), running the pumps whenever one of their descriptors wakes it.
    void WaitOutFrame(double until);
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> updating_;
    std::vector<std::pair<Node*, std::weak_ptr<void>>> pendingDestroy_;
    std::unordered_map<std::type_index, Component*> services_;
};

template <class T>
std::optional<T> App::RunTask(Task<T> task, double limitSeconds, double deltaTime) {
    std::optional<T> result;
    bool done = false;
    auto wrapper = [](Task<T> inner, std::optional<T>& out, bool& finished) -> Task<void> {
        out = co_await inner;
        finished = true;
    };
    auto handle = routines_->StartRoutine(wrapper(std::move(task), result, done));
    if (!done) RunUntil([&] { return done; }, limitSeconds, deltaTime);
    if (!done) routines_->StopRoutine(handle);
    return result;
}

}  // namespace zt
