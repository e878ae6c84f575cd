/*
 * Builds and fills the rows of past games for two popovers. One gets its games ready-made in the
 * arguments of Show; the other fetches them in a routine, joins each game to its contest table and
 * sorts the result into two sections. Both pass through MatchCellCount, which keeps row widgets
 * from one showing to the next and adds or removes only the difference. Rows are therefore reused,
 * and each filling has to overwrite what the previous one wrote. Create makes the widgets that
 * Show and Hide use, so it comes first.
 */
#include "lobby/GameHistoryPopoverView.h"

#include "core/APIEndpoints.h"
#include "core/APIServices.h"
#include "core/DataContexts.h"
#include "core/Debug.h"
#include "core/Extentions.h"
#include "core/models/BaseModel.h"
#include "core/models/GameHistoryData.h"
#include "lobby/LobbyRules.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/ScrollRect.h"
#include "platform/json/JsonNode.h"
#include "ui/PopoverFrame.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"

namespace zt {
namespace {

using C = Theme::Colors;
using namespace ui;

constexpr float kWidth = 1080 - 2 * Theme::Sizes::PageMargin;
constexpr float kRowHeight = 200;
constexpr float kRowGap = 16;
const Color kWinLabel = C::Success;
const Color kLostLabel = C::Danger;
// The panel colours are the label colours at low alpha, so the status text stands out against a
// tint of its own hue.
const Color kWinParent = C::Success.WithAlpha(0.14f);
const Color kLostParent = C::Danger.WithAlpha(0.14f);

using GameHistoryList = BaseModel<std::vector<GameHistoryData>>;

// Makes `cells` as many as `count`, under the list's content, placed as rows.
void MatchCellCount(ScrollRect* list, std::vector<GameHistoryCell*>& cells, size_t count) {
    // Surplus rows go from the back, so the rest keep their index and name. With 5 cells and a
    // count of 3, Cell4 and Cell3 go; growing again later makes a new Cell3 without a name clash.
    while (cells.size() > count) {
        cells.back()->node()->DestroyImmediate();
        cells.pop_back();
    }
    while (cells.size() < count)
        cells.push_back(GameHistoryCell::Create(list->content, "Cell" + std::to_string(cells.size())));
    // Old rows are placed again along with new ones, because the placing takes the total count,
    // which may have changed.
    for (size_t i = 0; i < cells.size(); ++i)
        PlaceRow(list, cells[i]->node(), static_cast<int>(i), static_cast<int>(count), kRowHeight, kRowGap);
    // A refilled list starts at position 1, the one Hide also restores, instead of keeping the
    // offset of its earlier contents.
    list->SetVerticalNormalizedPosition(1);
}

}  // namespace

// Lays out an empty row; the texts come later from one of the UpdateData overloads. Positions are
// measured from the card's centre: a 280 wide label centred at -kWidth / 2 + 170 starts 30 inside
// the left edge, and the date line, kWidth - 60 wide, starts at the same 30.
GameHistoryCell* GameHistoryCell::Create(Node* parent, const std::string& name) {
    Image* card =
        MakePanel(parent, name, C::Surface, {0, 0}, {kWidth, kRowHeight}, Theme::Radius::Medium, Hits::PassThrough);
    Node* node = card->node();
    auto* cell = node->AddComponent<GameHistoryCell>();
    const TextStyle left{.align = TextAlign::Left, .shrinkToFit = true};
    MakeLabel(node, "PrizeCaption", "Prize", Theme::Fonts::Caption, C::TextSecondary, {-kWidth / 2 + 170, 50},
              {280, 44}, left);
    cell->winningLabel = MakeLabel(node, "Prize", "", Theme::Fonts::Heading, C::AccentDark, {-kWidth / 2 + 170, -5},
                                   {280, 64}, {.weight = Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true});
    MakeLabel(node, "EntryCaption", "Entry", Theme::Fonts::Caption, C::TextSecondary, {0, 50}, {240, 44}, left);
    cell->entryFeeLabel = MakeLabel(node, "Entry", "", Theme::Fonts::Heading, C::TextPrimary, {0, -5}, {240, 64},
                                    {.weight = Weight::Bold, .align = TextAlign::Left});
    cell->playersLabel = MakeLabel(node, "Players", "", Theme::Fonts::Caption, C::TextPrimary, {kWidth / 2 - 150, 50},
                                   {260, 44}, {.align = TextAlign::Right});
    // The corner radius of 35 is half the height of 70, which gives the status panel fully round
    // ends.
    cell->gameStatusParent =
        MakePanel(node, "Status", C::Secondary, {kWidth / 2 - 150, -5}, {200, 70}, 35, Hits::PassThrough);
    cell->gameStatusLabel = MakeLabel(cell->gameStatusParent->node(), "Text", "", Theme::Fonts::Caption, C::Primary,
                                      {0, 0}, {190, 60}, {.weight = Weight::Bold});
    // The status starts hidden because the first UpdateData overload never touches it; the second
    // one switches it on.
    cell->gameStatusParent->node()->SetActive(false);
    cell->playedOnLabel =
        MakeLabel(node, "PlayedOn", "", Theme::Fonts::Caption, C::TextSecondary, {0, -70}, {kWidth - 60, 44}, left);
    return cell;
}

// For lists that carry no result per row. It leaves the status panel as Create made it, which
// works because GameHistoryPopoverView fills its cells only through this overload.
void GameHistoryCell::UpdateData(int players, const PlayerWin& win) {
    winningLabel->text = lobby::Rupees(win.wonCoin);
    entryFeeLabel->text = lobby::Rupees(win.bet);
    playersLabel->text = "<b>" + std::to_string(players) + "</b> Players";
    playedOnLabel->text = lobby::PlayedOnText(win.gameWonDate);
}

// For rows with a known result. Text and both colours are set for a win and for a loss alike,
// since a reused cell may still show the opposite result from an earlier showing.
void GameHistoryCell::UpdateData(int players, double wonCoin, double bet, const std::optional<DateTime>& gameWonDate,
                                 bool win) {
    // A lost game paid nothing: its row shows no prize.
    winningLabel->text = win ? lobby::Rupees(wonCoin) : "—";
    entryFeeLabel->text = lobby::Rupees(bet);
    playersLabel->text = "<b>" + std::to_string(players) + "</b> Players";
    playedOnLabel->text = lobby::PlayedOnText(gameWonDate);
    gameStatusParent->node()->SetActive(true);
    gameStatusLabel->text = win ? "WON" : "LOSE";
    gameStatusLabel->color = win ? kWinLabel : kLostLabel;
    gameStatusParent->color = win ? kWinParent : kLostParent;
}

// --- one category -----------------------------------------------------------------------------------------------

GameHistoryPopoverView* GameHistoryPopoverView::Create(Node* canvas) {
    PopoverFrame frame = MakePageFrame(canvas, "GameHistoryPopover", "");
    auto* view = frame.root->AddComponent<GameHistoryPopoverView>();
    Present(view, frame);
    view->title = frame.title;
    // Both headers are built at the same spot and start hidden; Show then activates one of them.
    // The label for the count is handed back through `total`.
    auto makeHeader = [&](const std::string& name, const std::string& caption, Label** total) {
        Image* header =
            MakePanel(frame.body, name, C::Surface, {0, 780}, {kWidth, 120}, Theme::Radius::Medium, Hits::PassThrough);
        MakeLabel(header->node(), "Caption", caption, Theme::Fonts::Body, C::TextSecondary, {-150, 0}, {600, 60},
                  {.align = TextAlign::Left});
        *total = MakeLabel(header->node(), "Total", "0", Theme::Fonts::Heading, C::Primary, {kWidth / 2 - 120, 0},
                           {200, 70}, {.weight = Weight::Bold, .align = TextAlign::Right});
        header->node()->SetActive(false);
        return header->node();
    };
    view->ludoHeader = makeHeader("LudoHeader", "Ludo games", &view->ludoTotalGames);
    view->rummyHeader = makeHeader("RummyHeader", "Rummy games", &view->rummyTotalGames);
    // The list covers y from 700 down to -860, which leaves 20 below the header, whose lower edge
    // is at 720.
    view->scrollView = MakeScrollList(frame.body, "List", {0, -80}, {1080, 1560});
    // One label serves both games: it hangs on the frame's body, not under either header.
    view->ludoNoContent = MakeLabel(frame.body, "NoContent", "No games yet.", Theme::Fonts::Body, C::TextSecondary,
                                    {0, 400}, {kWidth, 80})
                              ->node();
    return view;
}

// Fills the page from the argument list. Missing texts become empty, and a missing or unreadable
// "KData" is logged and then treated as an empty list, so the page still opens.
void GameHistoryPopoverView::Show(const ArgumentList& args) {
    SlideIn();
    std::string error;
    const std::string titleText = Extentions::GetValueByKey<std::string>(args, "KTitle").value_or("");
    const std::string game = Extentions::GetValueByKey<std::string>(args, "KGame").value_or("");
    auto data = Extentions::GetValueByKey<std::vector<PlayerWin>>(args, "KData", &error);
    if (!data) Debug::LogError(error);
    playerWins = data.value_or(std::vector<PlayerWin>{});
    // The seats of each game: one count for the whole list, or one per entry.
    const int players = Extentions::GetValueByKey<int>(args, "KPlayers").value_or(0);
    const auto counts = Extentions::GetValueByKey<std::vector<int>>(args, "KPlayerCounts");

    title->text = titleText;
    // The wins lists name no game; they are Ludo's.
    const bool rummy = game == "rummy";
    // Any value other than exactly "rummy", the empty default included, takes the Ludo header.
    // Both are set on each showing, to undo the choice of the one before.
    ludoHeader->SetActive(!rummy);
    rummyHeader->SetActive(rummy);
    (rummy ? rummyTotalGames : ludoTotalGames)->text = std::to_string(playerWins.size());

    // The early return leaves earlier rows in ludoCells, out of sight with the scroll view; the
    // next list that has entries reuses them.
    if (playerWins.empty()) {
        ludoNoContent->SetActive(true);
        scrollView->node()->SetActive(false);
        return;
    }
    // In spite of the name, ludoCells holds the rows of either game.
    MatchCellCount(scrollView, ludoCells, playerWins.size());
    for (size_t i = 0; i < playerWins.size(); ++i) {
        // An entry of "KPlayerCounts" beats "KPlayers", which beats the default of 2. With
        // "KPlayers" 4, counts {2, 3} and three wins, the rows get 2, 3 and 4 seats; the bounds
        // test is what lets the counts be shorter than the list.
        int seats = players > 0 ? players : 2;
        if (counts && i < counts->size()) seats = (*counts)[i];
        ludoCells[i]->UpdateData(seats, playerWins[i]);
    }
    scrollView->node()->SetActive(true);
    ludoNoContent->SetActive(false);
}

void GameHistoryPopoverView::Hide() {
    // The scroll reset is passed to SlideOut instead of being run here. The lambda captures this,
    // so the view has to be alive when it is called.
    SlideOut([this] { scrollView->SetVerticalNormalizedPosition(1); });
}

// --- all games ----------------------------------------------------------------------------------------------------

AllGameHistoryPopover* AllGameHistoryPopover::Create(Node* canvas) {
    PopoverFrame frame = MakePageFrame(canvas, "AllGameHistoryPopover", "All Games");
    auto* view = frame.root->AddComponent<AllGameHistoryPopover>();
    Present(view, frame);
    // Builds a section downwards from `top`: the list spans top - 60 to top - 760. Ludo at 820
    // thus fills 760 to 60 and Rummy at 0 fills -60 to -760, with the Rummy title between them.
    // The "no games" label lies within the list's area, as UpdateData shows one or the other.
    auto makeSection = [&](const std::string& name, float top, ScrollRect** list, Node** nothing) {
        MakeLabel(frame.body, name + "Title", name, Theme::Fonts::Heading, C::TextPrimary, {0, top}, {kWidth, 70},
                  {.weight = Weight::Bold, .align = TextAlign::Left});
        *list = MakeScrollList(frame.body, name + "List", {0, top - 60 - 350}, {1080, 700});
        *nothing = MakeLabel(frame.body, name + "Nothing", "No " + name + " games yet.", Theme::Fonts::Body,
                             C::TextSecondary, {0, top - 160}, {kWidth, 80})
                       ->node();
    };
    makeSection("Ludo", 820, &view->LudoScroll, &view->nothingToShowLudo);
    makeSection("Rummy", 0, &view->RummyScroll, &view->nothingToShowRummy);
    view->loader = MakeSpinner(frame.body, "Loader", {0, 300}, 120, C::Primary);
    return view;
}

void AllGameHistoryPopover::Show() {
    if (!isLoaded) {
        isLoaded = true;
        loader->SetActive(true);
    }
    // Every showing starts from the loader: a later fetch with another outcome never leaves an earlier list up.
    for (Node* n : {nothingToShowLudo, nothingToShowRummy, LudoScroll->node(), RummyScroll->node()})
        n->SetActive(false);
    loader->SetActive(true);
    // Starts after the hiding above, so that the switches UpdateData makes are the last to apply.
    node()->StartRoutine(UpdateData());
    SlideIn();
}

// Fetches the matches, keeps those of active contest tables, sorts them by date and fills both
// sections. The request is the one point where it waits; the rest runs through in one go.
Task<void> AllGameHistoryPopover::UpdateData() {
    auto answer = co_await APIServices::Instance().GetAsync<GameHistoryList>(APIEndpoints::getMatches, {}, true);
    std::vector<GameHistoryData> games;
    // A failed request leaves the list empty, and both sections then show their "no games" text.
    if (Succeeded(answer)) games = *answer->data;
    const auto* contests = DataContext::Existing();
    // Gives the reference below something to bind to when no contests are loaded. Each lookup then
    // finds nothing, so no game is listed.
    static const std::vector<TableData> kNone;
    const auto& tables = contests && contests->contestsData ? *contests->contestsData : kNone;
    // The id is tested first because two empty optionals compare equal, and a game without a table
    // id must match none. The pointer returned points into `tables`; it is used only within this
    // run, with no wait in between.
    auto tableOf = [&](const std::optional<std::string>& id) -> const TableData* {
        for (const auto& table : tables)
            if (id && table._id == id) return &table;
        return nullptr;
    };
    std::vector<GameHistoryData> ludo, rummy;
    for (const auto& game : games) {
        const TableData* table = tableOf(game.tableId);
        // The kind of game is known only through the table, so a game whose table is missing or
        // inactive appears in neither section. The same goes for a kind other than the two below.
        if (!table || !table->isActive) continue;
        const std::string kind = lobby::TextOf(table->game);
        if (json::EqualsIgnoringCase(kind, "ludo")) ludo.push_back(game);
        if (json::EqualsIgnoringCase(kind, "rummy")) rummy.push_back(game);
    }
    // Newest first, undated games last: 3 May, no date, 5 May becomes 5 May, 3 May, no date. Two
    // undated games compare as equal, as a valid ordering requires, and the stable sort keeps them
    // in the order they arrived.
    auto newest = [](const GameHistoryData& a, const GameHistoryData& b) {
        if (!a.gameWonDate || !b.gameWonDate) return a.gameWonDate.has_value() && !b.gameWonDate.has_value();
        return *a.gameWonDate > *b.gameWonDate;
    };
    std::stable_sort(ludo.begin(), ludo.end(), newest);
    std::stable_sort(rummy.begin(), rummy.end(), newest);

    const auto* user = UserDataContext::Existing();
    const std::string self = user && user->UserData ? user->UserData->_id.value_or("") : "";
    loader->SetActive(false);
    // Shows either the "nothing" label or the filled list of one section. Show has already hidden
    // both, so just the one needed is switched on.
    auto fill = [&](const std::vector<GameHistoryData>& list, ScrollRect* scroll, std::vector<GameHistoryCell*>& cells,
                    Node* nothing) {
        if (list.empty()) {
            nothing->SetActive(true);
            return;
        }
        MatchCellCount(scroll, cells, list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            const GameHistoryData& game = list[i];
            const TableData* table = tableOf(game.tableId);
            // Compares the first winner's id with the player's. The test for an empty `self`
            // matters because a winner without an id also reads as "", which would otherwise count
            // as a win for a player whose id is unknown.
            const bool win =
                game.winner && !game.winner->empty() && !self.empty() && game.winner->front()._id.value_or("") == self;
            // The real number of seats of that game.
            const int players = game.players ? static_cast<int>(game.players->size()) : 2;
            // Prize and entry fee come from the contest table, not from the game record.
            cells[i]->UpdateData(players, table ? table->wonCoin : 0, table ? table->bet : 0, game.gameWonDate, win);
        }
        scroll->node()->SetActive(true);
    };
    fill(ludo, LudoScroll, LudoCells, nothingToShowLudo);
    fill(rummy, RummyScroll, RummyCells, nothingToShowRummy);
}

void AllGameHistoryPopover::Hide() {
    SlideOut([this] {
        LudoScroll->SetVerticalNormalizedPosition(1);
        RummyScroll->SetVerticalNormalizedPosition(1);
    });
}

}  // namespace zt
