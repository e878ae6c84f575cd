#pragma once
// IHUD is one screen of the Rummy scene: a node with a transparency group that the scene's UIManager turns on and
// off. The back key reaches the screen through OnBack, which the table's screens leave empty.
#include "platform/engine/App.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/engine/Signal.h"

namespace Rummy {

class IHUD : public zt::Component {
  public:
    void Awake() override {
        canvasGroup = node()->GetComponent<zt::CanvasGroup>();
        if (canvasGroup == nullptr) canvasGroup = node()->AddComponent<zt::CanvasGroup>();
        if (zt::App* app = zt::App::Current()) {
            back_ = app->onBackKey.Connect([this] {
                if (node()->ActiveInHierarchy()) OnBack();
            });
        }
    }
    virtual void TurnOnScreen() { SetActive(true); }
    virtual void TurnOffScreen() { SetActive(false); }
    virtual void SetActive(bool active) { node()->SetActive(active); }
    virtual void OnBack() {}

    zt::CanvasGroup* canvasGroup = nullptr;

  private:
    zt::Connection back_;
};

}  // namespace Rummy
