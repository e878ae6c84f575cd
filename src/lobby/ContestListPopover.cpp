/*
 * Builds two lists of contests, fills them from the shared contest data and hands a pressed
 * contest to the confirmation popover. A game's Create runs BuildLists once, which makes the
 * buttons, pages and cells; each Show then goes back to the first page and has FillLists load the
 * same cells again. One index, 0 or 1, ties together a player-count button, its page, its scroll
 * list, its cell pool and its text in GameTypes(), so these must keep the same order. selectedMode
 * decides the filter for both the lists and the online counts and has to be set before either is
 * filled.
 */
#include "lobby/ContestListPopover.h"

#include "core/Constants.h"
#include "core/DataContexts.h"
#include "core/Extentions.h"
#include "core/Preferences.h"
#include "lobby/LudoConfirmationPopoverView.h"
#include "lobby/LudoContestButton.h"
#include "lobby/SelectionButtons.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/ScrollRect.h"
#include "platform/json/JsonNode.h"
#include "platform/store/PrefsStore.h"
#include "ui/PopoverFrame.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/TabTransitionManager.h"

namespace zt {
namespace {

using C = Theme::Colors;
using namespace ui;

constexpr float kWidth = 1080;
constexpr float kCellWidth = kWidth - 2 * Theme::Sizes::PageMargin;
constexpr float kCellGap = 24;

}  // namespace

// Defined here because deleting the TabTransitionManager held by unique_ptr needs its full type,
// which the header only declares.
ContestListPopover::~ContestListPopover() = default;

// Compares without regard to case, so "turbo" finds "Turbo". The result points into `modes` and is
// valid only while that vector is unchanged; it is null only when `modes` is empty, which callers
// check for.
const GameModeData* ContestListPopover::ModeFor(const std::string& mode) const {
    for (const auto& data : modes)
        if (json::EqualsIgnoringCase(data.id, mode)) return &data;
    // An unknown mode text is shown as the game's first mode, which is also what its lists hold.
    return modes.empty() ? nullptr : &modes.front();
}

// Call once per view: a second call would append more cells to the pools and connect the buttons
// again. It calls the virtual GameKind(), so it runs from the game's Create, when the derived
// object is complete, and not from a constructor.
void ContestListPopover::BuildLists(const PopoverFrame& frame, const std::array<std::string, 2>& captions,
                                    float listTop) {
    Node* body = frame.body;
    Node* header = MakeNodeFromTopLeft(body, "ModeHeader", Theme::Sizes::PageMargin, 24, kCellWidth, 150);
    header->AddComponent<Image>(C::Surface)->cornerRadius = Theme::Radius::Medium;
    GameTitle = MakeLabel(header, "GameTitle", "", Theme::Fonts::Caption, C::TextSecondary, {-180, 35}, {560, 50},
                          {.align = TextAlign::Left, .shrinkToFit = true});
    ModelTitle = MakeLabel(header, "ModeTitle", "", Theme::Fonts::Heading, C::TextPrimary, {-180, -25}, {560, 70},
                           {.weight = Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true});
    OnlinePlayersLabel = MakeLabel(header, "Online", "", Theme::Fonts::Caption, C::Success, {300, 0}, {300, 60},
                                   {.align = TextAlign::Right, .shrinkToFit = true});

    Node* choices = MakeNodeFromTopLeft(body, "PlayerChoices", Theme::Sizes::PageMargin, 200, kCellWidth, 110);
    std::vector<AnimatedView> views;
    for (int p = 0; p < 2; ++p) {
        // The two buttons are centred a quarter of the row's width to either side of its middle,
        // each 20 narrower than half the row, which leaves a gap of 20 between them.
        const float half = kCellWidth / 4;
        playerChoiceButtons[p] = PlayersSelectButton::Create(choices, "Players" + std::to_string(p), captions[p],
                                                             p == 0 ? 2 : (GameKind() == lobby::Game::Ludo ? 4 : 6),
                                                             {p == 0 ? -half : half, 0}, {kCellWidth / 2 - 20, 100});

        // The list takes what is left of 1750 below its top, less 24: 1246 for Ludo's listTop of
        // 480, 1386 for Rummy's 340.
        const float listHeight = 1750 - listTop - 24;
        Node* page = MakeNodeFromTopLeft(body, "Page" + std::to_string(p), 0, listTop, kWidth, listHeight);
        pages[p] = page;
        scrollViews[p] = MakeScrollList(page, "List", {0, 0}, {kWidth, listHeight});
        // The whole pool is made up front and hidden; FillLists only reuses these cells, so a page
        // can never show more than kCellsPerPage contests.
        for (int i = 0; i < kCellsPerPage; ++i) {
            auto* cell = LudoContestButton::Create(scrollViews[p]->content, "Cell" + std::to_string(i), kCellWidth);
            cell->node()->SetActive(false);
            cellPools[p].push_back(cell);
        }
        nothingToShow[p] = MakeLabel(page, "NothingToShow", "No contests to show right now.", Theme::Fonts::Body,
                                     C::TextSecondary, {0, listHeight / 2 - 160}, {kCellWidth, 120})
                               ->node();
        nothingToShow[p]->SetActive(false);
        views.push_back({std::to_string(p), page});
    }
    transitionManager = std::make_unique<TabTransitionManager>(views, 0);
    for (auto* button : playerChoiceButtons)
        connections_ += button->OnSelect.Connect([this](MultiToggleButton* b) { OnPlayerChoiceButtonSelected(b); });
}

void ContestListPopover::Show(const ArgumentList& args) {
    // Runs on the first opening only. OnFirstShow may add to a connection bag, as Ludo's does, and
    // a second run would make each colour press be handled twice.
    if (!isLoaded) {
        isLoaded = true;
        online_ = OnlinePlayersContext::Instance().OnDataUpdated.Connect([this] { ShowOnlineCounts(); });
        OnFirstShow();
    }
    SlideIn();
    // Set before the header and FillLists below, which both read it.
    selectedMode = Extentions::GetValueByKey<std::string>(args, Constants::KModeSelect).value_or("");

    for (auto* button : playerChoiceButtons) button->Deselect();
    // The choice is set directly here; going through OnPlayerChoiceButtonSelected would ask the
    // transition manager to move between pages instead of resetting them.
    playerChoiceButtons[0]->Select(Raise::No);
    playerChoiceSelection = playerChoiceButtons[0];
    // Back to the first page at once, whichever was showing when the popover last closed.
    std::vector<AnimatedView> views;
    for (int p = 0; p < 2; ++p) {
        pages[p]->SetActive(p == 0);
        pages[p]->anchoredPosition.x = 0;
        views.push_back({std::to_string(p), pages[p]});
    }
    // A new manager starting at index 0 agrees with the pages just reset by hand, whereas the old
    // one may last have been told to move to the second page.
    transitionManager = std::make_unique<TabTransitionManager>(views, 0);
    ResetChoices();

    if (const GameModeData* mode = ModeFor(selectedMode)) {
        GameTitle->text = mode->game;
        ModelTitle->text = mode->titleName;
    }
    FillLists();
}

// For each page, ListContests picks the contests for this game, mode and seat count, and
// LayOutCells says which of them each cell shows. The plan holds one entry per cell: an index into
// the list, or a negative number for a cell that stays hidden.
void ContestListPopover::FillLists() {
    const auto* contests = DataContext::Existing();
    // Static, so that `all` can refer to an empty list when there is no context or no contest data
    // yet.
    static const std::vector<TableData> kNone;
    const std::vector<TableData>& all = contests && contests->contestsData ? *contests->contestsData : kNone;
    const std::string filter = ModeFilter(selectedMode);
    const auto types = GameTypes();
    for (int p = 0; p < 2; ++p) {
        const auto list = lobby::ListContests(all, GameKind(), filter, types[p]);
        auto& pool = cellPools[p];
        const auto plan = lobby::LayOutCells(list, static_cast<int>(pool.size()));
        nothingToShow[p]->SetActive(list.empty());
        // PlaceRow needs the total before the first cell is placed. With a plan of {-1, 0, 1, 2,
        // -1, -1, -1, -1}, shown is 3, the first cell is hidden and the next three take rows 0, 1
        // and 2.
        int shown = 0;
        for (int i : plan) shown += i >= 0;
        int row = 0;
        for (size_t c = 0; c < pool.size(); ++c) {
            LudoContestButton* cell = pool[c];
            // Cells are reused on each fill, so the old handler goes first; otherwise a cell
            // filled three times would report one press three times.
            cell->onPressed.Clear();
            if (plan[c] < 0) {
                cell->node()->SetActive(false);
                continue;
            }
            cell->UpdateData(list[static_cast<size_t>(plan[c])]);
            cell->onPressed.Connect([this](LudoContestButton* pressed) { ContestSelected(pressed); }).Release();
            // row advances only for cells that are shown, so hidden ones leave no gap in the list.
            PlaceRow(scrollViews[p], cell->node(), row++, shown, LudoContestButton::kHeight, kCellGap);
            cell->node()->SetActive(true);
        }
        scrollViews[p]->SetVerticalNormalizedPosition(1);
    }
    // Comes last because it skips inactive cells and reads the ids that UpdateData has just put in
    // place.
    ShowOnlineCounts();
}

// Runs after each fill and again whenever OnlinePlayersContext reports new data. It walks both
// pools, whichever page is showing, so the counts are already current when the player switches.
// Without a context the labels keep the text they had.
void ContestListPopover::ShowOnlineCounts() {
    const auto* online = OnlinePlayersContext::Existing();
    if (!online) return;
    for (auto& pool : cellPools)
        for (auto* cell : pool)
            if (cell->node()->ActiveSelf() && cell->data._id)
                cell->UpdateOnlinePlayerCount(online->GetOnlinePlayersCountForContest(*cell->data._id));
    // Uses the same filter text as the lists, not the raw mode, so that the header counts the mode
    // whose contests are listed.
    if (OnlinePlayersLabel)
        OnlinePlayersLabel->text = lobby::OnlineText(online->GetOnlinePlayersCountForMode(ModeFilter(selectedMode)));
}

// Makes the two buttons exclusive and moves to the matching page; pressing the current choice
// again does nothing. Pressing the second button deselects the first and moves to view "1", so the
// view names given in BuildLists and Show must stay the index as text.
void ContestListPopover::OnPlayerChoiceButtonSelected(MultiToggleButton* button) {
    if (button == playerChoiceSelection) return;
    for (size_t p = 0; p < playerChoiceButtons.size(); ++p) {
        if (playerChoiceButtons[p] != button) {
            playerChoiceButtons[p]->Deselect();
            continue;
        }
        playerChoiceSelection = playerChoiceButtons[p];
        transitionManager->MoveToView(std::to_string(p));
        scrollViews[p]->SetVerticalNormalizedPosition(1);
    }
}

void ContestListPopover::ContestSelected(LudoContestButton* selectedButton) {
    PopoverViewController* popovers = PopoverViewController::Instance();
    if (!selectedButton || !popovers || !popovers->ludoConfirmationPopover()) return;
    // Must come before the confirmation opens: Ludo stores the chosen colour here, and the colour
    // is not among the arguments passed below.
    BeforeConfirmation();
    const GameModeData* mode = ModeFor(selectedMode);
    popovers->Show(popovers->ludoConfirmationPopover(),
                   {{Constants::KContestId, selectedButton->data},
                    {Constants::KGameMode, mode ? mode->titleName : std::string()}});
}

void ContestListPopover::Hide() {
    SlideOut([this] {
        for (auto* list : scrollViews) list->SetVerticalNormalizedPosition(1);
    });
}

// --- Ludo ---------------------------------------------------------------------------------------------------

LudoContestPopoverView* LudoContestPopoverView::Create(Node* canvas) {
    PopoverFrame frame = MakePageFrame(canvas, "LudoContestPopover", "Ludo Contests");
    auto* view = frame.root->AddComponent<LudoContestPopoverView>();
    Present(view, frame);
    view->modes = {{"Classic", "Ludo", "Classic", Icon::Trophy},
                   {"Timer", "Ludo", "Timer", Icon::Trophy},
                   {"Turbo", "Ludo", "Turbo", Icon::Trophy}};

    // This row covers 330 to 470 from the top of the body, between the player-count buttons, which
    // end at 310, and the lists, which start at 480. Moving one means moving the others.
    Node* colours = MakeNodeFromTopLeft(frame.body, "Colors", Theme::Sizes::PageMargin, 330, kCellWidth, 140);
    MakeLabel(colours, "Caption", "Your colour", Theme::Fonts::Caption, C::TextSecondary, {-300, 0}, {340, 60},
              {.align = TextAlign::Left});
    // The layout's order; the first is the default colour.
    const std::pair<const char*, Color> swatches[] = {
        {"Blue", C::Primary}, {"Red", C::Danger}, {"Green", C::Success}, {"Yellow", C::Accent}};
    for (int i = 0; i < 4; ++i)
        view->colorSelectionButtons.push_back(
            ColorSelectionButton::Create(colours, swatches[i].first, swatches[i].second, {-30.f + 130.f * i, 0}));
    view->BuildLists(frame, {"2 Players", "4 Players"}, 480);
    // BuildLists creates ModeHeader, so this lookup has to follow it.
    Button* rules = MakeIconButton(frame.body->Find("ModeHeader"), "RulesButton", Icon::Info, {80, 0}, 56, C::Primary);
    rules->onClick
        .Connect([] {
            auto* popovers = PopoverViewController::Instance();
            if (popovers && popovers->ludoGameRules()) popovers->Show(popovers->ludoGameRules());
        })
        .Release();
    return view;
}

void LudoContestPopoverView::OnFirstShow() {
    for (auto* button : colorSelectionButtons)
        colorConnections_ += button->OnSelect.Connect([this](MultiToggleButton* b) { OnColorChoiceButtonSelected(b); });
}

// Called on each Show, so a colour picked on an earlier visit does not carry over: the first
// swatch is chosen again.
void LudoContestPopoverView::ResetChoices() {
    for (auto* button : colorSelectionButtons) button->Deselect();
    if (colorSelectionButtons.empty()) return;
    colorSelectionButtons.front()->Select(Raise::No);
    colorSelection = colorSelectionButtons.front();
}

// Keeps one colour chosen: the pressed button becomes colorSelection and the others are
// deselected.
void LudoContestPopoverView::OnColorChoiceButtonSelected(MultiToggleButton* button) {
    if (button == colorSelection) return;
    for (auto* colour : colorSelectionButtons) {
        if (colour == button)
            colorSelection = colour;
        else
            colour->Deselect();
    }
}

void LudoContestPopoverView::BeforeConfirmation() {
    // The colour travels through the preferences; with no colour chosen the stored value is left
    // as it was.
    if (colorSelection) Preferences::Plain().SetString(Constants::KPlayerColorSelect, colorSelection->color);
}

// --- Rummy --------------------------------------------------------------------------------------------------

RummyContestPopoverView* RummyContestPopoverView::Create(Node* canvas) {
    PopoverFrame frame = MakePageFrame(canvas, "RummyContestPopover", "Rummy Contests");
    auto* view = frame.root->AddComponent<RummyContestPopoverView>();
    Present(view, frame);
    view->modes = {{"Points", "Rummy", "Points Rummy", Icon::Trophy},
                   {"101", "Rummy", "101 Pool", Icon::Trophy},
                   {"201", "Rummy", "201 Pool", Icon::Trophy},
                   {"Deals", "Rummy", "Deals Rummy", Icon::Trophy}};
    // Rummy has no colour row, so its lists start at 340, just below the player-count buttons.
    view->BuildLists(frame, {"2 Players", "6 Players"}, 340);
    return view;
}

}  // namespace zt
