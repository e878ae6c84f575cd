#pragma once
// StoreCoinCell is one offer of the store: the coin picture of its size segment, "<b>N</b> Coins" and the price.
// Its tap raises onPressed with the coin value. Owned by its node in the store's list. Main thread only.
#include <vector>

#include "core/models/CoinItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/engine/Sprite.h"

namespace zt {

class Button;
class Image;
class Label;
class Node;

class StoreCoinCell : public Component {
  public:
    // A cell under `parent` (a row of the store's list), `size` big.
    static StoreCoinCell* Create(Node* parent, int index, Vec2 size);

    void Awake() override;
    void UpdateData(const CoinItem& item);
    // 0 up to 100, 1 up to 1000, 2 up to 5000, 3 up to 10000, 4 above; never past the last picture.
    [[nodiscard]] int GetSegment(int coinValue) const;

    std::vector<SpritePtr> coinSprites;
    Image* coinImage = nullptr;
    Label* coinLabel = nullptr;
    Label* priceLabel = nullptr;
    Button* button = nullptr;
    Signal<int> onPressed;
    CoinItem _coinData;

  private:
    Connection click_;
};

}  // namespace zt
