/*
 * Converts a card's suit and rank to and from the forms used around it: the two-character code,
 * the server's words, points and image paths. The code is built once in the constructor, and
 * parsing and formatting share the same two letter tables, so each undoes the other. The remaining
 * methods handle the display state, which ResetState puts back for a new round.
 */
#include "rummy/rules/Card.h"

#include <algorithm>
#include <charconv>

#include "platform/json/JsonNode.h"
#include "rummy/rules/CardsSequence.h"
#include "rummy/rules/TableConstants.h"
#include "rummy/rules/WireCard.h"

namespace Rummy {

namespace {

constexpr std::string_view kRankLetters = "A234567890JQK";  // index + 1 is the rank
constexpr std::string_view kSuitLetters = "CDHS";           // index is the CardColor value

// The whole text must be a number: "10" gives 10, while "1x" and an empty text give none.
std::optional<int> ParseDecimal(std::string_view text) {
    int number = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc{} || ptr != end) return std::nullopt;
    return number;
}

}  // namespace

Card::Card(CardColor color, CardValue value, std::string name)
    : cardColor_(color), cardValue_(value), cardCode_(FormatCardCode(color, value)), name_(std::move(name)) {}

std::optional<Card::Identity> Card::ParseCardCode(std::string_view code) {
    if (code.size() != 2) return std::nullopt;
    const auto rank = kRankLetters.find(code[0]);
    const auto suit = kSuitLetters.find(code[1]);
    if (rank == std::string_view::npos || suit == std::string_view::npos) return std::nullopt;
    // "0H" finds rank index 9 and suit index 2, which makes the ten of hearts.
    return Identity{static_cast<CardColor>(suit), static_cast<CardValue>(rank + 1)};
}

std::string Card::FormatCardCode(CardColor color, CardValue value) {
    // A value of 0 wraps round to a huge index here, so the single upper bound check below rejects
    // it too.
    const auto rank = static_cast<size_t>(value) - 1;
    const auto suit = static_cast<size_t>(color);
    if (rank >= kRankLetters.size() || suit >= kSuitLetters.size()) return {};
    return std::string{kRankLetters[rank], kSuitLetters[suit]};
}

std::string_view Card::ServerValueWord(CardValue value) {
    constexpr std::array<std::string_view, 13> kWords{"ACE", "2", "3",  "4",    "5",     "6",   "7",
                                                      "8",   "9", "10", "JACK", "QUEEN", "KING"};
    const auto index = static_cast<size_t>(value) - 1;
    return index < kWords.size() ? kWords[index] : std::string_view{};
}

std::string_view Card::ServerSuitWord(CardColor color) {
    switch (color) {
        case CardColor::clubs:
            return "CLUBS";
        case CardColor::diamonds:
            return "DIAMONDS";
        case CardColor::hearts:
            return "HEARTS";
        case CardColor::spades:
            return "SPADES";
    }
    return {};
}

int Card::PointsOf(CardValue value) {
    // A seven counts 7, while jack, queen and king (11 to 13) all come down to 10.
    return std::clamp(static_cast<int>(value), TableConstants::MIN_POINTS_PER_CARD,
                      TableConstants::MAX_POINTS_PER_CARD);
}

bool Card::Matches(const WireCard& data) const {
    if (!zt::json::EqualsIgnoringCase(CardColorName(cardColor_), data.suit)) return false;
    // Text that parses as a number is settled by rank alone ("12" is a queen); the name is
    // compared only for other text.
    if (const auto number = ParseDecimal(data.value)) return *number == Rank();
    return zt::json::EqualsIgnoringCase(CardValueName(cardValue_), data.value);
}

void Card::ResetState() {
    // The meld as a whole is told to dissolve, not just this card's part in it, because a meld
    // cannot outlast the round.
    if (inSequence_ != nullptr) inSequence_->DestroySequence();
    inSequence_ = nullptr;
    sequenceIndicator_.reset();
    isReversed_ = true;
    NormalColorCard();
}

void Card::NormalColorCard() {
    cardIsDisabled_ = false;
}

void Card::DisableColorCard() {
    cardIsDisabled_ = true;
}

std::string Card::GetFrontImagePath() const {
    const std::string suit{CardColorName(cardColor_)};
    return "Cards/" + std::to_string(currentCardSet_) + "/" + suit + "/" + suit + "_" +
           std::string{CardValueName(cardValue_)};
}

std::string Card::GetBackImagePath() const {
    return "Cards/" + std::to_string(currentCardSet_) + "/cover/cover";
}

}  // namespace Rummy
