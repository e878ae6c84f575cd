/*
 * Builds one contest cell in three columns and fills it from contest data. Create makes the labels
 * once and passes a tap on as onPressed with the cell. After that UpdateData and
 * UpdateOnlinePlayerCount only change text and visibility on those nodes, so the same cell can be
 * filled again with another contest.
 */
#include "lobby/LudoContestButton.h"

#include "lobby/LobbyRules.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/json/JsonNode.h"
#include "ui/Widgets.h"

namespace zt {
namespace {
using C = Theme::Colors;
using namespace ui;
}  // namespace

LudoContestButton* LudoContestButton::Create(Node* parent, const std::string& name, float width) {
    Image* card = MakePanel(parent, name, C::Surface, {0, 0}, {width, kHeight}, Theme::Radius::Medium);
    Node* node = card->node();
    auto* cell = node->AddComponent<LudoContestButton>();
    cell->button = MakeTappable(node);
    cell->click_ = cell->button->onClick.Connect([cell] { cell->onPressed.Emit(cell); });

    // Positions are measured from the cell's centre. With a width of 960 a column is 320 and left
    // is -480 + 40 + 160 - 20 = -300; a label 280 wide then runs from -440 to -160, which leaves
    // 40 to the card's edge. The right column mirrors this at 300.
    const float column = width / 3;
    const TextStyle caption{.align = TextAlign::Left, .shrinkToFit = true};
    const TextStyle figure{.weight = Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true};
    const float left = -width / 2 + 40 + column / 2 - 20;
    cell->entrytitleLabel = MakeLabel(node, "EntryTitle", "Winning", Theme::Fonts::Caption, C::TextSecondary,
                                      {left, 50}, {column - 40, 50}, caption);
    // Two names for one label: when UpdateData changes the caption to "Point Value" or "Table",
    // winningLabel shows that too.
    cell->winningLabel = cell->entrytitleLabel;
    cell->winLabel =
        MakeLabel(node, "Win", "", Theme::Fonts::Title, C::AccentDark, {left, -25}, {column - 40, 80}, figure);
    cell->dealGO = MakePanel(node, "DealTag", C::Secondary, {left, -25}, {200, 80}, 40, Hits::PassThrough)->node();
    cell->dealTableLabel = MakeLabel(cell->dealGO, "Text", "", Theme::Fonts::Body, C::Primary, {0, 0}, {190, 70},
                                     {.weight = Weight::Bold, .shrinkToFit = true});
    cell->dealGO->SetActive(false);

    MakeLabel(node, "EntryCaption", "Entry", Theme::Fonts::Caption, C::TextSecondary, {0, 50}, {column - 40, 50},
              {.shrinkToFit = true});
    Image* fee = MakePanel(node, "EntryPill", C::Primary, {0, -25}, {column - 60, 90}, 45, Hits::PassThrough);
    cell->entryLabel = MakeLabel(fee->node(), "Entry", "", Theme::Fonts::Heading, C::TextOnDark, {0, 0},
                                 {column - 80, 80}, {.weight = Weight::Bold, .shrinkToFit = true});

    const float right = width / 2 - 40 - column / 2 + 20;
    const TextStyle side{.align = TextAlign::Right, .shrinkToFit = true};
    cell->totalPlayersLabel = MakeLabel(node, "Players", "", Theme::Fonts::Body, C::TextPrimary, {right, 40},
                                        {column - 40, 60}, {.weight = Weight::Bold, .align = TextAlign::Right});
    cell->onlinePlayerLabel =
        MakeLabel(node, "Online", "", Theme::Fonts::Caption, C::Success, {right, -30}, {column - 40, 50}, side);
    return cell;
}

// Sets up the plain prize layout first, then changes it for Rummy contests with an entry fee. The
// early returns keep the last line from putting "Winning" over their captions.
void LudoContestButton::UpdateData(const TableData& contest) {
    data = contest;
    if (winLabel) winLabel->text = lobby::PrizeText(contest.wonCoin);
    if (entryLabel) entryLabel->text = lobby::Rupees(contest.bet);
    if (totalPlayersLabel) totalPlayersLabel->text = lobby::PlayersText(contest.gameType);
    // Undoes what an earlier deal or pool contest left in this cell; without these two lines its
    // tag would stay and the new prize would be hidden.
    if (dealGO) dealGO->SetActive(false);
    if (winLabel) winLabel->node()->SetActive(true);
    if (json::EqualsIgnoringCase(lobby::TextOf(contest.game), "rummy") && contest.bet > 0) {
        const std::string mode = lobby::TextOf(contest.gameMode);
        auto is = [&mode](const char* name) { return json::EqualsIgnoringCase(mode, name); };
        if (is("points")) {
            if (entrytitleLabel) entrytitleLabel->text = "Point Value";
            if (winLabel) winLabel->text = lobby::Rupees(contest.pointValue);
            return;
        }
        // An unknown mode gives an empty tag and keeps the prize layout. "101 Pool", in upper or
        // lower case, gives the tag "101" under the caption "Table".
        const char* tag = is("deals") ? "2 Deals" : is("101 pool") ? "101" : is("201 pool") ? "201" : "";
        if (*tag) {
            if (dealGO) dealGO->SetActive(true);
            if (dealTableLabel) dealTableLabel->text = tag;
            // The deal tag stands where the prize would.
            if (winLabel) winLabel->node()->SetActive(false);
            if (entrytitleLabel) entrytitleLabel->text = "Table";
            return;
        }
    }
    if (entrytitleLabel) entrytitleLabel->text = "Winning";
}

void LudoContestButton::UpdateOnlinePlayerCount(int players) {
    if (onlinePlayerLabel) onlinePlayerLabel->text = lobby::OnlineText(players);
}

}  // namespace zt
