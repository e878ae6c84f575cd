/*
 * Rewrites a label's text at start, running each tag over the result of the one before, so list
 * order matters.
 */
#include "ui/nav/LabelTagReplacer.h"

#include "platform/engine/Label.h"
#include "platform/engine/Node.h"

namespace zt {

void LabelTagReplacer::Start() {
    if (!label) label = node()->GetComponent<Label>();
    if (!label || tags.empty()) return;
    label->text = Replace(label->text, tags);
}

std::string LabelTagReplacer::Replace(std::string text, const std::vector<LabelTag>& tags) {
    for (const LabelTag& entry : tags) {
        if (entry.tag.empty()) continue;  // an empty tag matches everywhere and would never end
        std::string out;
        size_t from = 0;
        for (size_t at = text.find(entry.tag); at != std::string::npos; at = text.find(entry.tag, from)) {
            out.append(text, from, at - from).append(entry.replacement);
            // The search resumes after the matched tag in the source, so a replacement holding its
            // own tag is not expanded again: a to aa turns aba into aabaa.
            from = at + entry.tag.size();
        }
        out.append(text, from, std::string::npos);
        text = std::move(out);
    }
    return text;
}

}  // namespace zt
