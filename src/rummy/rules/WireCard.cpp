/*
 * Builds a card record from its code, copying the code as given even when it does not parse.
 */
#include "rummy/rules/WireCard.h"

#include "rummy/rules/Card.h"

namespace Rummy {

WireCard WireCard::FromCode(std::string_view code) {
    WireCard card{std::string{code}, {}, {}};
    if (const auto identity = Card::ParseCardCode(code)) {
        card.value = std::string{Card::ServerValueWord(identity->value)};
        card.suit = std::string{Card::ServerSuitWord(identity->color)};
    }
    return card;
}

}  // namespace Rummy
