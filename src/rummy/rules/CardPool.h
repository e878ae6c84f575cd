#pragma once
// CardPool owns the 52 cards of the table's pack, made once in template order (suits clubs, diamonds, hearts,
// spades; ranks ace to king), each with a distinct code and an object name "<suit>_<Rank>". Every holder points
// into the pool, so the pool outlives them. Owned by the CardTable. Main thread only.
#include <memory>
#include <string_view>
#include <vector>

#include "rummy/rules/RummyTypes.h"

namespace Rummy {

class Card;

class CardPool {
  public:
    static constexpr std::size_t kCardCount = 52;

    CardPool();
    ~CardPool();
    CardPool(const CardPool&) = delete;
    CardPool& operator=(const CardPool&) = delete;

    // The cards in template order.
    [[nodiscard]] const std::vector<Card*>& GetCards() const { return cards_; }
    [[nodiscard]] Card* FindByCode(std::string_view cardCode) const;
    [[nodiscard]] Card* Find(CardColor color, CardValue value) const;

  private:
    std::vector<std::unique_ptr<Card>> owned_;
    std::vector<Card*> cards_;
};

}  // namespace Rummy
