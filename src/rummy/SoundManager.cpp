#include "rummy/SoundManager.h"

#include "core/AudioManager.h"
#include "platform/engine/App.h"
#include "platform/engine/Node.h"
#include "rummy/TableLayout.h"
#include "rummy/rules/TableConstants.h"
#include "ui/nav/UiSound.h"

namespace Rummy {

SoundManager* SoundManager::Instance() {
    zt::App* app = zt::App::Current();
    return app != nullptr ? app->FindService<SoundManager>() : nullptr;
}

void SoundManager::Awake() {
    if (zt::App* app = zt::App::Current()) app->RegisterService<SoundManager>(this);
    // The table's taps click through this manager while it is loaded (its sound goes with it).
    node()->AddComponent<zt::UiSound>()->playClick = [this] { PlayClickSound(); };
}

void SoundManager::OnDestroy() {
    zt::App* app = zt::App::Current();
    if (app != nullptr && app->FindService<SoundManager>() == this) app->UnregisterService(this);
}

bool SoundManager::locked() const {
    const zt::App* app = zt::App::Current();
    return app != nullptr && app->Time() < lockedUntil_;
}

void SoundManager::PlaySound(const std::string& clip, Priority priority) {
    if ((priority == Priority::Normal && locked()) || isMuted) return;
    // Through the game's audio manager, so the effects switch of the settings applies here too.
    zt::AudioManager& audio = zt::AudioManager::Instance();
    if (audio.IsSFXMuted()) return;
    audio.PlayEffect(clip);
    played.push_back(clip);
    if (played.size() > 64) played.erase(played.begin());
    if (const zt::App* app = zt::App::Current()) lockedUntil_ = app->Time() + TableLayout::SOUND_LOCK_TIME;
}

}  // namespace Rummy
