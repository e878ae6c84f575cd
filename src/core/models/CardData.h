#pragma once
// A card as the Rummy server sends it: `code` (rank letter and suit letter, e.g. "0H"), `value`, `suit`.

#include <optional>
#include <string>

#include "core/models/Images.h"
#include "platform/json/JsonTypes.h"

namespace zt {

struct CardData {
    std::optional<std::string> code;
    std::optional<std::string> image;
    std::optional<Images> images;
    std::optional<std::string> value;
    std::optional<std::string> suit;

    template <class V>
    void Visit(V& v) {
        v("code", code);
        v("image", image);
        v("images", images);
        v("value", value);
        v("suit", suit);
    }

    friend bool operator==(const CardData&, const CardData&) = default;
};

}  // namespace zt
