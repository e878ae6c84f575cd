/*
 * Lays out the menu in one pass on a 1080 by 1920 canvas and hands the pieces to the components
 * that run it. The controller gets the key listener and the tab bar, the PlayerDataView gets the
 * header's photo and labels, and the TabGroup gets its pages, tabs and marker, built from one
 * table of five specs. Switching pages is left to the TabGroup; a TabLook only repaints its own
 * tab when the TabButton signals a selection. Build order matters: popovers come after the pages,
 * header and bar so that they draw over them, and the wiring runs last.
 */
#include "startup/MainMenuScene.h"

#include <array>
#include <string>
#include <vector>

#include "core/SceneComponents.h"
#include "platform/art/IconArt.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "startup/MainMenuController.h"
#include "startup/PlayerDataView.h"
#include "startup/ShellPage.h"
#include "ui/ProfilePhoto.h"
#include "ui/Widgets.h"
#include "ui/nav/ClickableBehaviour.h"
#include "ui/nav/PopoverViewController.h"
#include "ui/nav/TabButton.h"
#include "ui/nav/TabGroup.h"

namespace zt {
namespace {

using namespace ui;
using C = Theme::Colors;

// The page band is what these two heights leave: 1920 - 300 - 190 = 1430, so kPageTop is 715.
// Changing either height moves the top edge every page builder is given.
constexpr float kHeaderHeight = 300;
constexpr float kTabBarHeight = 190;
constexpr float kMargin = Theme::Sizes::PageMargin;
constexpr float kContentWidth = 1080 - 2 * kMargin;
// Pages are laid out from their top edge down; this is the page area's half height.
constexpr float kPageTop = (1920 - kHeaderHeight - kTabBarHeight) / 2;

// Colours a tab's icon and caption as it is selected or not.
class TabLook : public Component {
  public:
    // Finds the TabButton on its own node, so that one must be added first; without it the tab
    // keeps the colours last set by Show.
    void Awake() override {
        if (auto* tab = node()->GetComponent<TabButton>())
            selection_ = tab->selectionChanged.Connect([this](bool selected) { Show(selected); });
    }
    void Show(bool selected) {
        Color color = selected ? Theme::Colors::Primary : Theme::Colors::TextSecondary;
        if (icon) icon->color = color;
        if (caption) {
            caption->color = color;
            caption->bold = selected;
        }
    }
    Image* icon = nullptr;
    Label* caption = nullptr;

  private:
    Connection selection_;
};

// Fills in the view's targets as it makes them. The name and amount start empty and get their text
// from PlayerDataView::Start, so this must run before that does.
void BuildHeader(Node* canvas, PlayerDataView* view) {
    Node* header = canvas->CreateChild("Header");
    header->SetAnchors({0, 1}, {1, 1}, {0.5f, 1});
    header->sizeDelta = {0, kHeaderHeight};
    header->AddComponent<Image>(C::BackgroundTop);

    Node* photoSlot = MakeNode(header, "Avatar", {0, 0}, {150, 150});
    photoSlot->SetAnchors({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f});
    // The pivot is the photo's centre, so adding half its width of 150 puts its left edge exactly
    // on the margin.
    photoSlot->anchoredPosition = {kMargin + 75, -10};
    view->photo = ProfilePhoto::Create(photoSlot, 150, ProfilePhoto::NameTag::None);

    Node* greeting = MakeNode(header, "Greeting", {0, 0}, {440, 160});
    greeting->SetAnchors({0, 0.5f}, {0, 0.5f}, {0, 0.5f});
    greeting->anchoredPosition = {kMargin + 180, -10};
    view->nameLabel = MakeLabel(greeting, "Name", "", Theme::Fonts::Heading, C::TextOnDark, {0, 32}, {440, 64},
                                {.weight = Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true});
    view->namePrefix = "Hi, ";
    MakeLabel(greeting, "Tagline", "Ready for a game?", Theme::Fonts::Caption, C::TextMutedOnDark, {0, -34}, {440, 50},
              {.weight = Weight::Regular, .align = TextAlign::Left, .shrinkToFit = true});

    Image* pill = MakePanel(header, "Balance", C::SurfaceDark, {0, 0}, {330, 110}, 55);
    pill->node()->SetAnchors({1, 0.5f}, {1, 0.5f}, {1, 0.5f});
    pill->node()->anchoredPosition = {-kMargin, -10};
    MakePanel(pill->node(), "CoinBack", C::Accent, {-110, 0}, {76, 76}, 38)->raycastTarget = false;
    MakeIcon(pill->node(), "WalletIcon", Icon::Wallet, {-110, 0}, 46, C::SurfaceDark);
    view->totalBalance = MakeLabel(pill->node(), "Amount", "", Theme::Fonts::Body, C::TextOnDark, {45, 0}, {210, 70},
                                   {.weight = Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true});
}

}  // namespace

void MainMenuScene::Build(Node& root) {
    Node* canvas = MakeStretched(&root, "MainMenuCanvas");
    canvas->AddComponent<Image>(Theme::Colors::SurfaceAlt)->raycastTarget = false;
    auto* controller = canvas->AddComponent<MainMenuController>();
    canvas->AddComponent<PopoverViewController>();
    controller->backKey = canvas->AddComponent<ButtonListner>();

    // Pages fill the band between the header and the tab bar; they are named by their index for the tab bar.
    Node* pageArea = MakeStretched(canvas, "Pages");
    pageArea->sizeDelta = {0, -(kHeaderHeight + kTabBarHeight)};
    // The band is off centre because the header is taller than the bar: (190 - 300) / 2 = -55. Its
    // top is then -55 + 715 = 660, which is 960 - 300, just under the header.
    pageArea->anchoredPosition = {0, (kTabBarHeight - kHeaderHeight) / 2};

    auto* header = canvas->AddComponent<PlayerDataView>();
    BuildHeader(canvas, header);

    Node* bar = canvas->CreateChild("TabBar");
    bar->SetAnchors({0, 0}, {1, 0}, {0.5f, 0});
    bar->sizeDelta = {0, kTabBarHeight};
    bar->AddComponent<Image>(Theme::Colors::Surface);
    Node* rule = MakePanel(bar, "Rule", Theme::Colors::Divider, {0, 0}, {0, 2})->node();
    rule->SetAnchors({0, 1}, {1, 1}, {0.5f, 1});
    auto* tabs = bar->AddComponent<TabGroup>();
    controller->tabBar = tabs;

    // Home sits in the middle of the bar and is where the menu opens.
    struct TabSpec {
        const char* name;
        const char* caption;
        Icon icon;
        // Points into pages_, so the table copies no builder. The pointer is never null, but the
        // function behind it may be empty.
        const MainMenuPages::Page* build;
    };
    // The store tab's node is named "Shop", the name "Add Funds" switches to; its caption says "Store".
    const std::array<TabSpec, 5> specs = {{{"Shop", "Store", Icon::Store, &pages_.store},
                                           {"Wallet", "Wallet", Icon::Wallet, &pages_.wallet},
                                           {"Home", "Home", Icon::Home, &pages_.home},
                                           {"Profile", "Profile", Icon::Profile, &pages_.profile},
                                           {"Leaderboard", "Leaderboard", Icon::Leaderboard, &pages_.leaderboard}}};
    // Home is the third spec, at index 2 with the page name "2"; reordering the table means
    // revisiting this number.
    tabs->startingPage = 3;
    float tabWidth = 1080.f / specs.size();
    for (size_t i = 0; i < specs.size(); ++i) {
        std::string name = specs[i].name;
        Node* page = MakeStretched(pageArea, name + "Page");
        tabs->pages.push_back({std::to_string(i), page});
        // The tab bar is still being filled here: Home's builder would find three pages but only
        // two tabs in it. A builder may keep the pointer but can't count on the full set yet.
        if (*specs[i].build) (*specs[i].build)(page, kPageTop, tabs);

        // With five tabs the width is 216, so the centres run from -432 through 0 for Home to 432.
        // The 8 units taken off the height, with the shift of -4, leave a gap at the top only.
        Node* tabNode = MakeNode(bar, name, {-540.f + tabWidth * (i + 0.5f), -4}, {tabWidth, kTabBarHeight - 8});
        MakeTappable(tabNode);  // clear, but it takes the taps for the whole tab
        auto* tab = tabNode->AddComponent<TabButton>();
        tab->tabBar = tabs;
        auto* look = tabNode->AddComponent<TabLook>();
        look->icon = MakeIcon(tabNode, "Icon", specs[i].icon, {0, 26}, 68, Theme::Colors::TextSecondary);
        look->caption = MakeLabel(tabNode, "Caption", specs[i].caption, Theme::Fonts::Caption * 0.9f,
                                  Theme::Colors::TextSecondary, {0, -48}, {tabWidth - 16, 44},
                                  {.weight = Weight::Regular, .align = TextAlign::Center, .shrinkToFit = true});
        look->caption->wrap = false;
        // Paints the unselected look once the icon and caption are set; later changes arrive
        // through selectionChanged.
        look->Show(false);
        tabs->tabs.push_back(tab);
    }
    // Starts at the bar's middle, over Home, and lets taps through to the tab beneath.
    Image* marker = MakePanel(bar, "Marker", Theme::Colors::Primary, {0, 0}, {96, 10}, 5);
    marker->node()->SetAnchors({0.5f, 1}, {0.5f, 1}, {0.5f, 1});
    marker->node()->anchoredPosition = {0, 0};
    marker->raycastTarget = false;
    tabs->marker = marker->node();

    if (pages_.popovers) canvas->GetComponent<PopoverViewController>()->SetReferences(pages_.popovers(canvas, tabs));
    if (pages_.wire) pages_.wire(canvas);
}

}  // namespace zt
