#pragma once
// Signing out, after "Logout" or a confirmed account deletion: the caches of the last user are emptied (with their
// listeners and the online-count poll), the stored token and match id are cleared, and the start-up scene is
// loaded, which routes to the login screen. Main thread only.
namespace zt::lobby {

void SignOut();

}  // namespace zt::lobby
