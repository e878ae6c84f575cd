#pragma once
// A tween a coroutine can wait for: `co_await ui::Finished(tweens.Fade(image, 1, 2.0f));` resumes on the first frame
// after the tween has ended (run to its end, killed, or gone with its node), so a flow that waits for an animation
// says which one instead of restating its duration in a Wait beside it. A tween that loops for ever never ends:
// wait for it only with a limit of your own. Main thread only.
#include "platform/engine/Task.h"
#include "platform/engine/Tween.h"

namespace zt::ui {

[[nodiscard]] inline WaitUntilAwaiter Finished(Tween tween) {
    return WaitUntil([tween] { return !tween.IsActive(); });
}

}  // namespace zt::ui
