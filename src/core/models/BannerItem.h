#pragma once
// One banner of the home page. `bannerSequence` may be null or missing: then it has no sequence (not 0).

#include <optional>
#include <string>

#include "platform/json/JsonTypes.h"

namespace zt {

struct BannerItem {
    std::optional<std::string> _id;
    std::optional<std::string> url;
    std::optional<std::string> image;
    bool isActive = false;
    std::optional<std::string> bannerType;
    std::optional<int> bannerSequence;

    template <class V>
    void Visit(V& v) {
        v("_id", _id);
        v("url", url);
        v("image", image);
        v("isActive", isActive);
        v("bannerType", bannerType);
        v("bannerSequence", bannerSequence);
    }

    friend bool operator==(const BannerItem&, const BannerItem&) = default;
};

}  // namespace zt
