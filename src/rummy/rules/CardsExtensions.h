#pragma once
// CardsExtensions gathers the small operations on cards and card lists used across the table: taking a pile's top
// card into a hand, the two sort orders, the unique-insert helpers and a random pick. Stateless.
#include <algorithm>
#include <optional>
#include <vector>

#include "rummy/rules/CardMove.h"
#include "rummy/rules/Randomizer.h"

namespace Rummy {

class Card;
class CardHolder;
class Hand;

class CardsExtensions {
  public:
    // Moves the pile's top card into the hand's next free slot; none when the pile holds no card.
    static std::optional<CardMove> TakeCard(CardHolder& pile, Hand& hand);
    // The top card of the holder, or none.
    [[nodiscard]] static Card* GetFirstAvailableCard(const CardHolder& holder);

    // A new list ordered by rank (stable).
    [[nodiscard]] static std::vector<Card*> SortCardsByValue(const std::vector<Card*>& cards);
    // A new list ordered by suit, then rank (stable).
    [[nodiscard]] static std::vector<Card*> SortCardsByColor(const std::vector<Card*>& cards);

    template <typename T>
    static void AddUniqueValue(std::vector<T>& list, const T& value) {
        if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
    }
    template <typename T>
    static void AddUniqueValues(std::vector<T>& list, const std::vector<T>& values) {
        for (const T& value : values) AddUniqueValue(list, value);
    }
    template <typename T>
    static void InsertUniqueValue(std::vector<T>& list, const T& value) {
        if (std::find(list.begin(), list.end(), value) == list.end()) list.insert(list.begin(), value);
    }
    // The new values keep their order in front of the list: inserted from last to first.
    template <typename T>
    static void InsertUniqueValues(std::vector<T>& list, const std::vector<T>& values) {
        for (auto it = values.rbegin(); it != values.rend(); ++it) InsertUniqueValue(list, *it);
    }
    // Removes each element of `values` once.
    template <typename T>
    static void RemoveCardsFromList(std::vector<T>& list, const std::vector<T>& values) {
        for (const T& value : values) {
            const auto found = std::find(list.begin(), list.end(), value);
            if (found != list.end()) list.erase(found);
        }
    }
    template <typename T>
    [[nodiscard]] static std::optional<T> GetRandomElementFromList(const std::vector<T>& list) {
        if (list.empty()) return std::nullopt;
        return list[static_cast<std::size_t>(Randomizer::GetRandomNumber(0, static_cast<int>(list.size())))];
    }
};

}  // namespace Rummy
