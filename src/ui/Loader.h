#pragma once
// Loader is the full-screen busy overlay with a spinner and an optional status text. Instance() gives the live
// loader or makes one ("[ LoaderView ]") on the persistent root; Show fades it in, Hide fades it out and destroys it,
// so the next Instance() makes a new one. Main thread only.
#include <string>

#include "platform/engine/Component.h"

namespace zt {

class CanvasGroup;
class Label;
class Node;

class SpinnerView : public Component {
  public:
    void Awake() override { SetUpdateEnabled(true); }
    void Update(float deltaTime) override;

    CanvasGroup* canvasGroup = nullptr;
    Label* loadingText = nullptr;
    Node* spinner = nullptr;
};

class Loader : public Component {
  public:
    static Loader& Instance();

    // Fades in; a text longer than one character replaces the status line and shows it.
    void Show(const std::string& text = "");
    void Hide();
    [[nodiscard]] SpinnerView* View() const { return view_; }

  private:
    SpinnerView* view_ = nullptr;
    bool hiding_ = false;
    friend struct LoaderFactory;
};

}  // namespace zt
