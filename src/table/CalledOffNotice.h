#pragma once
// The notice a table shows when the server calls a match off before it starts because a matched player never
// reached the table: every fee is refunded, no game is played, and the only way on is back to the main menu (which
// refreshes the wallet, so the refund shows). Both the Ludo and the Rummy table show it; after it they ignore the
// game's events. Main thread only.
#include <functional>
#include <string>

namespace zt {

class Node;

// The notice's message for a match of `playerCount` seats: a two-seat match names the one opponent.
[[nodiscard]] std::string CalledOffText(int playerCount);

// Shows the notice as an alert on a new last child of `parent` (the table's full-screen root), with the one button
// "Main Menu" that runs `toMainMenu`; a tap beside the sheet does nothing. The alert goes with `parent`.
void ShowCalledOffNotice(Node& parent, int playerCount, std::function<void()> toMainMenu);

}  // namespace zt
