// The lobby's decisions without screens: which contests a mode lists and where, what an entry needs, and the texts
// of cells, rows and banners.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "core/ProfilePhotoHelper.h"
#include "lobby/LeaderboardController.h"
#include "lobby/LobbyRules.h"
#include "lobby/LobbyScene.h"
#include "lobby/ProfileRequests.h"
#include "platform/engine/App.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/ScrollRect.h"
#include "platform/json/IsoDateTime.h"
#include "ui/ProfilePhoto.h"

namespace zt::lobby {
namespace {

// Builds a contest row from the fields the rules read. What it leaves out, such as the rake or
// `wonCoin`, keeps its default until a test sets it.
TableData Contest(std::string game, std::string mode, std::string type, double bet, double totalBet, bool active = true,
                  double pointValue = 0) {
    TableData t;
    // The id joins the texts with both amounts cut to whole numbers, so Ludo Classic 2 Player
    // 10/20 becomes "LudoClassic2 Player1020". The active flag and the point value are not part of
    // it: an inactive copy of a contest gets the same id.
    t._id = game + mode + type + std::to_string(static_cast<int>(bet)) + std::to_string(static_cast<int>(totalBet));
    t.game = game;
    t.gameMode = mode;
    t.gameType = type;
    t.bet = bet;
    t.totalBet = totalBet;
    t.isActive = active;
    t.pointValue = pointValue;
    return t;
}

// The Rummy filter takes the short text and returns the full mode name, so its own result is not
// valid input: "101" gives "101 Pool", but "101 Pool" falls back to "Points".
TEST(LobbyRules, ModeTextsFallBackToTheFirstModeAndOnlyExactTextsCount) {
    EXPECT_EQ(LudoModeFilter("Timer"), "Timer");
    EXPECT_EQ(LudoModeFilter("Turbo"), "Turbo");
    for (const char* other : {"Classic", "timer", "", "Bogus"}) EXPECT_EQ(LudoModeFilter(other), "Classic") << other;
    EXPECT_EQ(RummyModeFilter("101"), "101 Pool");
    EXPECT_EQ(RummyModeFilter("201"), "201 Pool");
    EXPECT_EQ(RummyModeFilter("Deals"), "Deals");
    for (const char* other : {"Points", "101 Pool", "deals", "x"}) EXPECT_EQ(RummyModeFilter(other), "Points") << other;
}

TEST(LobbyRules, ListsActiveContestsOfTheModeCheapestFirstAndKeepsTheFirstCellForAFreeOne) {
    // For Classic two-player, the inactive 10, the Timer contest, the four-seat one and both Rummy
    // spellings drop out, leaving fees 20, 10 and 30 with `totalBet` 40, 20 and 20.
    const std::vector<TableData> all = {
        Contest("Ludo", "Classic", "2 Player", 20, 40),        Contest("Ludo", "Classic", "2 Player", 10, 20),
        Contest("Ludo", "Classic", "2 Player", 10, 20, false), Contest("Ludo", "Timer", "2 Player", 5, 10),
        Contest("Ludo", "Classic", "4 Player", 0, 0),          Contest("Ludo", "Classic", "2 Player", 30, 20),
        Contest("Rummy", "101 Pool", "2 Player", 10, 20),      Contest("rummy", "101 Pool", "2 Player", 0, 0),
    };
    // The order goes by `totalBet`, not by the fee: 10 and 30 both have 20 and come first in input
    // order, then 20 with 40. The fee of 30 is there to tell the two keys apart.
    const auto two = ListContests(all, Game::Ludo, "Classic", "2 Player");
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(two[0].bet, 10);
    EXPECT_EQ(two[1].bet, 30) << "equal totalBet keeps the server's order";
    EXPECT_EQ(two[2].bet, 20);
    // Without a free contest the first cell is hidden and 10 sits in the second.
    EXPECT_EQ(LayOutCells(two, 5), (std::vector<int>{-1, 0, 1, 2, -1}));
    // Each number is an index into the list and -1 is a hidden cell. With three cells, one of them
    // kept for a free contest, only indexes 0 and 1 fit and the third contest is left out.
    EXPECT_EQ(LayOutCells(two, 3), (std::vector<int>{-1, 0, 1})) << "contests beyond the pool are not shown";
    const auto four = ListContests(all, Game::Ludo, "Classic", "4 Player");
    EXPECT_EQ(LayOutCells(four, 3), (std::vector<int>{0, -1, -1})) << "a free one takes the first cell";
    EXPECT_EQ(LayOutCells({}, 3), (std::vector<int>{-1, -1, -1}));
    // Rummy lists only the game "Rummy", spelt exactly.
    const auto pool = ListContests(all, Game::Rummy, "101 Pool", "2 Player");
    ASSERT_EQ(pool.size(), 1u);
    EXPECT_EQ(pool[0].bet, 10);
}

// The two balances are not added together: one of them has to reach the required amount by itself,
// and an exact match is enough.
TEST(LobbyRules, EitherBalanceAloneMustCoverTheEntry) {
    auto wallet = [](double deposit, double winning) {
        WalletData w;
        w.depositBalance = deposit;
        w.winningBalance = winning;
        return std::optional<WalletData>(w);
    };
    const TableData ludo10 = Contest("Ludo", "Classic", "2 Player", 10, 20);
    // The amount needed is 80 × 0.5 = 40. The fee is 40 as well, so this contest alone cannot show
    // which of the two is used; the `RequiredAmount` checks below use a fee of 7 for that.
    const TableData points = Contest("Rummy", "Points", "2 Player", 40, 80, true, 0.5);
    struct Case {
        TableData contest;
        std::optional<WalletData> wallet;
        EntryVerdict verdict;
    };
    // The Points case just short of its limit has 79.98 in total, yet neither 39.99 reaches 40.
    // The Carrom case costs nothing and has a full wallet, so only the unknown game can refuse it.
    // A missing wallet gets its own verdict instead of counting as zero.
    const Case cases[] = {
        {ludo10, wallet(5, 8), EntryVerdict::ShortOfMoney},  // 5 + 8 covers 10, neither alone does
        {ludo10, wallet(10, 0), EntryVerdict::Allowed},
        {ludo10, wallet(0, 10), EntryVerdict::Allowed},
        {ludo10, std::nullopt, EntryVerdict::BalanceUnknown},
        {points, wallet(39.99, 39.99), EntryVerdict::ShortOfMoney},
        {points, wallet(40, 0), EntryVerdict::Allowed},
        {Contest("Carrom", "Classic", "2 Player", 0, 0), wallet(100, 100), EntryVerdict::NotAGame},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckEntry(c.contest, c.wallet), c.verdict)
            << TextOf(c.contest.game) << " " << c.contest.bet << " " << (c.wallet ? c.wallet->depositBalance : -1);
    EXPECT_EQ(RequiredAmount(points), 40) << "Points needs 80 times the point value";
    // 80 × 0.25 = 20 and the fee of 7 is ignored. Upper case is accepted here, while
    // `ListContests` wants "Rummy" spelt exactly.
    EXPECT_EQ(RequiredAmount(Contest("RUMMY", "POINTS", "2 Player", 7, 0, true, 0.25)), 20);
    // Outside Points the point value plays no part, so the fee of 7 stands.
    EXPECT_EQ(RequiredAmount(Contest("Rummy", "Deals", "2 Player", 7, 0, true, 0.25)), 7);
}

// Whole amounts are written without decimals and fractions with two. Odd input still gives a
// readable text: a missing seat count becomes "?", a negative countdown stops at 00:00 and a win
// rate that is not a number shows as 0.
TEST(LobbyRules, TextsOfCellsRowsAndTheCountdown) {
    EXPECT_EQ(Rupees(10), "₹10");
    EXPECT_EQ(Rupees(0.5), "₹0.50");
    EXPECT_EQ(PrizeText(50), "50");
    EXPECT_EQ(PrizeText(12.5), "12.50");
    EXPECT_EQ(PlayersText(std::string("4 Player")), "4 Players");
    EXPECT_EQ(PlayersText(std::nullopt), "? Players");
    EXPECT_EQ(OnlineText(3), "3 Online");
    EXPECT_EQ(CountdownText(60), "01:00");
    EXPECT_EQ(CountdownText(59), "00:59");
    EXPECT_EQ(CountdownText(-4), "00:00");
    EXPECT_EQ(WinRateText(66.5), "66 %") << "halves round to even";
    EXPECT_EQ(WinRateText(67.5), "68 %");
    EXPECT_EQ(WinRateText(std::nan("")), "0 %");
}

// A Points contest holds 80 points' worth and says what comes of it; every other contest shows its fee and prize.
TEST(LobbyRules, TheEntrySheetOfAPointsContestSaysWhatIsHeldAndWhy) {
    // The fee is 0, so the amounts on the sheet can only come from the point value: 80 × 0.25 = 20
    // is held, and the prize is the loser's 20 less 10%, which is 18.
    TableData points = Contest("Rummy", "Points", "2 Player", 0, 0, true, 0.25);
    points.rakePercentage = 10;
    const EntrySheetTexts held = EntrySheetFor(points);
    EXPECT_EQ(held.feeCaption, "Held");
    EXPECT_EQ(held.fee, "₹20.00");
    EXPECT_EQ(held.prizeCaption, "You can win");
    EXPECT_EQ(held.prize, "₹18.00");
    EXPECT_EQ(held.note,
              "₹20.00 is held from your deposits or your winnings when the match starts: 80 points at ₹0.25 a point. "
              "After the deal the loser pays its score in points at ₹0.25 a point, never more than the ₹20.00 held, "
              "and the rest comes back; the winner gets its own entry back and what the loser paid, less 10% for the "
              "house.");
    points.rakePercentage = 250;  // nonsense from the wire never makes a negative prize
    EXPECT_EQ(EntrySheetFor(points).prize, "₹0.00");

    // A point value is set here too but must not change the sheet. The prize comes from `wonCoin`,
    // as `totalBet` is 0.
    TableData pool = Contest("Rummy", "101 Pool", "2 Player", 10, 0, true, 0.25);
    pool.wonCoin = 18;
    const EntrySheetTexts fee = EntrySheetFor(pool);
    EXPECT_EQ(fee.feeCaption, "Entry Fee");
    EXPECT_EQ(fee.fee, "₹10");
    EXPECT_EQ(fee.prize, "₹18");
    EXPECT_EQ(fee.note, "The entry fee is taken from your deposits or your winnings when the match starts.");
}

// The history shows the device's local time of the server's UTC date-time.
TEST(LobbyRules, PlayedOnIsInTheDevicesLocalTime) {
    const char* saved = std::getenv("TZ");
    // The text is copied because `setenv` may invalidate the pointer `getenv` returned. After this
    // `saved` only tells whether the variable was set at all.
    const std::string before = saved ? saved : "";
    // `setenv` changes only the environment; `tzset` makes the C library read the zone again. Both
    // act on the whole process, so the old zone is put back at the end.
    const auto inZone = [](const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    };
    inZone("UTC0");
    // Day, month and two-digit year, then a twelve-hour clock: 18:05 becomes 06:05 PM, and half
    // past midnight below is 12:30 AM, not 00:30.
    EXPECT_EQ(PlayedOnText(ParseIsoDateTime("2024-01-31T18:05:00.000Z")), "Played on 31/01/24 06:05 PM");
    EXPECT_EQ(PlayedOnText(ParseIsoDateTime("2024-02-01T00:30:00.000Z")), "Played on 01/02/24 12:30 AM");
    inZone("IST-5:30");  // India, without needing the zone database
    // A POSIX zone gives what is added to local time to reach UTC, so -5:30 lies east of it. 18:45
    // plus 5:30 is 00:15 the next day, which moves the date into February as well.
    EXPECT_EQ(PlayedOnText(ParseIsoDateTime("2024-01-31T18:45:00.000Z")), "Played on 01/02/24 12:15 AM");
    EXPECT_EQ(PlayedOnText(std::nullopt), "Played on -");
    // An unset TZ differs from an empty one, so a variable that was not there is removed instead
    // of being set to "". The checks above are EXPECTs, so a failed one still gets here.
    if (saved) {
        setenv("TZ", before.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(LobbyRules, HistoryIsNewestFirstAndTheLeaderboardKeepsWinnersOnly) {
    // The middle entry keeps no date, so the sort has to move it behind both dated ones.
    std::vector<PlayerWin> wins(3);
    wins[0].gameWonDate = ParseIsoDateTime("2024-01-01T00:00:00Z");
    wins[2].gameWonDate = ParseIsoDateTime("2024-03-01T00:00:00Z");
    SortNewestFirst(wins);
    EXPECT_EQ(wins[0].gameWonDate, ParseIsoDateTime("2024-03-01T00:00:00Z"));
    EXPECT_EQ(wins[1].gameWonDate, ParseIsoDateTime("2024-01-01T00:00:00Z"));
    EXPECT_FALSE(wins[2].gameWonDate) << "an undated game goes last";

    std::vector<LeaderboardItem> items(4);
    // Sorted by wins this gives p3 with 9, p1 with 7 and p2 with 3; p0 has none and is dropped.
    // All four share one rank, so only the wins can decide the order.
    const int counts[] = {0, 7, 3, 9};
    for (int i = 0; i < 4; ++i) {
        items[i].wins = counts[i];
        items[i].rank = 1;  // the server's rank plays no part
        items[i].username = "p" + std::to_string(i);
    }
    const auto rows = LeaderboardRows(items);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(*rows[0].username, "p3");
    EXPECT_EQ(*rows[1].username, "p1");
    EXPECT_EQ(*rows[2].username, "p2");
}

TEST(LobbyRules, OfferBannersAndTheirPictureAddresses) {
    std::vector<BannerItem> items(4);
    const char* types[] = {"offerBanner", "OfferBanner", "offerBanner", "promoBanner"};
    // Only item 0 passes: item 1 differs in a capital letter, item 2 is inactive and item 3 is of
    // another type.
    for (int i = 0; i < 4; ++i) {
        items[i].bannerType = types[i];
        items[i].isActive = i != 2;
        items[i].image = "uploads\\banners\\b" + std::to_string(i) + ".png";
    }
    const auto kept = OfferBanners(items);
    ASSERT_EQ(kept.size(), 1u) << "active and exactly \"offerBanner\" only";
    // The filter leaves the backslashes as they came; `ResolveAgainst` turns them into slashes
    // when the address is built.
    EXPECT_EQ(*kept[0].image, "uploads\\banners\\b0.png");
    EXPECT_EQ(ResolveAgainst("http://127.0.0.1:8080/", "uploads\\a.png"), "http://127.0.0.1:8080/uploads/a.png");
    EXPECT_EQ(ResolveAgainst("http://host/api/", "uploads\\a.png"), "http://host/api/uploads/a.png");
    // Relative paths resolve as in a browser: whatever follows the base's last slash is replaced,
    // so "v1" goes while "api/" above stays. A leading slash starts again at the host, and a full
    // address ignores the base.
    EXPECT_EQ(ResolveAgainst("http://host/api/v1", "uploads/a.png"), "http://host/api/uploads/a.png");
    EXPECT_EQ(ResolveAgainst("http://host/api/", "/uploads/a.png"), "http://host/uploads/a.png");
    EXPECT_EQ(ResolveAgainst("http://host", "a.png"), "http://host/a.png");
    EXPECT_EQ(ResolveAgainst("http://host/", "https://cdn.example/a.png"), "https://cdn.example/a.png");
}

TEST(LobbyRules, ProfileBodiesKeepTheServersKeyOrderAndSendIndexesAsStrings) {
    EXPECT_EQ(NameBody("Asha \"A\""), R"({"username":"Asha \"A\""})");
    // The first number is the photo and the second the backdrop.
    EXPECT_EQ(ProfileBody("Asha", 3, 1), R"({"username":"Asha","profilePhotoIndex":"3","backdropIndex":"1"})");
}

}  // namespace
}  // namespace zt::lobby

namespace zt {
namespace {

// The podium does not take its three players out of the list: the numbered rows start again at
// first place, so the top three appear in both.
TEST(LeaderboardBoard, FifteenWinnersGiveAPodiumOfThreeAndTenNumberedRowsRebuiltEachTime) {
    App app;
    auto& photos = ProfilePhotoHelper::Instance();
    photos.sprites = {std::make_shared<Sprite>(Sprite{.name = "a0"})};
    photos.colors = {Color::Hex(0xff0000)};
    Node* page = app.PersistentRoot().CreateChild("Page");
    page->Stretch();
    lobby::BuildLeaderboardPage(page, 700);
    auto* controller = page->GetComponent<LeaderboardController>();
    ASSERT_NE(controller, nullptr);
    std::vector<LeaderboardItem> items(15);
    for (int i = 0; i < 15; ++i) {
        items[i].wins = 20 - i;
        items[i].username = "p" + std::to_string(i);
    }
    // The second round fills a page that already has rows. The count is checked before the frame
    // is stepped, so the old rows must be out of `cells` as soon as `UpdateData` returns.
    for (int round = 0; round < 2; ++round) {
        controller->dailyView->UpdateData(lobby::LeaderboardRows(items));
        const auto& cells = controller->dailyView->cells;
        ASSERT_EQ(cells.size(), 10u) << "no duplicate rows on round " << round;
        EXPECT_EQ(cells.front()->numLabel->text, "#1");
        EXPECT_EQ(cells.back()->numLabel->text, "#10");
        // Wins are 20 - i, so 11 belongs to i = 9, the tenth player overall. Had the rows begun
        // after the podium, the last would show 8.
        EXPECT_EQ(cells.back()->winLabel->text, "11");
        EXPECT_EQ(controller->dailyView->top3Photos[2]->Label->text, "p2");
        app.Step(0.01f);
    }
    // Empty data after a full board must switch the page over: the message is set and the list
    // itself is hidden.
    controller->dailyView->UpdateData({});
    EXPECT_EQ(controller->dailyView->nothingToShowLabel->text, "Nothing to Show.");
    EXPECT_FALSE(controller->dailyView->scrollRect->node()->ActiveSelf());
}

}  // namespace
}  // namespace zt
