#pragma once
// The lobby's decisions, free of screens so that tests read them directly: which contests a mode lists and in which
// cells, what an entry needs from the wallet, the texts of contest cells and history rows, the leaderboard's rows
// and the offer banners kept. Pure functions; any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/models/BannerItem.h"
#include "core/models/LeaderboardItem.h"
#include "core/models/PlayerWin.h"
#include "core/models/TableData.h"
#include "core/models/WalletData.h"
#include "screens/MoneyRules.h"

namespace zt::lobby {

[[nodiscard]] inline std::string TextOf(const std::optional<std::string>& text) {
    return text.value_or("");
}

// The contest list a mode text stands for: "Classic", "Timer" or "Turbo" (exact), anything else Classic.
[[nodiscard]] std::string LudoModeFilter(std::string_view selectedMode);
// "Points", "Deals", "101" (101 Pool), "201" (201 Pool), anything else Points.
[[nodiscard]] std::string RummyModeFilter(std::string_view selectedMode);

enum class Game { Ludo, Rummy };
// Active contests of `gameMode` and `gameType` (exact), cheapest `totalBet` first, equal ones in the server's
// order. Rummy contests must also be of the game "Rummy" exactly.
[[nodiscard]] std::vector<TableData> ListContests(const std::vector<TableData>& all, Game game,
                                                  std::string_view gameMode, std::string_view gameType);

// Which contest each cell of a pool of `poolSize` shows (an index into `sorted`, or -1 for a hidden cell). The first
// cell is kept for a free contest: when the cheapest one has a fee, the first cell stays hidden and the contests
// start in the second. Contests beyond the pool are not shown.
[[nodiscard]] std::vector<int> LayOutCells(const std::vector<TableData>& sorted, int poolSize);

// The entry check lives with the other money decisions of the screens.
using screens::CheckEntry;
using screens::EntryVerdict;
using screens::RequiredAmount;

// What the entry sheet shows for `contest`: the two rows (caption and figure) and the note under them. A Points
// Rummy contest holds 80 points' worth rather than taking a fee, and says so: what is held, how the loser's points
// are paid from it and what comes back.
struct EntrySheetTexts {
    std::string feeCaption, fee, prizeCaption, prize, note;
};
[[nodiscard]] EntrySheetTexts EntrySheetFor(const TableData& contest);

// Cell and row texts.
[[nodiscard]] std::string Rupees(double amount);                                    // "₹10", "₹0.5"
[[nodiscard]] std::string PrizeText(double wonCoin);                                // "50", "12.50"
[[nodiscard]] std::string PlayersText(const std::optional<std::string>& gameType);  // "2 Players"
[[nodiscard]] std::string OnlineText(int players);                                  // "3 Online"
[[nodiscard]] std::string CountdownText(int seconds);                               // "01:00"
[[nodiscard]] std::string WinRateText(double winRate);                              // "66 %", halves to even
[[nodiscard]] std::string PlayedOnText(const std::optional<DateTime>& when);        // "Played on 31/01/24 06:30 PM"

// Newest first; entries without a date last.
void SortNewestFirst(std::vector<PlayerWin>& wins);
// Items with at least one win, most wins first.
[[nodiscard]] std::vector<LeaderboardItem> LeaderboardRows(std::vector<LeaderboardItem> items);

// Active banners of the type "offerBanner" exactly, in the order received.
[[nodiscard]] std::vector<BannerItem> OfferBanners(const std::vector<BannerItem>& items);
// The picture address: `image` with backslashes turned to slashes, resolved against `baseUrl` as a relative
// reference (an absolute path replaces the base's path; an address with a scheme stands alone).
[[nodiscard]] std::string ResolveAgainst(const std::string& baseUrl, std::string image);

}  // namespace zt::lobby
