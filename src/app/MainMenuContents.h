#pragma once
// What the program's main menu holds: the lobby's home, profile and leaderboard pages and popovers, the money
// screens' store and wallet pages and sheets, and the links between them (the settings page's verification entry
// opens the verification page). Handed to the scene table when the main menu is registered. Main thread only.
#include "startup/MainMenuScene.h"

namespace zt {

[[nodiscard]] MainMenuPages MainMenuContents();

}  // namespace zt
