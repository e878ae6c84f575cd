/*
 * Turns the server's contests, wins, leaderboard items and banners into the lists and texts that
 * the lobby shows. The functions work on their arguments and keep nothing between calls;
 * PlayedOnText also depends on the device's time zone. Optional text fields are read through
 * TextOf, so a missing field counts as empty text. ListContests yields the sorted list that
 * LayOutCells expects, and the indexes LayOutCells returns are valid only for that same list.
 */
#include "lobby/LobbyRules.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/Extentions.h"
#include "core/MoneyFormat.h"
#include "platform/json/JsonNode.h"

namespace zt::lobby {

std::string LudoModeFilter(std::string_view selectedMode) {
    if (selectedMode == "Timer" || selectedMode == "Turbo") return std::string(selectedMode);
    return "Classic";
}

// The selector's short text differs from the mode name for the pools: "101" becomes "101 Pool".
// Empty text ends up as Points.
std::string RummyModeFilter(std::string_view selectedMode) {
    if (selectedMode == "Deals") return "Deals";
    if (selectedMode == "101") return "101 Pool";
    if (selectedMode == "201") return "201 Pool";
    return "Points";
}

std::vector<TableData> ListContests(const std::vector<TableData>& all, Game game, std::string_view gameMode,
                                    std::string_view gameType) {
    std::vector<TableData> out;
    for (const auto& table : all) {
        // A contest with no mode or type compares as empty text, so it is left out unless the
        // filter is empty too.
        if (!table.isActive || TextOf(table.gameMode) != gameMode || TextOf(table.gameType) != gameType) continue;
        // The two games are told apart unevenly. Rummy wants the exact spelling, while Ludo takes
        // anything that is not Rummy in any letter case, including a contest with no game. A
        // contest marked "rummy" is therefore listed under neither.
        if (game == Game::Rummy && TextOf(table.game) != "Rummy") continue;
        if (game == Game::Ludo && json::EqualsIgnoringCase(TextOf(table.game), "Rummy")) continue;
        out.push_back(table);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const TableData& a, const TableData& b) { return a.totalBet < b.totalBet; });
    return out;
}

// For a pool of 4, fees 10 and 20 give {-1, 0, 1, -1}, while fees 0 and 10 give {0, 1, -1, -1}.
// Five paid contests give {-1, 0, 1, 2} and the last two are dropped. A negative pool size counts
// as 0 and gives an empty result.
std::vector<int> LayOutCells(const std::vector<TableData>& sorted, int poolSize) {
    std::vector<int> cells(static_cast<size_t>(std::max(0, poolSize)), -1);
    if (sorted.empty() || cells.empty()) return cells;
    // Only the front item is looked at, so the free contest must already be sorted to the front.
    const size_t first = sorted.front().bet == 0 ? 0 : 1;
    for (size_t i = 0; i < sorted.size() && first + i < cells.size(); ++i) cells[first + i] = static_cast<int>(i);
    return cells;
}

std::string Rupees(double amount) {
    return "₹" + Extentions::ToTwoDecimalString(amount, false);
}

EntrySheetTexts EntrySheetFor(const TableData& contest) {
    // Letter case is ignored here, unlike in ListContests.
    const bool points = json::EqualsIgnoringCase(TextOf(contest.game), "rummy") &&
                        json::EqualsIgnoringCase(TextOf(contest.gameMode), "points");
    // The initialisers must follow the order in which EntrySheetTexts declares its members, or the
    // code does not compile.
    if (!points)
        return {.feeCaption = "Entry Fee",
                .fee = Rupees(contest.bet),
                .prizeCaption = "Prize",
                .prize = Rupees(contest.wonCoin),
                .note = "The entry fee is taken from your deposits or your winnings when the match starts."};
    const double held = RequiredAmount(contest);
    // The clamp keeps the prize between 0 and the held amount. With 80 held, a rake of 10 gives 80
    // * 90 / 100 = 72, and a rake of 150 counts as 100 and gives 0.
    const double rake = std::clamp(contest.rakePercentage, 0.0, 100.0);
    const std::string heldText = FormatRupees(held), point = FormatRupees(contest.pointValue);
    return {.feeCaption = "Held",
            .fee = FormatRupees(held),
            .prizeCaption = "You can win",
            .prize = FormatRupees(held * (100 - rake) / 100),
            .note = heldText + " is held from your deposits or your winnings when the match starts: 80 points at " +
                    point + " a point. After the deal the loser pays its score in points at " + point +
                    " a point, never more than the " + heldText +
                    " held, and the rest comes back; the winner gets its own entry back and what the loser paid, "
                    "less " +
                    Extentions::ToTwoDecimalString(rake, false) + "% for the house."};
}

std::string PrizeText(double wonCoin) {
    return Extentions::ToTwoDecimalString(wonCoin, false);
}

// Only the first character of the type is kept, so "2 Player" becomes "2 Players"; a missing or
// empty type gives "? Players".
std::string PlayersText(const std::optional<std::string>& gameType) {
    const std::string type = TextOf(gameType);
    return (type.empty() ? std::string("?") : type.substr(0, 1)) + " Players";
}

std::string OnlineText(int players) {
    return std::to_string(players) + " Online";
}

// 75 gives "01:15" and a negative value "00:00". Minutes stop at 99 to keep the text five
// characters wide while the seconds go on, so 6059 gives "99:59".
std::string CountdownText(int seconds) {
    seconds = std::max(0, seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", std::min(seconds / 60, 99), seconds % 60);
    return text;
}

std::string WinRateText(double winRate) {
    // NaN and infinity become 0, because converting them to an integer is undefined.
    if (!std::isfinite(winRate)) winRate = 0;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return std::to_string(static_cast<long long>(std::nearbyint(winRate))) + " %";
}

std::string PlayedOnText(const std::optional<DateTime>& when) {
    if (!when) return "Played on -";
    // The server writes UTC; the player reads the time of day where they are.
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(*when));
    // localtime_r fills this local struct rather than a shared static one, which keeps the
    // function usable from several threads. If the conversion or the formatting fails, the text is
    // the same dash as for a missing date.
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return "Played on -";
    char text[64];
    if (std::strftime(text, sizeof text, "Played on %d/%m/%y %I:%M %p", &local) == 0) return "Played on -";
    return text;
}

void SortNewestFirst(std::vector<PlayerWin>& wins) {
    std::stable_sort(wins.begin(), wins.end(), [](const PlayerWin& a, const PlayerWin& b) {
        // When a date is missing, a goes first only if it alone has one. Two undated wins compare
        // as equal and keep their order, which preserves the strict ordering that the sort
        // requires.
        if (!a.gameWonDate || !b.gameWonDate) return a.gameWonDate.has_value() && !b.gameWonDate.has_value();
        return *a.gameWonDate > *b.gameWonDate;
    });
}

// Taken by value so that a caller can move its list in. Players with equal wins stay in the order
// received, yet get different ranks, since rank is position.
std::vector<LeaderboardItem> LeaderboardRows(std::vector<LeaderboardItem> items) {
    std::erase_if(items, [](const LeaderboardItem& item) { return item.wins <= 0; });
    std::stable_sort(items.begin(), items.end(),
                     [](const LeaderboardItem& a, const LeaderboardItem& b) { return a.wins > b.wins; });
    return items;
}

std::vector<BannerItem> OfferBanners(const std::vector<BannerItem>& items) {
    std::vector<BannerItem> out;
    for (const auto& item : items)
        if (item.isActive && TextOf(item.bannerType) == "offerBanner" && item.image && !item.image->empty())
            out.push_back(item);
    return out;
}

// With a base path of "/api/v1", "img/a.png" gives "/api/img/a.png" and "/img/a.png" gives
// "/img/a.png", both after the base's origin.
std::string ResolveAgainst(const std::string& baseUrl, std::string image) {
    // Done first, so that the searches below see each separator as a slash.
    std::replace(image.begin(), image.end(), '\\', '/');
    const auto schemeEnd = image.find("://");
    if (schemeEnd != std::string::npos && image.find('/') > schemeEnd) return image;
    const auto authorityStart = baseUrl.find("://");
    // The search starts after the "://" so that its slashes are not taken for the path. A base
    // without a scheme is treated as all path, with an empty origin.
    const size_t pathStart = authorityStart == std::string::npos ? 0 : baseUrl.find('/', authorityStart + 3);
    const std::string origin = pathStart == std::string::npos ? baseUrl : baseUrl.substr(0, pathStart);
    if (!image.empty() && image.front() == '/') return origin + image;
    // A relative path replaces the last segment of the base's path.
    std::string base = baseUrl;
    // Without this slash, a base that is only an origin would be cut back to the slashes of its
    // scheme and lose its host.
    if (pathStart == std::string::npos) base += "/";
    // If the base has no slash at all, rfind gives npos, npos + 1 wraps to 0 and the image is
    // returned alone.
    base = base.substr(0, base.rfind('/') + 1);
    return base + image;
}

}  // namespace zt::lobby
