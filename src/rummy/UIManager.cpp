/*
 * Registers itself as an App service, which is how Instance finds it, and holds the frame rate at
 * 60 while it lives. Start collects the screens, and ShowStartScreen works on that list, so
 * calling it before Start shows nothing.
 */
#include "rummy/UIManager.h"

#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "rummy/IHUD.h"
#include "rummy/StartScreen.h"

namespace Rummy {

UIManager* UIManager::Instance() {
    zt::App* app = zt::App::Current();
    return app != nullptr ? app->FindService<UIManager>() : nullptr;
}

void UIManager::Awake() {
    if (zt::App* app = zt::App::Current()) {
        app->RegisterService<UIManager>(this);
        previousFrameRate_ = app->targetFrameRate;
        app->targetFrameRate = 60;
    }
}

void UIManager::Start() {
    screens_.clear();
    node()->GetComponentsInChildren<IHUD>(screens_, true);
    for (IHUD* screen : screens_) screen->TurnOffScreen();
}

void UIManager::OnDestroy() {
    zt::App* app = zt::App::Current();
    // Another UIManager may hold the service by now, so this one withdraws just its own
    // registration.
    if (app != nullptr && app->FindService<UIManager>() == this) app->UnregisterService(this);
    // The rest of the client runs at its own rate again.
    if (app != nullptr && previousFrameRate_ > 0) app->targetFrameRate = previousFrameRate_;
}

void UIManager::ShowStartScreen() {
    for (IHUD* screen : screens_) {
        if (auto* start = dynamic_cast<StartScreen*>(screen)) start->TurnOnScreen();
    }
}

}  // namespace Rummy
