/*
 * Walks UTF-8 text one code point at a time, gives each a script and groups neighbours of the same
 * script into runs addressed by byte offset. Split drives the work: Next decodes and moves the
 * position, Of classifies the result, and Split then extends the last run or opens a new one. The
 * lookups at the end turn a run's script into the names used for shaping and for finding a
 * typeface. No state is kept between calls.
 */
#include "platform/render/ScriptRuns.h"

namespace zt {
namespace {

// Both ends are inclusive. The ranges in the table do not overlap, so their order does not affect
// the result.
struct Block {
    char32_t first;
    char32_t last;
    Script script;
};

// The Unicode blocks of the Indian scripts (the Devanagari extensions and the Vedic marks count as Devanagari).
constexpr Block kBlocks[] = {
    {0x0900, 0x097F, Script::Devanagari}, {0x0980, 0x09FF, Script::Bengali},    {0x0A00, 0x0A7F, Script::Gurmukhi},
    {0x0A80, 0x0AFF, Script::Gujarati},   {0x0B00, 0x0B7F, Script::Oriya},      {0x0B80, 0x0BFF, Script::Tamil},
    {0x0C00, 0x0C7F, Script::Telugu},     {0x0C80, 0x0CFF, Script::Kannada},    {0x0D00, 0x0D7F, Script::Malayalam},
    {0x1CD0, 0x1CFF, Script::Devanagari}, {0xA8E0, 0xA8FF, Script::Devanagari},
};

// Decodes one code point at `i`, moving `i` past it; a malformed byte reads as U+FFFD and moves one byte.
char32_t Next(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a character.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    // The sign test must come first, because adding -1 to the unsigned position could wrap around.
    // The second test catches a sequence cut off by the end of the text.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead's payload bits. For E0 A4 95, extra is 2 and the lead gives 0; the
    // loop then makes 0x24 and 0x915, a Devanagari letter.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) {
            // Only the lead is skipped, so the byte that broke the sequence is decoded afresh and
            // may start a valid character.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace

// The Latin returned for a neutral character is a placeholder, so callers must check the flag
// first.
Script ScriptRuns::Of(char32_t cp, bool& neutral) {
    // The dandas (U+0964, U+0965) sit in the Devanagari block but end sentences in Bengali and others too.
    neutral = cp < 0x80 ? !((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'))
                        : cp == 0x0964 || cp == 0x0965 || cp == 0x200C || cp == 0x200D || cp == 0x00A0 ||
                              cp == 0x25CC || (cp >= 0x2000 && cp <= 0x206F) || cp == 0xFFFD;
    if (neutral) return Script::Latin;
    for (const Block& b : kBlocks)
        if (cp >= b.first && cp <= b.last) return b.script;
    // The rupee sign U+20B9 ends up here as non-neutral Latin, so it splits a Tamil run.
    return Script::Latin;
}

std::vector<ScriptRun> ScriptRuns::Split(std::string_view text) {
    std::vector<ScriptRun> runs;
    size_t i = 0;
    size_t pendingStart = 0;  // neutral characters before the first run with a script
    bool haveRun = false;
    while (i < text.size()) {
        size_t start = i;
        bool neutral = false;
        Script script = Of(Next(text, i), neutral);
        if (neutral) {
            // Measuring from the run's offset takes in trailing neutrals, leaving no gap before
            // the next run.
            if (haveRun) runs.back().length = i - runs.back().offset;
            continue;
        }
        if (haveRun && runs.back().script == script) {
            runs.back().length = i - runs.back().offset;
            continue;
        }
        if (!haveRun) {
            // Starts at 0 rather than at this character: three neutral bytes before a three-byte
            // letter give one run of length 6.
            runs.push_back({script, pendingStart, i - pendingStart});
            haveRun = true;
        } else {
            runs.push_back({script, start, i - start});
        }
    }
    // Text with only neutrals, such as "123", still needs a run to be drawn; empty text gives
    // none.
    if (!haveRun && !text.empty()) runs.push_back({Script::Latin, 0, text.size()});
    return runs;
}

const char* ScriptRuns::Tag(Script script) {
    switch (script) {
        case Script::Devanagari:
            return "Deva";
        case Script::Bengali:
            return "Beng";
        case Script::Gurmukhi:
            return "Guru";
        case Script::Gujarati:
            return "Gujr";
        case Script::Oriya:
            return "Orya";
        case Script::Tamil:
            return "Taml";
        case Script::Telugu:
            return "Telu";
        case Script::Kannada:
            return "Knda";
        case Script::Malayalam:
            return "Mlym";
        case Script::Latin:
            break;
    }
    return "Latn";
}

const char* ScriptRuns::NotoName(Script script) {
    switch (script) {
        case Script::Devanagari:
            return "Devanagari";
        case Script::Bengali:
            return "Bengali";
        case Script::Gurmukhi:
            return "Gurmukhi";
        case Script::Gujarati:
            return "Gujarati";
        case Script::Oriya:
            return "Oriya";
        case Script::Tamil:
            return "Tamil";
        case Script::Telugu:
            return "Telugu";
        case Script::Kannada:
            return "Kannada";
        case Script::Malayalam:
            return "Malayalam";
        case Script::Latin:
            break;
    }
    return "";
}

// One language stands for each script, though several may share it: Marathi is also written in
// Devanagari, yet gets "hi".
const char* ScriptRuns::Language(Script script) {
    switch (script) {
        case Script::Devanagari:
            return "hi";
        case Script::Bengali:
            return "bn";
        case Script::Gurmukhi:
            return "pa";
        case Script::Gujarati:
            return "gu";
        case Script::Oriya:
            return "or";
        case Script::Tamil:
            return "ta";
        case Script::Telugu:
            return "te";
        case Script::Kannada:
            return "kn";
        case Script::Malayalam:
            return "ml";
        case Script::Latin:
            break;
    }
    return "";
}

}  // namespace zt
