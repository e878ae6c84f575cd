/*
 * Scans the text once, collecting literal characters in a buffer that is flushed into the last
 * line's runs whenever the weight may change or a line ends. The bold depth carries across line
 * breaks, so one tag pair can span several lines. PlainText joins the runs Parse returns.
 */
#include "platform/render/RichText.h"

namespace zt {

std::vector<TextLine> RichText::Parse(std::string_view text, bool baseBold, bool markup) {
    std::vector<TextLine> lines(1);
    int depth = 0;
    std::string current;
    auto bold = [&] { return baseBold || depth > 0; };
    auto flush = [&] {
        if (current.empty()) return;
        TextLine& line = lines.back();
        // Merging equal neighbours keeps runs maximal: "a<b></b>b" gives one run "ab", not two.
        if (!line.empty() && line.back().bold == bold()) {
            line.back().text += current;
        } else {
            line.push_back({current, bold()});
        }
        current.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (markup && text.compare(i, 3, "<b>") == 0) {
            // Flush before the depth changes, so the buffered text keeps the weight it was read
            // under.
            flush();
            ++depth;
            i += 3;
        } else if (markup && text.compare(i, 4, "</b>") == 0) {
            flush();
            if (depth > 0) --depth;
            i += 4;
        } else if (markup && text.compare(i, 6, "<link=") == 0 && text.find('>', i) != std::string_view::npos) {
            i = text.find('>', i) + 1;  // the link's id is the tapping side's business
        } else if (markup && text.compare(i, 7, "</link>") == 0) {
            i += 7;
        } else if (text[i] == '\n') {
            flush();
            lines.emplace_back();
            ++i;
        } else if (text[i] == '\r') {
            ++i;  // "\r\n" from a server is one break
        } else {
            current += text[i++];
        }
    }
    flush();
    return lines;
}

std::string RichText::PlainText(std::string_view text) {
    std::string out;
    for (const TextLine& line : Parse(text, false)) {
        for (const TextRun& run : line) out += run.text;
        out += '\n';
    }
    // Parse returns at least one line, so there is one line break too many: "a\nb" is built as
    // "a\nb\n".
    if (!out.empty()) out.pop_back();
    return out;
}

}  // namespace zt
