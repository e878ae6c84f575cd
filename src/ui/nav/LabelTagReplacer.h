#pragma once
// LabelTagReplacer fills placeholders in a label's scene text once, at start: each tag is replaced everywhere by
// its replacement, in list order, each on the result of the one before ("{{companyName}}" becomes the company's
// name). Owned by its node. Main thread only.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace zt {

class Label;

struct LabelTag {
    std::string tag;
    std::string replacement;
};

class LabelTagReplacer : public Component {
  public:
    void Start() override;

    // `text` with every tag replaced, as Start does to the label.
    [[nodiscard]] static std::string Replace(std::string text, const std::vector<LabelTag>& tags);

    Label* label = nullptr;
    std::vector<LabelTag> tags;
};

}  // namespace zt
