#pragma once
// Toast shows short notices the way a phone does: a dark pill near the bottom of the screen that fades in, stays
// about two seconds and fades out; notices asked for while one shows wait their turn. It lives on the App's
// persistent root under its own Canvas with a high sorting order, so it is drawn over every scene and survives
// scene loads, and it never takes a tap. Main thread only.
#include <deque>
#include <string>

#include "platform/engine/Component.h"

namespace zt {

class App;
class CanvasGroup;
class Label;
class Node;

class Toast : public Component {
  public:
    static constexpr int kSortingOrder = 30000;
    static constexpr float kFadeIn = 0.2f;
    static constexpr float kHold = 2.0f;
    static constexpr float kFadeOut = 0.3f;
    static constexpr size_t kMaxQueued = 8;  // older notices are dropped past this

    // The toast overlay of `app`, created on first use.
    static Toast& Instance(App& app);
    // Shows `text` on the current app's overlay (nothing without an app).
    static void Show(const std::string& text);

    void Enqueue(const std::string& text);
    // The notice on screen ("" when none).
    [[nodiscard]] const std::string& CurrentText() const { return current_; }
    [[nodiscard]] bool Showing() const { return !current_.empty(); }
    [[nodiscard]] size_t Queued() const { return queue_.size(); }

    void Awake() override;
    void Update(float deltaTime) override;

  private:
    void Begin(const std::string& text);

    Node* pill_ = nullptr;
    Label* label_ = nullptr;
    CanvasGroup* group_ = nullptr;
    std::deque<std::string> queue_;
    std::string current_;
    float elapsed_ = 0;
};

}  // namespace zt
