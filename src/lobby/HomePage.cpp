// The home tab's layout: the offer banners, the two game tiles with their online counts and the games to come.
#include <string>

#include "lobby/HomeScreenController.h"
#include "lobby/LobbyScene.h"
#include "lobby/ModesPopover.h"
#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "platform/engine/RectMask.h"
#include "platform/engine/ScrollRect.h"
#include "ui/Widgets.h"
#include "ui/nav/PopoverViewController.h"

namespace zt::lobby {
namespace {

using C = Theme::Colors;
using namespace ui;

constexpr float kMargin = Theme::Sizes::PageMargin;
constexpr float kContentWidth = 1080 - 2 * kMargin;

// The Ludo tile's picture: the board's four coloured yards around a white centre.
void DrawLudoMark(Node* parent, Vec2 at) {
    // Colour and offset are paired by index, clockwise from the top left. Squares of 64 centred 34
    // from the middle leave a gap of 4 between neighbours.
    const Color yards[4] = {C::Danger, C::Success, C::Accent, C::Primary};
    const Vec2 offsets[4] = {{-34, 34}, {34, 34}, {34, -34}, {-34, -34}};
    for (int i = 0; i < 4; ++i)
        MakePanel(parent, "Yard" + std::to_string(i), yards[i], at + offsets[i], {64, 64}, Theme::Radius::Small,
                  Hits::PassThrough);
    // Made last so that it lies over the inner corners of the yards; a radius of 17 on a side of
    // 34 makes it a circle.
    MakePanel(parent, "Centre", C::Surface, at, {34, 34}, 17, Hits::PassThrough);
}

// The Rummy tile's picture: two fanned cards.
void DrawRummyMark(Node* parent, Vec2 at) {
    const char* faces[2] = {"A\n♠", "K\n♥"};
    const Color inks[2] = {C::TextPrimary, C::Danger};
    for (int i = 0; i < 2; ++i) {
        // Card 0 sits at x -26 and tilts by 8 degrees, card 1 at +26 and tilts by -8, so the two
        // lean apart.
        Image* edge = MakePanel(parent, "CardEdge" + std::to_string(i), C::Divider, at + Vec2{-26.f + 52.f * i, 0},
                                {92, 128}, Theme::Radius::Small, Hits::PassThrough);
        edge->node()->localEulerAngles.z = 8.f - 16.f * i;
        // A child of the edge panel, so it turns with it. Being 6 smaller each way, it leaves a
        // border 3 wide that separates the overlapping cards.
        Image* face =
            MakePanel(edge->node(), "Face", C::Surface, {0, 0}, {86, 122}, Theme::Radius::Small - 2, Hits::PassThrough);
        MakeLabel(face->node(), "Ink", faces[i], 28, inks[i], {-22, 22}, {40, 74},
                  {.weight = Weight::Bold, .align = TextAlign::Top});
    }
}

enum class GameArt { Ludo, Rummy };

// Builds the tile without any tap handling; the caller adds that to the returned node. The count
// label is handed back through `online` and stays empty until HomeScreenController writes to it.
Node* MakeGameTile(Node* page, const std::string& name, float x, float y, const std::string& title, GameArt art,
                   Label** online) {
    const bool ludo = art == GameArt::Ludo;
    const float width = (kContentWidth - 36) / 2, height = 420;
    Image* tile = MakePanel(page, name, C::Surface, {x, y}, {width, height}, Theme::Radius::Large);
    Node* node = tile->node();
    // The art lets hits pass through, so a tap on the picture still reaches the tile.
    MakePanel(node, "Art", ludo ? C::AccentPale : C::Secondary, {0, 80}, {width - 48, 200}, Theme::Radius::Medium,
              Hits::PassThrough);
    if (ludo)
        DrawLudoMark(node, {0, 80});
    else
        DrawRummyMark(node, {0, 80});
    MakeLabel(node, "Title", title, Theme::Fonts::Heading, C::TextPrimary, {0, -70}, {width - 60, 64},
              {.weight = Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true});
    *online = MakeLabel(node, "Online", "", Theme::Fonts::Caption, C::Success, {0, -140}, {width - 60, 56},
                        {.align = TextAlign::Left, .shrinkToFit = true});
    return node;
}

}  // namespace

// Lays the page out downwards from pageTop, each block's y derived from the one above, so a change
// of height moves what follows. With pageTop 800 the banner spans 760 to 380, the tiles 240 to
// -180 and the buttons -230 to -350.
void BuildHomePage(Node* page, float pageTop) {
    auto* home = page->AddComponent<HomeScreenController>();

    // Offer banners, over a card that says what the lobby is while they load (and when there are none).
    const float bannerHeight = 380;
    const float bannerY = pageTop - 40 - bannerHeight / 2;
    Image* hero = MakePanel(page, "Hero", C::Primary, {0, bannerY}, {kContentWidth, bannerHeight}, Theme::Radius::Large,
                            Hits::PassThrough);
    MakeLabel(hero->node(), "Title", "Play. Win. Repeat.", Theme::Fonts::Title, C::TextOnDark, {-110, 60}, {700, 90},
              {.weight = Weight::Bold, .align = TextAlign::Left, .shrinkToFit = true});
    MakeLabel(hero->node(), "Caption", "Ludo and Rummy contests, real opponents.", Theme::Fonts::Caption, C::TextOnDark,
              {-110, -30}, {700, 56}, {.align = TextAlign::Left, .shrinkToFit = true});
    MakePanel(hero->node(), "TrophyBack", C::PrimaryDark, {350, 0}, {200, 200}, 100, Hits::PassThrough);
    MakeIcon(hero->node(), "Trophy", Icon::Trophy, {350, 0}, 120, C::Accent);
    // Covers exactly the hero card and is made after it. HeroBannerController switches this node
    // off when no banner could be loaded, which uncovers the card again; the mask clips the row of
    // banners to the card's area.
    Node* bannerArea = MakeNode(page, "HeroBanner", {0, bannerY}, {kContentWidth, bannerHeight});
    bannerArea->AddComponent<RectMask>();
    auto* scroll = bannerArea->AddComponent<ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    Node* content = bannerArea->CreateChild("Content");
    // Pinned to the left edge at full height with no width yet: Load widens it by one banner for
    // each picture that decodes.
    content->SetAnchors({0, 0}, {0, 1}, {0, 0.5f});
    content->sizeDelta = {0, 0};
    scroll->content = content;
    // Stays inactive and is never shown itself. Load copies its anchors, pivot and size to each
    // banner and uses its width as the step between them, so the width set here makes one banner
    // fill the area.
    Node* templateNode = content->CreateChild("BannerTemplate");
    templateNode->SetAnchors({0, 0}, {0, 1}, {0, 0.5f});
    templateNode->sizeDelta = {kContentWidth, 0};
    templateNode->SetActive(false);
    auto* banners = bannerArea->AddComponent<HeroBannerController>();
    // Load reads both fields without a null check, so they have to be set before the controller
    // starts.
    banners->child = templateNode;
    banners->scrollRect = scroll;

    const float gamesTop = pageTop - 40 - bannerHeight - 40;
    MakeLabel(page, "GamesTitle", "Games", Theme::Fonts::Heading, C::TextPrimary, {0, gamesTop - 35},
              {kContentWidth, 70}, {.weight = Weight::Bold, .align = TextAlign::Left});
    // Distance of a tile's centre from the middle, with a gap of 36 between the two. For a content
    // width of 1000 a tile is 482 wide and its centre lies at 259, so it runs from 18 to 500.
    const float half = (kContentWidth + 36) / 4;
    // The 210 here and in rowY is half the tile height of 420 set in MakeGameTile; the two must
    // change together.
    const float tileY = gamesTop - 100 - 210;
    Node* ludo = MakeGameTile(page, "LudoTile", -half, tileY, "Ludo", GameArt::Ludo, &home->ludoOnlineLabel);
    // The raw `home` pointer works because the controller is a component of the page and the tiles
    // are the page's children.
    MakeTappable(ludo)->onClick.Connect([home] { home->OnLudoButtonPressed(); }).Release();
    Node* rummy = MakeGameTile(page, "RummyTile", half, tileY, "Rummy", GameArt::Rummy, &home->rummyOnlineLabel);
    MakeTappable(rummy)->onClick.Connect([home] { home->OnRummyButtonPresses(); }).Release();

    // The other sheet of Ludo modes and the games to come.
    const float rowY = tileY - 210 - 40 - 70;
    Button* quick = MakeButton(page, "MoreLudoModes", "Quick Ludo", {-half, rowY}, {(kContentWidth - 36) / 2, 120},
                               ButtonKind::Secondary);
    quick->onClick
        .Connect([] {
            // Looked up at the tap, not while building, so the page can be built before the
            // controller exists; without one the tap does nothing.
            auto* popovers = PopoverViewController::Instance();
            if (!popovers) return;
            // Finds the sheet by its type among the controller's views; the cast gives null for
            // the others, which are passed over.
            for (PopoverView* view : popovers->Views())
                if (auto* sheet = dynamic_cast<Rummy::RummyModesPopoverView*>(view)) popovers->Show(sheet);
        })
        .Release();
    Button* carrom =
        MakeButton(page, "CarromTile", "Carrom", {half, rowY}, {(kContentWidth - 36) / 2, 120}, ButtonKind::Dark);
    carrom->onClick.Connect([home] { home->ComingsoonButton(); }).Release();
    MakeLabel(carrom->node(), "Soon", "Coming Soon", Theme::Fonts::Small, C::Accent, {0, -44}, {300, 30});
}

}  // namespace zt::lobby
