/*
 * Packs card codes into a bit mask, lets MeldSearch do the searching, and turns its answer into
 * points or back into a card code. MaskOf is the shared way in, so a code that does not parse or
 * comes twice adds no bit. Nothing is kept between calls.
 */
#include "rummy/MeldEvaluator.h"

#include "rummy/rules/Card.h"

namespace Rummy {

CardMask MeldEvaluator::MaskOf(const std::vector<std::string>& codes) {
    CardMask mask = 0;
    for (const std::string& code : codes) {
        if (const auto identity = Card::ParseCardCode(code))
            mask |= MeldSearch::MaskOf(identity->color, identity->value);
    }
    return mask;
}

int MeldEvaluator::MeldedPoints(const std::vector<std::string>& codes) const {
    const CardMask hand = MaskOf(codes);
    return MeldSearch::Points(hand) - MeldSearch::BestDeadwood(hand);
}

int MeldEvaluator::Deadwood(const std::vector<std::string>& codes) const {
    return MeldSearch::BestDeadwood(MaskOf(codes));
}

std::optional<std::string> MeldEvaluator::DeclarationCard(const std::vector<std::string>& codes,
                                                          const std::string& locked) const {
    const CardMask forbidden = MaskOf({locked});
    const auto bit = MeldSearch::DeclarationCard(MaskOf(codes), forbidden);
    if (!bit) return std::nullopt;
    // Undoes the bit numbering, thirteen values to a colour: bit 27 gives colour 27 / 13 = 2 and
    // value 27 % 13 + 1 = 2.
    return Card::FormatCardCode(static_cast<CardColor>(*bit / 13), static_cast<CardValue>(*bit % 13 + 1));
}

std::vector<std::string> MeldEvaluator::CodesOf(const std::vector<Card*>& cards) {
    std::vector<std::string> codes;
    codes.reserve(cards.size());
    for (const Card* card : cards) codes.push_back(card->cardCode());
    return codes;
}

}  // namespace Rummy
