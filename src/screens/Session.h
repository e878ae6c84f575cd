#pragma once
// The end of a login, wherever it is met. Signing out (the settings page) tells the server best effort and ends the
// session here at once, answer or not. The server's word that the login no longer holds (an expired or revoked
// token, a suspended account), met on any authorised request or socket while the screens run, is watched by one
// SessionWatch on the persistent root: an ended session goes back to the login screen without an error; a suspended
// account gets the banned-account alert, whose "OK" clears the token and starts again. The start-up and login
// scenes judge their own answers and are left alone. Main thread only.
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"

namespace zt {

class AlertSlider;
class App;

namespace Session {

// "Your Account is Banned.\nPlease Contect " + the contact address.
[[nodiscard]] std::string BannedMessage();
// The banned-account alert; only its "OK" closes it, which clears the token and reloads the start-up scene.
AlertSlider* ShowBanned();
// Empties the last user's caches, clears the stored token and match id and loads the start-up scene, which opens
// the login screen.
void EndLocally();
// Sends `user/logout` with the current token (its answer is not waited for), then ends the session locally.
void SignOut();

}  // namespace Session

class SessionWatch : public Component {
  public:
    static constexpr const char* kTypeName = "SessionWatch";
    void Awake() override;

  private:
    void OnRefused(const std::string& code);
    Connection refused_;
    // The banned-account alert while it is up: many refused requests show it once.
    std::weak_ptr<void> bannedAlert_;
};

// The persistent root's SessionWatch, created on first call.
SessionWatch& InstallSessionWatch(App& app);

}  // namespace zt
