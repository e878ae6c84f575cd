/*
 * Builds one store offer as a tappable card and fills it from a CoinItem. Create makes the widgets
 * once, with empty texts; UpdateData can then be called again and again to show another offer. A
 * tap reports the coin value held at that moment.
 */
#include "wallet/StoreCoinCell.h"

#include <algorithm>
#include <string>

#include "platform/art/Theme.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/Label.h"
#include "platform/engine/Node.h"
#include "ui/Widgets.h"
#include "wallet/CoinArt.h"

namespace zt {

using C = Theme::Colors;

StoreCoinCell* StoreCoinCell::Create(Node* parent, int index, Vec2 size) {
    Image* card =
        ui::MakePanel(parent, "StoreCoinCell" + std::to_string(index), C::Surface, {0, 0}, size, Theme::Radius::Medium);
    Node* node = card->node();
    Button* button = ui::MakeTappable(node);  // before the cell, whose Awake connects to it
    auto* cell = node->AddComponent<StoreCoinCell>();
    cell->button = button;
    cell->coinSprites = CoinArt::Segments();
    cell->coinImage = ui::MakeImage(node, "Coins", cell->coinSprites[0], {0, size.y / 2 - 120}, {220, 220});
    cell->coinImage->preserveAspect = true;
    cell->coinLabel = ui::MakeLabel(node, "CoinLabel", "", Theme::Fonts::Body, C::TextPrimary, {0, -size.y / 2 + 120},
                                    {size.x - 40, 60}, {.shrinkToFit = true});
    Image* price = ui::MakePanel(node, "PriceBack", C::Primary, {0, -size.y / 2 + 50}, {size.x - 60, 64}, 32,
                                 ui::Hits::PassThrough);
    cell->priceLabel = ui::MakeLabel(price->node(), "PriceLabel", "", Theme::Fonts::Caption, C::TextOnDark, {0, 0},
                                     {size.x - 80, 60}, {.weight = ui::Weight::Bold, .shrinkToFit = true});
    return cell;
}

// AddComponent comes before Create assigns the button field, so the button is looked up on the
// node. The handler reads _coinData at the tap, so this one connection stays right after each
// UpdateData.
void StoreCoinCell::Awake() {
    if (!button) button = node()->GetComponent<Button>();
    if (button) click_ = button->onClick.Connect([this] { onPressed.Emit(_coinData.coin); });
}

// Upper bounds are inclusive: 1000 gives 1 and 1001 gives 2. With only three pictures, 20000 would
// give 4 and is cut to 2.
int StoreCoinCell::GetSegment(int coinValue) const {
    int segment = coinValue <= 100 ? 0 : coinValue <= 1000 ? 1 : coinValue <= 5000 ? 2 : coinValue <= 10000 ? 3 : 4;
    // With no pictures this is 0, which is not a usable index, so UpdateData tests for an empty
    // list first.
    int last = std::max(0, static_cast<int>(coinSprites.size()) - 1);
    return std::min(segment, last);
}

void StoreCoinCell::UpdateData(const CoinItem& item) {
    _coinData = item;
    if (!coinSprites.empty() && coinImage) coinImage->sprite = coinSprites[GetSegment(item.coin)];
    if (coinLabel) coinLabel->text = "<b>" + std::to_string(item.coin) + "</b> Coins";
    // The price is the coin count itself: 500 coins cost ₹500.
    if (priceLabel) priceLabel->text = "₹" + std::to_string(item.coin);
}

}  // namespace zt
