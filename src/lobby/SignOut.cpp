/*
 * Empties the session's state in memory, in encrypted storage and in the API client, and changes
 * scene only after that, so the scene that loads next already finds the token and match id blank.
 */
#include "lobby/SignOut.h"

#include "core/APIServices.h"
#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/Preferences.h"
#include "platform/engine/App.h"
#include "platform/engine/SceneManager.h"
#include "platform/store/PrefsStore.h"

namespace zt::lobby {

void SignOut() {
    ClearDataContexts();
    Preferences::Encrypted().SetString(Constants::KUserToken, "");
    Preferences::Encrypted().SetString(Constants::KMatchId, "");
    if (auto* api = APIServices::Existing()) api->UpdateToken("");
    if (App* app = App::Current()) app->Scenes().LoadScene(static_cast<int>(Scenes::Initialization));
}

}  // namespace zt::lobby
