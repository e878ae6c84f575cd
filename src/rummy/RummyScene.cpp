/*
 * Builds the whole node tree of the Rummy table in code and wires its parts together. The tree has
 * three full-screen canvases, numbered 0 for the table, 10 for the screens over it and 20 for the
 * loading cover. The round controller is created first, because the piles need its input object,
 * and the nodes are then gathered in one struct and handed to it in a single call. Button clicks
 * are connected after that, the director gets its cover and the controller, and the caller's hook
 * runs last, on a finished tree. The helpers at the top keep positions in canvas points, so one
 * set of layout constants serves both the widget builder and plain nodes.
 */
#include "rummy/RummyScene.h"

#include <memory>

#include "platform/art/ShapeArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "rummy/DecisionPopup.h"
#include "rummy/FullscreenTextMessage.h"
#include "rummy/GameDirector.h"
#include "rummy/GameManager.h"
#include "rummy/HandInput.h"
#include "rummy/PileZone.h"
#include "rummy/PlayerUI.h"
#include "rummy/PopupMessage.h"
#include "rummy/RoundEndScreen.h"
#include "rummy/SoundManager.h"
#include "rummy/StartScreen.h"
#include "rummy/TableLayout.h"
#include "rummy/UIManager.h"
#include "rummy/rules/TableConstants.h"
#include "ui/Widgets.h"

namespace Rummy {

namespace {

using zt::Color;
using zt::Node;
using zt::Vec2;

// Labels and buttons of the table come from the widget builder, which places by the centre of the (full-screen)
// parent; the table's layout names canvas points.
zt::Label* AddText(Node* parent, const char* name, const std::string& text, float size, Color color, Vec2 at,
                   Vec2 box) {
    return zt::ui::MakeLabel(parent, name, text, size, color, TableLayout::FromCanvas(at), box,
                             zt::ui::TextStyle{zt::ui::Weight::Bold});
}

zt::Button* AddButton(Node* parent, const char* name, const std::string& text, Vec2 at, Vec2 size, Color color,
                      zt::Label** labelOut = nullptr) {
    zt::Button* button =
        zt::ui::MakeButton(parent, name, text, TableLayout::FromCanvas(at), size, color, zt::Theme::Colors::TextOnDark);
    // Relies on the widget builder giving the button a child named "Label" that carries a Label
    // component.
    if (labelOut != nullptr) *labelOut = button->node()->Find("Label")->GetComponent<zt::Label>();
    return button;
}

// Makes one pile as an outlined slot with a PileZone that knows its kind and the shared input.
// Unlike the text and button helpers it passes the canvas point on unconverted, since
// CreateChildAt takes such points directly. A null caption leaves the slot without text, as for
// the stock.
Node* AddPile(Node* table, const char* name, Vec2 at, HolderKind kind, HandInput* input, const char* caption) {
    const Vec2 size{TableLayout::CARD_WIDTH * TableLayout::kPileScale,
                    TableLayout::CARD_HEIGHT * TableLayout::kPileScale};
    Node* pile = table->CreateChildAt(name, at, size);
    auto* slot = pile->AddComponent<zt::Image>(zt::ShapeArt::RoundedOutline(18, 5), zt::Theme::CardTable::PileOutline);
    // Sliced drawing stretches only the middle of the outline, so the rounded corners keep their
    // shape at the pile's size.
    slot->type = zt::ImageType::Sliced;
    pile->AddComponent<PileZone>(kind, input);
    if (caption != nullptr) {
        zt::ui::AddLabel(zt::ui::MakeStretched(pile, "Caption"), caption, 30.0F, zt::Theme::CardTable::PileCaption,
                         zt::ui::TextStyle{zt::ui::Weight::Bold});
    }
    return pile;
}

}  // namespace

void RummyScene::Build(Node& root) {
    // --- the table ---
    Node* table = root.CreateChild("Table");
    table->Stretch();
    table->AddComponent<zt::Canvas>(0);
    table->AddComponent<zt::Image>(
        zt::ShapeArt::VerticalGradient(zt::Theme::CardTable::FeltTop, zt::Theme::CardTable::FeltBottom));
    Node* felt = table->CreateChildAt("Felt", {960, 585}, {1480, 470});
    auto* feltImage = felt->AddComponent<zt::Image>(zt::ShapeArt::RoundedRect(120), zt::Theme::CardTable::FeltInset);
    feltImage->type = zt::ImageType::Sliced;
    // The inset is only decoration, so it must not catch pointer hits.
    feltImage->raycastTarget = false;
    // Must exist before the piles, as each PileZone is given the address of this manager's input.
    auto* manager = table->AddComponent<GameManager>();

    // Filled in step by step as the parts are created, then passed on by SetNodes below.
    GameManager::Nodes nodes;
    nodes.stock = AddPile(table, "Deck", TableLayout::kStock, HolderKind::Stock, &manager->input(), nullptr);
    // Starts empty. The box is 50 high and centred 160 from the pile's centre, so it covers 135 to
    // 185 from it.
    nodes.cardsOnDeckText = AddText(table, "CardsCount", "", 34.0F, zt::Theme::Colors::TextOnDark,
                                    TableLayout::kStock + Vec2{0, 160}, {200, 50});
    nodes.discardPile =
        AddPile(table, "DiscardPile", TableLayout::kDiscardPile, HolderKind::DiscardPile, &manager->input(), "DISCARD");
    nodes.discardCountText = AddText(table, "DiscardCount", "", 34.0F, zt::Theme::Colors::TextOnDark,
                                     TableLayout::kDiscardPile + Vec2{0, 160}, {200, 50});
    nodes.finishPile =
        AddPile(table, "FinishPile", TableLayout::kFinishPile, HolderKind::FinishPile, &manager->input(), "FINISH");
    nodes.declarationHint = AddText(table, "DeclarationHint", "", 30.0F, zt::Theme::Colors::Accent,
                                    TableLayout::kFinishPile + Vec2{0, 160}, {360, 50});
    nodes.playerUI = PlayerUI::Create(table, "PlayerUI", TableLayout::kPlayerPanel);
    nodes.enemyUI = PlayerUI::Create(table, "EnemyUI", TableLayout::kEnemyPanel);
    // The one button whose label is asked for as well, so that its text can be changed later.
    nodes.sortingButton = AddButton(table, "SortingBtn", "7777", TableLayout::kSortButton, TableLayout::kButtonSize,
                                    zt::Theme::Colors::SurfaceDark, &nodes.sortingButtonText);
    nodes.discardButton = AddButton(table, "DiscardBtn", "DISCARD", TableLayout::kDiscardButton,
                                    TableLayout::kButtonSize, zt::Theme::Colors::Danger);
    nodes.discardButton->node()->SetActive(false);
    zt::Button* passButton = AddButton(table, "PassBtn", "PASS", TableLayout::kDiscardButton + Vec2{0, 130},
                                       TableLayout::kButtonSize, zt::Theme::Colors::SurfaceDark);
    nodes.passBtn = passButton->node();
    // Not part of the nodes struct; the click connected below is its only tie to the manager.
    zt::Button* leave =
        AddButton(table, "LeaveBtn", "LEAVE", TableLayout::kLeaveButton, {170, 70}, zt::Theme::CardTable::Shade);
    nodes.deadwoodStatusTxt =
        AddText(table, "DeadwoodStatus", "", 40.0F, zt::Theme::Colors::Accent, TableLayout::kDeadwoodLabel, {360, 60});
    // Created after the table's other children, so the cards come later in sibling order than the
    // piles and panels.
    Node* cards = table->CreateChild("CardHolder");
    cards->SetTag("CardHolder");
    cards->Stretch();
    nodes.cardsLayer = cards;

    // --- screens over the table ---
    Node* overlay = root.CreateChild("Overlay");
    overlay->Stretch();
    overlay->AddComponent<zt::Canvas>(10);
    nodes.roundEndScreen = RoundEndScreen::Create(overlay);
    Node* ui = overlay->CreateChild("UI");
    ui->Stretch();
    ui->AddComponent<UIManager>();
    nodes.fullscreenMessage = FullscreenTextMessage::Create(ui);
    // The round-end screen is created before the message, so its pointer stays null until this
    // line.
    nodes.roundEndScreen->fullscreenMessage = nodes.fullscreenMessage;
    StartScreen::Create(ui);
    PopupMessage::Create(ui);
    nodes.decisionPopup = DecisionPopup::Create(ui);
    // Each field set in this function has its value by now; a new table part must be assigned
    // before this call.
    manager->SetNodes(nodes);

    // The handlers capture the raw manager pointer, and the connections are stored in that same
    // manager, which ties them to the object they call.
    manager->uiConnections += nodes.sortingButton->onClick.Connect([manager] { manager->input().OnSortingButton(); });
    manager->uiConnections += nodes.discardButton->onClick.Connect([manager] { manager->input().DiscardCard(); });
    manager->uiConnections += leave->onClick.Connect([manager] { manager->OnLeaveGame(); });

    // --- the loading cover ---
    Node* loading = root.CreateChild("LoadingScreen");
    loading->Stretch();
    loading->AddComponent<zt::Canvas>(20);
    loading->AddComponent<zt::Image>(zt::Theme::Colors::Background);
    // The director is a component of the cover it controls, so removing that node removes the
    // director too.
    auto* director = loading->AddComponent<GameDirector>();
    director->loadingScreen = loading;
    director->loadingGroup = loading->AddComponent<zt::CanvasGroup>();
    director->loadingLabel = AddText(loading, "LoadingLabel", "Loading...", zt::Theme::Fonts::Title,
                                     zt::Theme::Colors::TextOnDark, {960, 600}, {1400, 260});
    // Left active but empty, so nothing shows until it is given a text, whereas the button below
    // has to be deactivated.
    director->failToStartLabel = AddText(loading, "FailToStart", "", zt::Theme::Fonts::Display,
                                         zt::Theme::Colors::Accent, {960, 380}, {400, 140});
    director->backToMenuButton =
        AddButton(loading, "BackToMenu", "Main Menu", {960, 300}, {420, 110}, zt::Theme::Colors::Primary);
    director->backToMenuButton->node()->SetActive(false);  // shown only when the match cannot be loaded
    director->gameManager = manager;

    Node* sound = root.CreateChild("SoundManager");
    sound->AddComponent<SoundManager>();

    // Runs last so that the hook sees the complete tree. An empty hook is skipped. Parts is a
    // temporary, so a hook that needs the pointers later must copy them out instead of keeping the
    // reference.
    if (onBuilt_) onBuilt_(Parts{&root, manager, nodes.roundEndScreen});
}

}  // namespace Rummy

namespace zt {

// The factory holds its own copy of the hook and passes a copy to each scene it makes, so the hook
// must be able to run more than once, and state it captured by value is not shared between scenes.
void RegisterRummyScene(SceneManager& scenes, Rummy::RummyScene::BuiltHook onBuilt) {
    scenes.Register(Rummy::RummyScene::kIndex, Rummy::RummyScene::kName,
                    [onBuilt] { return std::make_unique<Rummy::RummyScene>(onBuilt); });
}

}  // namespace zt
