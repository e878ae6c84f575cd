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
#include "wallet/MoneyScreens.h"

namespace zt {
namespace {

using namespace ui;
using C = Theme::Colors;

constexpr float kHeaderHeight = 300;
constexpr float kTabBarHeight = 190;
constexpr float kMargin = Theme::Sizes::PageMargin;
constexpr float kContentWidth = 1080 - 2 * kMargin;
// Pages are laid out from their top edge down; this is the page area's half height.
constexpr float kPageTop = (1920 - kHeaderHeight - kTabBarHeight) / 2;

// Colours a tab's icon and caption as it is selected or not.
class TabLook : public Component {
  public:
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

// A white card whose top edge sits `top` below the page's top edge.
Node* MakeCard(Node* page, const std::string& name, float top, float height, Color color = Theme::Colors::Surface) {
    Image* card =
        MakePanel(page, name, color, {0, kPageTop - top - height / 2}, {kContentWidth, height}, Theme::Radius::Large);
    card->raycastTarget = false;
    return card->node();
}

// A card with a round icon, a title and a line saying what the section will hold.
Node* MakeInfoCard(Node* page, const std::string& name, float top, Icon icon, Color tint, const std::string& title,
                   const std::string& caption) {
    Node* card = MakeCard(page, name, top, 220);
    MakePanel(card, "IconBack", tint.WithAlpha(0.14f), {-kContentWidth / 2 + 130, 0}, {140, 140}, 70);
    MakeIcon(card, "Icon", icon, {-kContentWidth / 2 + 130, 0}, 76, tint);
    float textX = 90, textWidth = kContentWidth - 300;
    MakeLabel(card, "Title", title, Theme::Fonts::Heading, Theme::Colors::TextPrimary, {textX, 36}, {textWidth, 64},
              {.weight = Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true});
    MakeLabel(card, "Caption", caption, Theme::Fonts::Caption, Theme::Colors::TextSecondary, {textX, -36},
              {textWidth, 56}, {.weight = Weight::Regular, .align = TextAlign::Left, .shrinkToFit = true});
    return card;
}

Label* MakePageTitle(Node* page, const std::string& title) {
    return MakeLabel(page, "PageTitle", title, Theme::Fonts::Title, Theme::Colors::TextPrimary, {0, kPageTop - 90},
                     {kContentWidth, 90}, {.weight = Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true});
}

// The Ludo tile's picture: the board's four coloured yards around a white centre.
void DrawLudoMark(Node* parent, Vec2 at) {
    const Color yards[4] = {Color::Hex(0xE5484D), Color::Hex(0x1FA463), Color::Hex(0xF5B82E), Color::Hex(0x2F6BFF)};
    const Vec2 offsets[4] = {{-34, 34}, {34, 34}, {34, -34}, {-34, -34}};
    for (int i = 0; i < 4; ++i)
        MakePanel(parent, "Yard" + std::to_string(i), yards[i], at + offsets[i], {64, 64}, Theme::Radius::Small)
            ->raycastTarget = false;
    MakePanel(parent, "Centre", Theme::Colors::Surface, at, {34, 34}, 17)->raycastTarget = false;
}

// The Rummy tile's picture: two fanned cards.
void DrawRummyMark(Node* parent, Vec2 at) {
    const char* faces[2] = {"A\n♠", "K\n♥"};
    const Color inks[2] = {Theme::Colors::TextPrimary, Color::Hex(0xE5484D)};
    for (int i = 0; i < 2; ++i) {
        Image* edge = MakePanel(parent, std::string("CardEdge") + std::to_string(i), Theme::Colors::Divider,
                                at + Vec2{-26.f + 52.f * i, 0}, {92, 128}, Theme::Radius::Small);
        edge->raycastTarget = false;
        edge->node()->localEulerAngles.z = 8.f - 16.f * i;
        Image* face =
            MakePanel(edge->node(), "Face", Theme::Colors::Surface, {0, 0}, {86, 122}, Theme::Radius::Small - 2);
        face->raycastTarget = false;
        Label* ink = MakeLabel(face->node(), "Ink", faces[i], 28, inks[i], {-22, 22}, {40, 74});
        ink->bold = true;
        ink->alignment = TextAlign::Top;
    }
}

Node* MakeGameTile(Node* page, const std::string& name, float x, float top, const std::string& title,
                   const std::string& caption, bool ludo) {
    float width = (kContentWidth - 36) / 2, height = 440;
    Image* tile = MakePanel(page, name, Theme::Colors::Surface, {x, kPageTop - top - height / 2}, {width, height},
                            Theme::Radius::Large);
    Node* node = tile->node();
    MakeTappable(node);
    MakePanel(node, "Art", ludo ? Color::Hex(0xFFF4DC) : Color::Hex(0xE8EEFB), {0, 90}, {width - 48, 200},
              Theme::Radius::Medium)
        ->raycastTarget = false;
    if (ludo)
        DrawLudoMark(node, {0, 90});
    else
        DrawRummyMark(node, {0, 90});
    MakeLabel(node, "Title", title, Theme::Fonts::Heading, Theme::Colors::TextPrimary, {0, -70}, {width - 60, 64},
              {.weight = Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true});
    MakeLabel(node, "Caption", caption, Theme::Fonts::Caption, Theme::Colors::TextSecondary, {0, -150},
              {width - 60, 60}, {.weight = Weight::Regular, .align = TextAlign::Left, .shrinkToFit = true})
        ->wrap = false;
    return node;
}

void BuildHeader(Node* canvas, PlayerDataView* view) {
    Node* header = canvas->CreateChild("Header");
    header->SetAnchors({0, 1}, {1, 1}, {0.5f, 1});
    header->sizeDelta = {0, kHeaderHeight};
    header->AddComponent<Image>(C::BackgroundTop);

    Node* photoSlot = MakeNode(header, "Avatar", {0, 0}, {150, 150});
    photoSlot->SetAnchors({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f});
    photoSlot->anchoredPosition = {kMargin + 75, -10};
    view->photo = ProfilePhoto::Create(photoSlot, 150, false);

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

void BuildHomePage(Node* page) {
    // The greeting card.
    Node* hero = MakeCard(page, "Greeting", 40, 360, Theme::Colors::Primary);
    MakeLabel(hero, "Title", "Play. Win. Repeat.", Theme::Fonts::Title, C::TextOnDark, {-110, 70}, {700, 90},
              {.weight = Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true});
    MakeLabel(hero, "Caption", "Ludo and Rummy contests appear here", Theme::Fonts::Caption, C::TextOnDark, {-110, -20},
              {700, 56}, {.weight = Weight::Regular, .align = TextAlign::Left, .shrinkToFit = true});
    MakeLabel(hero, "Hint", "Offers and banners will show on this card", Theme::Fonts::Caption, C::Secondary,
              {-110, -90}, {700, 56}, {.weight = Weight::Regular, .align = TextAlign::Left, .shrinkToFit = true});
    MakePanel(hero, "TrophyBack", C::PrimaryDark, {350, 0}, {200, 200}, 100)->raycastTarget = false;
    MakeIcon(hero, "Trophy", Icon::Trophy, {350, 0}, 120, C::Accent);

    MakeLabel(page, "GamesTitle", "Games", Theme::Fonts::Heading, Theme::Colors::TextPrimary, {0, kPageTop - 460},
              {kContentWidth, 70}, {.weight = Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true});
    float half = (kContentWidth + 36) / 4;
    MakeGameTile(page, "LudoTile", -half, 520, "Ludo", "Contests appear here", true);
    MakeGameTile(page, "RummyTile", half, 520, "Rummy", "Contests appear here", false);
    MakeInfoCard(page, "SafePlay", 1000, Icon::Shield, Theme::Colors::Success, "Fair and secure",
                 "Verified players and safe payments");
}

void BuildProfilePage(Node* page, PlayerDataView* view) {
    MakePageTitle(page, "Profile");
    Node* card = MakeCard(page, "PlayerCard", 140, 470);
    Node* slot = MakeNode(card, "Avatar", {0, 90}, {220, 220});
    view->photo = ProfilePhoto::Create(slot, 220, false);
    view->nameLabel =
        MakeLabel(card, "Name", "", Theme::Fonts::Heading, Theme::Colors::TextPrimary, {0, -75},
                  {kContentWidth - 96, 64}, {.weight = Weight::Bold, .align = TextAlign::Center, .shrinkToFit = true});
    view->phoneLabel = MakeLabel(card, "Phone", "", Theme::Fonts::Caption, Theme::Colors::TextSecondary, {0, -150},
                                 {kContentWidth - 96, 50},
                                 {.weight = Weight::Regular, .align = TextAlign::Center, .shrinkToFit = true});
    MakeInfoCard(page, "History", 650, Icon::Trophy, C::AccentDark, "Game history",
                 "Your Ludo and Rummy games appear here");
    MakeInfoCard(page, "Settings", 900, Icon::Settings, Theme::Colors::TextSecondary, "Settings",
                 "Sound, music and your account appear here");
}

void BuildLeaderboardPage(Node* page) {
    MakePageTitle(page, "Leaderboard");
    Node* card = MakeCard(page, "Podium", 140, 520);
    MakePanel(card, "TrophyBack", C::Accent.WithAlpha(0.16f), {0, 80}, {240, 240}, 120)->raycastTarget = false;
    MakeIcon(card, "Trophy", Icon::Trophy, {0, 80}, 140, C::AccentDark);
    MakeLabel(card, "Title", "Top players", Theme::Fonts::Heading, Theme::Colors::TextPrimary, {0, -110},
              {kContentWidth - 96, 64}, {.weight = Weight::Bold, .align = TextAlign::Center, .shrinkToFit = true});
    MakeLabel(card, "Caption", "This week's leading winners appear here", Theme::Fonts::Caption,
              Theme::Colors::TextSecondary, {0, -180}, {kContentWidth - 96, 50},
              {.weight = Weight::Regular, .align = TextAlign::Center, .shrinkToFit = true});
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
        Icon icon;
    };
    const std::array<TabSpec, 5> specs = {{{"Store", Icon::Store},
                                           {"Wallet", Icon::Wallet},
                                           {"Home", Icon::Home},
                                           {"Profile", Icon::Profile},
                                           {"Leaderboard", Icon::Leaderboard}}};
    tabs->startingPage = 3;
    float tabWidth = 1080.f / specs.size();
    for (size_t i = 0; i < specs.size(); ++i) {
        std::string name = specs[i].name;
        Node* page = MakeStretched(pageArea, name + "Page");
        auto* pageController = page->AddComponent<ShellPage>();
        pageController->TabBar = tabs;
        tabs->pages.push_back({std::to_string(i), page});
        if (name == "Home") {
            pageController->refreshUser = true;
            BuildHomePage(page);
        } else if (name == "Store") {
            WalletScreens::BuildStorePage(page);
        } else if (name == "Wallet") {
            pageController->refreshWallet = true;
            WalletScreens::BuildWalletPage(page);
        } else if (name == "Profile") {
            pageController->refreshUser = true;
            BuildProfilePage(page, page->AddComponent<PlayerDataView>());
        } else {
            BuildLeaderboardPage(page);
        }

        Node* tabNode = MakeNode(bar, name, {-540.f + tabWidth * (i + 0.5f), -4}, {tabWidth, kTabBarHeight - 8});
        MakeTappable(tabNode);  // clear, but it takes the taps for the whole tab
        auto* tab = tabNode->AddComponent<TabButton>();
        tab->tabBar = tabs;
        auto* look = tabNode->AddComponent<TabLook>();
        look->icon = MakeIcon(tabNode, "Icon", specs[i].icon, {0, 26}, 68, Theme::Colors::TextSecondary);
        look->caption = MakeLabel(tabNode, "Caption", name, Theme::Fonts::Caption * 0.9f, Theme::Colors::TextSecondary,
                                  {0, -48}, {tabWidth - 16, 44},
                                  {.weight = Weight::Regular, .align = TextAlign::Center, .shrinkToFit = true});
        look->caption->wrap = false;
        look->Show(false);
        tabs->tabs.push_back(tab);
    }
    Image* marker = MakePanel(bar, "Marker", Theme::Colors::Primary, {0, 0}, {96, 10}, 5);
    marker->node()->SetAnchors({0.5f, 1}, {0.5f, 1}, {0.5f, 1});
    marker->node()->anchoredPosition = {0, 0};
    marker->raycastTarget = false;
    tabs->marker = marker->node();
}

}  // namespace zt
