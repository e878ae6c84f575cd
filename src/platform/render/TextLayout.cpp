/*
 * Wraps runs greedily: each source line is cut into words with the spaces that follow them, and
 * words are placed until the next would pass the width. Spaces are held back until another word
 * joins the same line, so they count neither in the runs nor in the width at a line's end. Each
 * source line yields at least one output line, even when empty.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <string>

namespace zt {
namespace {

// A word may change weight in its middle ("<b>5</b>0"); it still breaks only at spaces.
struct Word {
    TextLine parts;
    std::string spaces;  // the spaces after it
    bool spacesBold = false;
};

void Append(TextLine& line, std::string_view text, bool bold) {
    if (text.empty()) return;
    if (!line.empty() && line.back().bold == bold) {
        line.back().text += text;
    } else {
        line.push_back({std::string(text), bold});
    }
}

std::vector<Word> Words(const TextLine& line) {
    // Starting with one empty word keeps back() valid and gives leading spaces a home: a word
    // without parts.
    std::vector<Word> words(1);
    for (const TextRun& run : line) {
        for (char ch : run.text) {
            if (ch == ' ') {
                words.back().spaces += ch;
                words.back().spacesBold = run.bold;
                continue;
            }
            // A character after spaces starts the next word; a change of run alone does not. Bytes
            // are appended one at a time, and those of a multi-byte character join up again in the
            // same run.
            if (!words.back().spaces.empty()) words.emplace_back();
            Append(words.back().parts, std::string_view(&ch, 1), run.bold);
        }
    }
    return words;
}

size_t Utf8CharLength(unsigned char first) {
    // The lead byte gives the length, so 0xE2 means 3. A stray continuation byte counts as 1,
    // which keeps the caller's loop advancing.
    return first < 0x80 ? 1 : (first >> 5) == 0x6 ? 2 : (first >> 4) == 0xE ? 3 : (first >> 3) == 0x1E ? 4 : 1;
}

}  // namespace

std::vector<LaidOutLine> TextLayout::Wrap(const std::vector<TextLine>& lines, float maxWidth, const Measure& measure) {
    std::vector<LaidOutLine> out;
    for (const TextLine& line : lines) {
        if (maxWidth <= 0) {
            LaidOutLine laid{line, 0};
            for (const TextRun& run : line) laid.width += measure(run.text, run.bold);
            out.push_back(std::move(laid));
            continue;
        }
        LaidOutLine current;
        bool hasWord = false;
        std::string pending;  // spaces after the last word, kept only if another word follows on this line
        bool pendingBold = false;
        auto breakLine = [&] {
            out.push_back(std::move(current));
            current = {};
            hasWord = false;
            pending.clear();
        };
        for (const Word& word : Words(line)) {
            if (word.parts.empty()) {  // spaces opening the line stay as indentation
                Append(current.runs, word.spaces, word.spacesBold);
                current.width += measure(word.spaces, word.spacesBold);
                continue;
            }
            float wordWidth = 0;
            for (const TextRun& part : word.parts) wordWidth += measure(part.text, part.bold);
            float spaceWidth = hasWord && !pending.empty() ? measure(pending, pendingBold) : 0;
            // With a limit of 100, a line at 60, a space of 10 and a word of 40 make 110, so the
            // word moves down and the space is dropped.
            if (hasWord && current.width + spaceWidth + wordWidth > maxWidth) {
                breakLine();
                spaceWidth = 0;
            }
            if (hasWord) Append(current.runs, pending, pendingBold);
            current.width += spaceWidth;
            if (current.width + wordWidth <= maxWidth || (!hasWord && wordWidth <= maxWidth)) {
                for (const TextRun& part : word.parts) Append(current.runs, part.text, part.bold);
                current.width += wordWidth;
            } else {
                // Wider than a whole line: break between characters.
                for (const TextRun& part : word.parts) {
                    for (size_t i = 0; i < part.text.size();) {
                        // Capped at the bytes left, so a character cut off at the end of a run is
                        // not read past it.
                        size_t n =
                            std::min(Utf8CharLength(static_cast<unsigned char>(part.text[i])), part.text.size() - i);
                        std::string_view ch(part.text.data() + i, n);
                        float w = measure(ch, part.bold);
                        // An empty line takes even a character wider than the limit, otherwise it
                        // would break forever without output. At limit 10, five characters of
                        // width 4 split into 2, 2 and 1.
                        if (!current.runs.empty() && current.width + w > maxWidth) breakLine();
                        Append(current.runs, ch, part.bold);
                        current.width += w;
                        i += n;
                    }
                }
            }
            // Set after a split word too, so the next word continues on the line holding its tail.
            hasWord = true;
            pending = word.spaces;
            pendingBold = word.spacesBold;
        }
        out.push_back(std::move(current));
    }
    return out;
}

}  // namespace zt
