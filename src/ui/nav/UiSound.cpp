#include "ui/nav/UiSound.h"

#include "platform/engine/App.h"
#include "platform/engine/Node.h"

namespace zt {

void UiSound::Awake() {
    if (App* app = App::Current()) app->RegisterService<UiSound>(this);
}

void UiSound::PlayClickSound() {
    App* app = App::Current();
    if (!app) return;
    UiSound* sound = app->FindService<UiSound>();
    if (!sound) {
        // The one in charge went with its scene: the persistent root's answers again.
        sound = app->PersistentRoot().GetComponentInChildren<UiSound>(true);
        if (!sound) return;
        app->RegisterService<UiSound>(sound);
    }
    if (sound->playClick) sound->playClick();
}

}  // namespace zt
