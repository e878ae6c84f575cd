#pragma once
// ScriptRuns splits a UTF-8 text into runs of one writing system, so that each run is drawn with a typeface that
// has its letters and shaped with that script's rules (conjuncts and vowel signs of the Indian scripts join only
// when the shaper is told the script). Spaces, digits, punctuation and the joiners belong to no script: they stay
// in the run around them, so a name in Devanagari with a space in it is one run. Pure functions.
#include <cstddef>
#include <string_view>
#include <vector>

namespace zt {

// The scripts the client draws. Latin stands for everything DejaVu Sans covers (Latin, the rupee sign, the card
// suits, Cyrillic, Greek ...); the others each have a Noto face of their own.
enum class Script {
    Latin,
    Devanagari,
    Bengali,
    Gurmukhi,
    Gujarati,
    Oriya,
    Tamil,
    Telugu,
    Kannada,
    Malayalam,
};

inline constexpr int kScriptCount = 10;

struct ScriptRun {
    Script script = Script::Latin;
    size_t offset = 0;  // bytes into the text
    size_t length = 0;  // bytes
};

class ScriptRuns {
  public:
    // The script of one code point; `neutral` is set for characters that belong to the run around them.
    static Script Of(char32_t codePoint, bool& neutral);
    // The runs of `text` in order; together they cover every byte. Malformed UTF-8 bytes are neutral.
    static std::vector<ScriptRun> Split(std::string_view text);
    // The four-letter ISO 15924 tag the shaper takes ("Deva", "Taml", ...).
    static const char* Tag(Script script);
    // The Noto family's name part for the script ("Devanagari" for NotoSansDevanagari), "" for Latin.
    static const char* NotoName(Script script);
    // A language fontconfig can match a face for the script by (":lang=hi"), "" for Latin.
    static const char* Language(Script script);
};

}  // namespace zt
