/*
 * Translates between cards or card codes and the bit masks MeldSearch works on, and turns its
 * answers back into points, codes or cards. Each question builds a mask of the hand, lets the
 * search decide and keeps nothing afterwards. Card pointers are dereferenced unchecked, so none
 * may be null.
 */
#include "rummy/rules/MeldEvaluator.h"

#include "rummy/rules/Card.h"

namespace Rummy {

namespace {

int BitOf(const Card& card) {
    return MeldSearch::BitOf(card.cardColor(), card.cardValue());
}

// An unreadable code gives an empty mask: it adds nothing to a hand, and as `locked` it forbids
// nothing.
CardMask MaskOfCode(std::string_view code) {
    const auto identity = Card::ParseCardCode(code);
    return identity ? MeldSearch::MaskOf(identity->color, identity->value) : CardMask{0};
}

}  // namespace

CardMask MeldEvaluator::MaskOf(const std::vector<std::string>& codes) {
    CardMask mask = 0;
    for (const std::string& code : codes) mask |= MaskOfCode(code);
    return mask;
}

CardMask MeldEvaluator::MaskOf(const std::vector<Card*>& cards) {
    CardMask mask = 0;
    for (const Card* card : cards) mask |= MeldSearch::MaskOf(card->cardColor(), card->cardValue());
    return mask;
}

int MeldEvaluator::MeldedPoints(const std::vector<std::string>& codes) {
    const CardMask hand = MaskOf(codes);
    // With 5, 6, 7 of one suit and a king, 28 points less 10 of deadwood leave 18 melded.
    return MeldSearch::Points(hand) - MeldSearch::BestDeadwood(hand);
}

int MeldEvaluator::Deadwood(const std::vector<std::string>& codes) {
    return MeldSearch::BestDeadwood(MaskOf(codes));
}

std::optional<std::string> MeldEvaluator::DeclarationCard(const std::vector<std::string>& codes,
                                                          std::string_view locked) {
    const auto bit = MeldSearch::DeclarationCard(MaskOf(codes), MaskOfCode(locked));
    if (!bit) return std::nullopt;
    // Undoes the bit numbering of thirteen ranks per suit: bit 15 is suit 1, value 3.
    return Card::FormatCardCode(static_cast<CardColor>(*bit / 13), static_cast<CardValue>(*bit % 13 + 1));
}

const Card* MeldEvaluator::DeclarationCard(const std::vector<Card*>& hand, std::string_view locked) {
    const auto bit = MeldSearch::DeclarationCard(MaskOf(hand), MaskOfCode(locked));
    if (!bit) return nullptr;
    for (const Card* card : hand) {
        if (BitOf(*card) == *bit) return card;
    }
    return nullptr;
}

bool MeldEvaluator::DeclarationHolds(const std::vector<Card*>& hand, const Card& card) {
    // The card is added first because IsCompleteWithout refuses a card the mask lacks; if the hand
    // still holds it, the OR changes nothing.
    const CardMask cards = MaskOf(hand) | MeldSearch::MaskOf(card.cardColor(), card.cardValue());
    return MeldSearch::IsCompleteWithout(cards, BitOf(card));
}

std::vector<std::string> MeldEvaluator::CodesOf(const std::vector<Card*>& cards) {
    std::vector<std::string> codes;
    codes.reserve(cards.size());
    for (const Card* card : cards) codes.push_back(card->cardCode());
    return codes;
}

}  // namespace Rummy
